// runtime/vx_string.cpp: String storage and its operations: construction, number formatting, search,
// Slice, Split, Join, Replace, ToInt, ToLower, UTF-8 encoding and the narrow copies.
// Decoding text files is in runtime/string_load.cpp. Operations that change nothing share the storage.
#include "runtime/vx_string.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwctype>

// Keeps text as a reference-counted Rep of 16-bit code units, with the one shared nullRep standing
// for every empty string. Operations that build text ask allocate for a Rep of the final length,
// fill it, and wrap it with String(r). Operations that change nothing return *this and share the
// storage. Split, Join and Replace search once to count matches and again to fill the result. The
// conversions narrow to bytes, lower-case, or encode as UTF-8, and CString keeps its own reference
// count on a separate malloc block.
[[noreturn]] void dbg_error(const char* message);

// Every empty string points here; release skips it, so it is never freed.
String::Rep String::nullRep = {1, 0};

namespace {

// ToInt looks at no more than this many leading units.
constexpr int kToIntUnits = 63;

bool units_equal(const String::Char* a, const String::Char* b, int n) {
    return n == 0 || std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(String::Char)) == 0;
}

bool is_atoi_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// Storage.
String::Rep* String::allocate(long long length) {
    // Any non-positive length gets the shared empty Rep, so a total of 0 costs no malloc.
    if (length <= 0) return &nullRep;
    // The length is long long so callers can add two int lengths without overflow and let this
    // check reject the sum.
    if (length > INT_MAX) dbg_error("String too long");
    Rep* r = static_cast<Rep*>(std::malloc(sizeof(Rep) + static_cast<std::size_t>(length) * sizeof(Char)));
    if (!r) dbg_error("Out of memory");
    r->refs = 1;
    r->length = static_cast<int>(length);
    return r;
}

void String::release(Rep* r) {
    if (r == &nullRep) return;
    if (--r->refs == 0) std::free(r);
}

// Retaining before releasing keeps self-assignment working: when both sides share a Rep with one
// reference, releasing first would free it.
String& String::operator=(const String& other) {
    retain(other.rep);
    release(rep);
    rep = other.rep;
    return *this;
}

// The moved-from string is left holding the empty Rep rather than a dangling one.
String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        release(rep);
        rep = other.rep;
        other.rep = &nullRep;
    }
    return *this;
}

// Construction.
String::String(const wchar_t* text, int n) : rep(allocate(n)) {
    for (int i = 0; i < rep->length; ++i) rep->data()[i] = static_cast<Char>(text[i]);
}

String::String(const Char* units, int n) : rep(allocate(n)) {
    if (rep->length > 0) std::memcpy(rep->data(), units, static_cast<std::size_t>(rep->length) * sizeof(Char));
}

String::String(const char* text) : rep(allocate(static_cast<long long>(std::strlen(text)))) {
    // Through signed char, so bytes 0x80..0xFF extend to 0xFF80..0xFFFF.
    for (int i = 0; i < rep->length; ++i) {
        rep->data()[i] = static_cast<Char>(static_cast<int>(static_cast<signed char>(text[i])));
    }
}

// Sixteen bytes hold the longest int, "-2147483648", plus its terminator.
String::String(int value) : rep(&nullRep) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    *this = String(text);
}

String::String(float value) : rep(&nullRep) {
    char text[48];
    // Writing at most sizeof text - 2 bytes leaves room for the ".0" appended below, so 3.0f
    // becomes "3.0".
    std::snprintf(text, sizeof text - 2, "%.17g", static_cast<double>(value));
    if (!std::strchr(text, '.') && !std::strchr(text, 'e')) std::strcat(text, ".0");
    *this = String(text);
}

// Only the low 16 bits of code are kept.
String String::FromChar(int code) {
    const Char unit = static_cast<Char>(code);
    return String(&unit, 1);
}

