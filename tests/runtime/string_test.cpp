// tests/runtime/string_test.cpp: String's constructors, number formatting, slicing, splitting, joining,
// replacing, ToInt, ToLower and narrow copies must give the language's results, and operations that change
// nothing must share the storage instead of copying it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "runtime/vx_string.h"

namespace {

// Builds a String from explicit code units, so cases can use units outside ASCII and lone
// surrogates.
String U(const std::u16string& units) { return String(units.data(), static_cast<int>(units.size())); }
std::u16string Units(const String& s) { return std::u16string(s.Data(), s.Data() + s.Length()); }
std::string Ascii(const String& s) { return s.ToUtf8(); }

// Flattening to std::string pieces lets gtest compare the whole result and print any difference.
std::vector<std::string> Pieces(const Array<String>& a) {
    std::vector<std::string> out;
    for (int i = 0; i < a.Length(); ++i) out.push_back(Ascii(a[i]));
    return out;
}

// [SECTION] Construction and formatting
TEST(StringConstruct, NarrowTextSignExtendsAndWideTextKeepsSixteenBits) {
    // 0xE9 is a negative char where char is signed, and the expected unit 0xFFE9 is that value
    // sign-extended to 16 bits.
    EXPECT_EQ(Units(String("A\xE9z")), (std::u16string{u'A', 0xFFE9, u'z'}));
    EXPECT_EQ(Units(String(L"h\u00e9", 2)), (std::u16string{u'h', 0x00E9}));
    // A zero length gives the shared empty representation even when the source text is not empty.
    EXPECT_EQ(String(L"abc", 0).rep, &String::nullRep);
    EXPECT_EQ(String("").rep, &String::nullRep);
    EXPECT_EQ(Units(String::FromChar(0x20AC)), std::u16string(u"\u20AC"));
}

struct IntCase {
    int value;
    const char* text;
};
// INT_MIN is included because its magnitude does not fit in an int.
constexpr IntCase kInts[] = {{0, "0"}, {42, "42"}, {-7, "-7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};

TEST(StringConstruct, IntegersPrintInDecimal) {
    for (const IntCase& c : kInts) EXPECT_EQ(Ascii(String(c.value)), c.text) << c.value;
}

struct FloatCase {
    float value;
    const char* text;
};
// Each float is printed with 17 significant digits of its double value, so 0.1f shows its exact
// widened value, and ".0" is added when the text would otherwise read as an integer.
const FloatCase kFloats[] = {
    {3.0f, "3.0"},
    {0.1f, "0.10000000149011612"},
    {1e20f, "1.0000000200408773e+20"},
    {-2.5f, "-2.5"},
    {0.0f, "0.0"},
    {16777216.0f, "16777216.0"},
};

TEST(StringConstruct, FloatsPrintWithSeventeenDigitsAndAlwaysLookLikeFloats) {
    for (const FloatCase& c : kFloats) EXPECT_EQ(Ascii(String(c.value)), c.text) << c.text;
}

// [SECTION] Sharing and reference counts
TEST(StringShare, OperationsThatChangeNothingShareTheRepresentation) {
    const String s("abc");
    const String empty;
    // Concatenating with an empty string returns the other operand's representation.
    EXPECT_EQ((s + empty).rep, s.rep);
    EXPECT_EQ((empty + s).rep, s.rep);
    EXPECT_EQ(s.Slice(0).rep, s.rep);
    // Both ends are clamped, -100 to 0 and 100 to 6, so the slice covers the whole string and is
    // shared.
    EXPECT_EQ(s.Slice(-100, 100).rep, s.rep);
    EXPECT_EQ(s.Replace(String("x"), String("y")).rep, s.rep);
    EXPECT_EQ(s.ToLower().rep, s.rep);
    // An absent separator gives one piece, which is s itself.
    EXPECT_EQ(s.Split(String(",")).operator[](0).rep, s.rep);
}

TEST(StringShare, CopiesCountHoldersAndTheLastOneFreesTheStorage) {
    String a = String("x") + String("y");
    // The concatenation gives a fresh representation held only by a.
    EXPECT_EQ(a.rep->refs, 1);
    {
        String b = a;
        String c;
        c = b;
        EXPECT_EQ(a.rep->refs, 3);
        // A move takes c's reference without adding one, so the count stays 3 and c falls back to
        // the empty representation.
        String d = std::move(c);
        EXPECT_EQ(a.rep->refs, 3);
        EXPECT_EQ(c.rep, &String::nullRep);
    }
    EXPECT_EQ(a.rep->refs, 1);
    // If the old value were released first, a count of 1 would free the storage before it was held
    // again.
    a = a;  // self-assignment keeps the storage alive
    EXPECT_EQ(Ascii(a), "xy");
    const int emptyRefs = String::nullRep.refs;
    for (int i = 0; i < 1000; ++i) String copy = String(String());
    EXPECT_EQ(String::nullRep.refs, emptyRefs) << "the empty representation's count never moves";
}

TEST(StringCompare, EqualityComparesLengthAndEveryCodeUnit) {
    EXPECT_TRUE(String("abc") == String("abc"));
    EXPECT_FALSE(String("abc") == String("abd"));
    EXPECT_FALSE(String("ab") == String("abc"));
    EXPECT_TRUE(String() == String(""));
    EXPECT_TRUE(String("ab") != String("aB"));
    EXPECT_EQ(Ascii(String("ab") + String("cd")), "abcd");
}

// [SECTION] Slice, Find
struct SliceCase {
    int from, to;
    const char* want;
};
// Negative indices count from the end of the length-6 text, so -3 becomes 3 and {1, -10} becomes
// 1..0, which is empty; ends are clamped to 0..6, and a start at or past the end gives an empty
// string.
constexpr SliceCase kSlices[] = {
    {-3, INT_MAX, "def"}, {2, -1, "cde"}, {4, 2, ""},      {-10, 2, "ab"},  {0, 6, "abcdef"},
    {6, 6, ""},           {9, 12, ""},    {3, 3, ""},      {-1, -1, ""},    {1, -10, ""},
    {-2, 100, "ef"},      {0, 1, "a"},    {5, INT_MAX, "f"},
};

TEST(StringSlice, ClampsAndCountsFromTheEnd) {
    const String s("abcdef");
    for (const SliceCase& c : kSlices) {
        EXPECT_EQ(Ascii(s.Slice(c.from, c.to)), c.want) << c.from << ".." << c.to;
    }
    EXPECT_EQ(Ascii(s.Slice(-3)), "def");
    EXPECT_EQ(Ascii(s.Slice(2)), "cdef");
}

TEST(StringFind, FindsExactCodeUnitsFromAStart) {
    const String s("abcabc");
    EXPECT_EQ(s.Find(String("bc")), 1);
    EXPECT_EQ(s.Find(String("bc"), 2), 4);
    EXPECT_EQ(s.Find(String("BC")), -1);
    EXPECT_EQ(s.Find(String("abcabcd")), -1);
    // A start of -5 is clamped to 0, so the first 'c' at index 2 is found.
    EXPECT_EQ(s.Find(String("c"), -5), 2);
}

// [SECTION] Split, Join, Replace
struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
};
// An empty separator yields one piece per unit; empty text yields no pieces with an empty
// separator but one empty piece otherwise; "aaa" split on "aa" cuts only at index 0, leaving ""
// and "a".
const SplitCase kSplits[] = {
    {",a,,b,", ",", {"", "a", "", "b", ""}},
    {"abc", "", {"a", "b", "c"}},
    {"", "", {}},
    {"", ",", {""}},
    {"abc", ",", {"abc"}},
    {"aaa", "aa", {"", "a"}},
    {"1||2||", "||", {"1", "2", ""}},
    {"x|y", "|", {"x", "y"}},
};

TEST(StringSplit, CutsAtEveryNonOverlappingOccurrence) {
    for (const SplitCase& c : kSplits) {
        EXPECT_EQ(Pieces(String(c.text).Split(String(c.separator))), c.pieces) << c.text << " / " << c.separator;
    }
    EXPECT_EQ(String("").Split(String("")).rep, &Array<String>::nullRep);
}

TEST(StringJoin, PutsTheSeparatorBetweenPieces) {
    const String bar("|");
    EXPECT_EQ(bar.Join(Array<String>()).rep, &String::nullRep);
    const String only("single");
    const String one[] = {only};
    // With a single piece no separator is added, so the piece itself is returned.
    EXPECT_EQ(String(", ").Join(Array<String>(one, 1)).rep, only.rep) << "one piece is returned itself";
    const String three[] = {String("a"), String(""), String("bc")};
    EXPECT_EQ(Ascii(bar.Join(Array<String>(three, 3))), "a||bc");
    // An empty separator joins the pieces by plain concatenation.
    EXPECT_EQ(Ascii(String().Join(Array<String>(three, 3))), "abc");
    // Join undoes Split.
    const String text(",x,,yz,");
    // Empty pieces at both ends and in the middle survive the round trip.
    EXPECT_TRUE(String(",").Join(text.Split(String(","))) == text);
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* with;
    const char* want;
};
// Matches do not overlap: in "aaa", "aa" is replaced at index 0, the scan resumes at index 2, and
// the lone "a" left over is kept; an empty find string leaves the text unchanged.
constexpr ReplaceCase kReplaces[] = {
    {"a-b-c", "-", "+", "a+b+c"},  {"aaaa", "aa", "b", "bb"},    {"aaa", "aa", "b", "ba"},
    {"abc", "abc", "", ""},       {"abc", "b", "xyz", "axyzc"}, {"", "a", "b", ""},
    {"hello", "", "x", "hello"},  {"ab", "abc", "x", "ab"},
};

TEST(StringReplace, ReplacesEveryNonOverlappingOccurrenceLeftToRight) {
    for (const ReplaceCase& c : kReplaces) {
        EXPECT_EQ(Ascii(String(c.text).Replace(String(c.find), String(c.with))), c.want)
            << c.text << " " << c.find << " -> " << c.with;
    }
}

// [SECTION] ToInt, ToLower, narrow copies, UTF-8
struct ToIntCase {
    std::u16string text;
    int want;
};
// Leading whitespace is skipped, a sign must be followed directly by a digit or the result is 0,
// and values out of range saturate at INT_MAX or INT_MIN; with 62 spaces, only the '1' falls
// inside the units that are read.
const ToIntCase kToInts[] = {
    {u" 42abc", 42},
    {u"abc", 0},
    {u"", 0},
    {u"-17|", -17},
    {u"+5", 5},
    {u"\t\n 9", 9},
    {u"- 3", 0},
    {u"2147483647", INT_MAX},
    {u"99999999999", INT_MAX},
    {u"-2147483648", INT_MIN},
    {u"-99999999999999999999", INT_MIN},
    {std::u16string(62, u' ') + u"12", 1},   // only the first 63 code units are read
    {std::u16string{0x0131, u'2'}, 12},      // U+0131 narrows to '1'
    {std::u16string{u'4', 0x0100, u'5'}, 4}, // U+0100 narrows to 0, which ends the text
};

TEST(StringToInt, ParsesTheLeadingDecimalIntegerOfTheNarrowedText) {
    // The failure message prints the input through ToUtf8.
    for (const ToIntCase& c : kToInts) EXPECT_EQ(U(c.text).ToInt(), c.want) << Ascii(U(c.text));
}

TEST(StringToLower, MapsEachCodeUnitAndSharesWhenNothingChanges) {
    EXPECT_EQ(Ascii(String("MiXeD 12!").ToLower()), "mixed 12!");
    const String lower("already lower");
    EXPECT_EQ(lower.ToLower().rep, lower.rep);
    const String upper("ABC");
    EXPECT_EQ(Ascii(upper.ToLower()), "abc");
    EXPECT_EQ(Ascii(upper), "ABC") << "the original is unchanged";
}

TEST(StringCString, NarrowsToTheLowEightBitsWithATerminator) {
    // Each unit keeps its low byte: é gives 0xE9 and € (0x20AC) gives 0xAC.
    const String s = U(u"A\u00e9\u20ac");
    String::CString<char> narrow(s);
    const char* chars = narrow;
    EXPECT_EQ(std::string(chars), std::string("A\xE9\xAC"));
    String::CString<char> copy = narrow;
    // Equal pointers show the copy reuses the narrowed block rather than building a new one.
    EXPECT_EQ(static_cast<const char*>(copy), chars) << "a copy shares the block";
    EXPECT_EQ(std::string(String::CString<char>(String())), "");
}

TEST(StringUtf8, EncodesEachCodeUnitOnItsOwn) {
    EXPECT_EQ(U(u"a\u00e9\u20ac").ToUtf8(), "a\xC3\xA9\xE2\x82\xAC");
    // U+1F600 is two surrogate units in UTF-16, and each one is encoded as its own three-byte
    // sequence rather than as one four-byte sequence.
    EXPECT_EQ(U(u"\U0001F600").ToUtf8(), "\xED\xA0\xBD\xED\xB8\x80");
    // 0x7FF is the last unit that takes two bytes and 0x800 is the first that takes three.
    EXPECT_EQ(U(u"\u07ff\u0800").ToUtf8(), "\xDF\xBF\xE0\xA0\x80");
}

}  // namespace
