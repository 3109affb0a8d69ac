// runtime/vx_string.h: String, an immutable sequence of 16-bit code units in reference-counted storage
// outside the collector, with its constructors, operations, number formatting, narrow copies and the
// text-file loader. Invariant: every empty string points at String::nullRep, which is never freed.
#pragma once

#include <cstdio>
#include <string>

#include "runtime/array.h"

class String {
public:
    using Char = char16_t;

    // Heap storage: a holder count, the length, then `length` code units (no terminator).
    struct Rep {
        int refs;
        int length;
        Char* data() { return reinterpret_cast<Char*>(this + 1); }
    };
    static Rep nullRep;

    String() : rep(&nullRep) {}
    String(const String& other) : rep(other.rep) { retain(rep); }
    String(String&& other) noexcept : rep(other.rep) { other.rep = &nullRep; }
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    ~String() { release(rep); }

    // n code units of wide text (each kept to 16 bits); n <= 0 gives the empty string.
    String(const wchar_t* text, int n);
    // n code units.
    String(const Char* units, int n);
    // The bytes up to the first 0, each sign-extended to one code unit (0x80..0xFF become 0xFF80..0xFFFF).
    String(const char* text);
    // Decimal text, with a leading "-" for negatives.
    explicit String(int value);
    // The value widened to double with 17 significant digits; ".0" is added when there is neither "."
    // nor "e" in it, so 3.0f gives "3.0".
    explicit String(float value);
    // The single code unit `code` (kept to 16 bits).
    static String FromChar(int code);

    int Length() const { return rep->length; }
    // The code unit at `index`; the index is not checked against the length.
    int operator[](int index) const { return rep->data()[index]; }
    const Char* Data() const { return rep->data(); }

    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    String operator+(const String& other) const;
    String& operator+=(const String& other) { return *this = *this + other; }

    // Index of the first occurrence of `find` at or after `start`, or -1. Code units compare exactly.
    int Find(const String& find, int start = 0) const;
    // Code units from `from` up to but not including `to`; negative bounds count from the end, bounds past
    // the end stop at it, and from > to gives the empty string.
    String Slice(int from) const;
    String Slice(int from, int to) const;
    // Pieces between non-overlapping occurrences of `separator` (one more than there are occurrences); an
    // empty separator gives one string per code unit.
    Array<String> Split(const String& separator) const;
    // The pieces with this string between them.
    String Join(const Array<String>& pieces) const;
    // Every non-overlapping occurrence of `find`, left to right, replaced by `with`. An empty `find`
    // leaves the string as it is.
    String Replace(const String& find, const String& with) const;
    // The leading decimal integer of the first 63 code units (each narrowed to its low 8 bits): white space,
    // an optional sign, digits; 0 when there are none. Values beyond the int range stop at its limits.
    int ToInt() const;
    // Each code unit through towlower under the process locale.
    String ToLower() const;
    // Each code unit encoded in UTF-8 on its own (surrogate halves as two three-byte sequences).
    std::string ToUtf8() const;

    // Reads the rest of `file` and decodes it: UTF-16 with a byte-order mark, else UTF-8 (an optional
    // byte-order mark skipped), else, if that is not valid UTF-8, Latin-1. A null file gives the empty string.
    static String Load(std::FILE* file);

    // A temporary narrow, zero-terminated copy for library and system calls: each code unit keeps its low
    // 8 bits. Only CString<char> exists.
    template <class C>
    class CString;

    Rep* rep;

private:
    explicit String(Rep* adopted) : rep(adopted) {}
    // Fresh storage for `length` code units with one holder; the empty representation for 0.
    static Rep* allocate(long long length);
    // The empty representation's count is never changed, so it cannot overflow however many empty
    // strings come and go.
    static void retain(Rep* r) {
        if (r != &nullRep) ++r->refs;
    }
    static void release(Rep* r);
};

template <>
class String::CString<char> {
public:
    explicit CString(const String& text);
    CString(const CString& other);
    CString& operator=(const CString&) = delete;
    ~CString();

    operator const char*() const { return chars(); }
    const char* chars() const { return reinterpret_cast<const char*>(block_ + 1); }

private:
    int* block_;  // holder count, then the characters and a 0 byte
};