// Comparison and concatenation.
bool String::operator==(const String& other) const {
    // Strings sharing one Rep are equal without comparing units.
    return rep == other.rep || (rep->length == other.rep->length && units_equal(Data(), other.Data(), rep->length));
}

String String::operator+(const String& other) const {
    // An empty operand returns the other string, sharing its storage.
    if (rep->length == 0) return other;
    if (other.rep->length == 0) return *this;
    Rep* r = allocate(static_cast<long long>(rep->length) + other.rep->length);
    std::memcpy(r->data(), Data(), static_cast<std::size_t>(rep->length) * sizeof(Char));
    std::memcpy(r->data() + rep->length, other.Data(), static_cast<std::size_t>(other.rep->length) * sizeof(Char));
    return String(r);
}

// Search and slicing.
int String::Find(const String& find, int start) const {
    // An empty find matches at start itself while start <= Length(); past the end the loop never
    // runs and -1 is returned.
    if (start < 0) start = 0;
    const int n = find.Length();
    for (int i = start; i <= Length() - n; ++i) {
        if (units_equal(Data() + i, find.Data(), n)) return i;
    }
    return -1;
}

String String::Slice(int from) const { return Slice(from, Length()); }

// Negative bounds count from the end: "hello".Slice(-3, -1) gives from 2, to 4, "ll". A to still
// negative after adjustment makes from >= to and yields the empty string.
String String::Slice(int from, int to) const {
    const int length = Length();
    if (from < 0) {
        from += length;
        if (from < 0) from = 0;
    } else if (from > length) {
        from = length;
    }
    if (to < 0) {
        to += length;
    } else if (to > length) {
        to = length;
    }
    if (from >= to) return String();
    if (from == 0 && to == length) return *this;
    return String(Data() + from, to - from);
}

// Split, Join, Replace: a counting pass first, so each result is allocated once.
Array<String> String::Split(const String& separator) const {
    const int n = separator.Length();
    // An empty separator splits into one-unit strings.
    if (n == 0) {
        Array<String> units(Length());
        for (int i = 0; i < Length(); ++i) units[i] = String(Data() + i, 1);
        return units;
    }
    int occurrences = 0;
    // Each search resumes after the previous match, so matches never overlap: "aaa" split on "aa"
    // counts one.
    for (int at = Find(separator); at != -1; at = Find(separator, at + n)) ++occurrences;
    Array<String> pieces(occurrences + 1);
    if (occurrences == 0) {
        pieces[0] = *this;
        return pieces;
    }
    int start = 0;
    int index = 0;
    for (int at = Find(separator); at != -1; at = Find(separator, at + n)) {
        pieces[index++] = Slice(start, at);
        start = at + n;
    }
    // The text after the last separator is always a piece, so "a,b," gives "a", "b" and "".
    pieces[index] = Slice(start);
    return pieces;
}

String String::Join(const Array<String>& pieces) const {
    const int count = pieces.Length();
    if (count == 0) return String();
    // A single piece is returned as it is, without the separator.
    if (count == 1) return pieces[0];
    // The separator appears count - 1 times; the sum is long long so allocate can reject a total
    // above INT_MAX.
    long long total = static_cast<long long>(Length()) * (count - 1);
    for (int i = 0; i < count; ++i) total += pieces[i].Length();
    Rep* r = allocate(total);
    Char* out = r->data();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            std::memcpy(out, Data(), static_cast<std::size_t>(Length()) * sizeof(Char));
            out += Length();
        }
        std::memcpy(out, pieces[i].Data(), static_cast<std::size_t>(pieces[i].Length()) * sizeof(Char));
        out += pieces[i].Length();
    }
    return String(r);
}

String String::Replace(const String& find, const String& with) const {
    const int n = find.Length();
    if (n == 0) return *this;
    int occurrences = 0;
    for (int at = Find(find); at != -1; at = Find(find, at + n)) ++occurrences;
    if (occurrences == 0) return *this;
    // Each match changes the length by with.Length() - n: "abab" with "b" replaced by "xyz" gives
    // 4 + 2 * 2 = 8 units.
    Rep* r = allocate(static_cast<long long>(Length()) + static_cast<long long>(with.Length() - n) * occurrences);
    Char* out = r->data();
    int start = 0;
    for (int at = Find(find); at != -1; at = Find(find, at + n)) {
        std::memcpy(out, Data() + start, static_cast<std::size_t>(at - start) * sizeof(Char));
        out += at - start;
        std::memcpy(out, with.Data(), static_cast<std::size_t>(with.Length()) * sizeof(Char));
        out += with.Length();
        start = at + n;
    }
    // Copies the text after the last match.
    std::memcpy(out, Data() + start, static_cast<std::size_t>(Length() - start) * sizeof(Char));
    return String(r);
}

// Conversions.
int String::ToInt() const {
    // The narrowed text ends at its first 0 byte, as a C string would.
    const int n = Length() < kToIntUnits ? Length() : kToIntUnits;
    int i = 0;
    // Past n the lambda returns 0, ending the number; units are cut to their low byte, so unit
    // 0x0131 reads as '1'.
    auto byte_at = [&](int k) { return k < n ? (rep->data()[k] & 0xff) : 0; };
    while (is_atoi_space(byte_at(i))) ++i;
    bool negative = false;
    if (byte_at(i) == '-' || byte_at(i) == '+') negative = byte_at(i++) == '-';
    long long value = 0;
    for (; byte_at(i) >= '0' && byte_at(i) <= '9'; ++i) {
        value = value * 10 + (byte_at(i) - '0');
        // Clamping at INT_MAX + 1 stops overflow and lets "-2147483648" return INT_MIN while
        // "99999999999" returns INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

String String::ToLower() const {
    for (int i = 0; i < Length(); ++i) {
        // std::towlower follows the current C locale.
        const Char lower = static_cast<Char>(std::towlower(static_cast<std::wint_t>(rep->data()[i])));
        // Units that are already lower case leave the string shared; a copy is made only at the
        // first change.
        if (lower == rep->data()[i]) continue;
        // The first change: copy once, then map the rest.
        Rep* r = allocate(Length());
        std::memcpy(r->data(), Data(), static_cast<std::size_t>(Length()) * sizeof(Char));
        r->data()[i] = lower;
        for (int k = i + 1; k < Length(); ++k) {
            r->data()[k] = static_cast<Char>(std::towlower(static_cast<std::wint_t>(r->data()[k])));
        }
        return String(r);
    }
    return *this;
}

std::string String::ToUtf8() const {
    std::string bytes;
    // Three bytes is the most any single unit takes below.
    bytes.reserve(static_cast<std::size_t>(Length()) * 3);
    for (int i = 0; i < Length(); ++i) {
        const unsigned c = rep->data()[i];
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Each unit is encoded on its own, so the two halves of a surrogate pair become two
            // three-byte sequences.
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// Narrow copies.
String::CString<char>::CString(const String& text) {
    const int n = text.Length();
    // One block holds the int reference count followed by n bytes and a terminating 0.
    block_ = static_cast<int*>(std::malloc(sizeof(int) + static_cast<std::size_t>(n) + 1));
    if (!block_) dbg_error("Out of memory");
    *block_ = 1;
    char* chars = reinterpret_cast<char*>(block_ + 1);
    // Each unit keeps only its low byte.
    for (int i = 0; i < n; ++i) chars[i] = static_cast<char>(text.rep->data()[i] & 0xff);
    chars[n] = 0;
}

// Copies share the block and add one to its count.
String::CString<char>::CString(const CString& other) : block_(other.block_) { ++*block_; }

// The last copy to go frees the block.
String::CString<char>::~CString() {
    if (--*block_ == 0) std::free(block_);
}
