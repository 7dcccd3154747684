/*
 * Checks string cutting, searching, replacing, trimming, splitting, comparing, case changes,
 * printf formatting and raw buffer access, mostly through tables of input and expected result.
 * Calls that change a string work on a fresh one for each row, so no row affects the next. Text is
 * handled as bytes: an embedded NUL counts towards the length, and bytes above 0x7F keep their
 * value when the case changes. One test also changes the numeric locale of the process, and it
 * sets "C" again before its checks.
 */
#include "platform/base/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>
#include <vector>

namespace {

struct CutCase {
    const char* text;
    int first, count; // count -1: the one-argument form
    const char* mid;
};

TEST(CString, MidClampsLikeTheFramework)
{
    // A negative start becomes 0 without shortening the count, so Mid(-2, 3) gives "abc" and not
    // "a". A count past the end is cut, and a start past the end or a negative count gives an
    // empty string.
    const CutCase cases[] = {
        {"abcdef", 0, 3, "abc"},   {"abcdef", 2, 2, "cd"},  {"abcdef", 4, 100, "ef"}, {"abcdef", -2, 3, "abc"},
        {"abcdef", 6, 1, ""},      {"abcdef", 7, 1, ""},    {"abcdef", 1, 0, ""},     {"abcdef", 1, -5, ""},
        {"abcdef", 2, -1, "cdef"}, {"abcdef", -3, -1, "abcdef"}, {"abcdef", 9, -1, ""}, {"", 0, 1, ""},
    };
    for (const CutCase& c : cases) {
        CString s(c.text);
        CString got = c.count == -1 ? s.Mid(c.first) : s.Mid(c.first, c.count);
        EXPECT_EQ(got, c.mid) << "'" << c.text << "'.Mid(" << c.first << ", " << c.count << ")";
    }
}

TEST(CString, LeftRightClamp)
{
    const struct {
        int n;
        const char* left;
        const char* right;
    } cases[] = {{0, "", ""}, {2, "ab", "ef"}, {6, "abcdef", "abcdef"}, {99, "abcdef", "abcdef"}, {-1, "", ""}};
    CString s("abcdef");
    for (const auto& c : cases) {
        EXPECT_EQ(s.Left(c.n), c.left) << c.n;
        EXPECT_EQ(s.Right(c.n), c.right) << c.n;
    }
}

TEST(CString, Find)
{
    CString s("abcabc");
    // A start equal to the length is still allowed: the empty text is found there, at 6, while "c"
    // is not. A negative start finds nothing and is not moved to 0.
    const struct {
        const char* sub;
        int start, pos;
    } subs[] = {{"bc", 0, 1}, {"bc", 2, 4}, {"bc", 5, -1}, {"x", 0, -1}, {"", 0, 0},
                {"", 6, 6},   {"c", 6, -1}, {"a", -1, -1}, {"abcabcx", 0, -1}};
    for (const auto& c : subs)
        EXPECT_EQ(s.Find(c.sub, c.start), c.pos) << c.sub << " from " << c.start;
    EXPECT_EQ(s.Find('c'), 2);
    EXPECT_EQ(s.Find('c', 3), 5);
    EXPECT_EQ(s.Find('c', 6), -1);
    EXPECT_EQ(s.Find('c', -1), -1);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind('b'), 4);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    EXPECT_EQ(CString("a\\b\\c.txt").ReverseFind('\\'), 3);
    // The result is the first position in the string that holds any character of the set.
    EXPECT_EQ(s.FindOneOf("xyc"), 2);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
}

TEST(CString, Replace)
{
    // The search goes on after the replaced text and does not read it again: "aaaa" with "aa" to
    // "a" gives "aa" in 2 steps, not "a". Doubling quotes depends on this, as each replacement
    // contains the text searched for. An empty search text changes nothing.
    const struct {
        const char *text, *from, *to, *result;
        int count;
    } cases[] = {
        {"a.b.c", ".", "::", "a::b::c", 2}, {"aaaa", "aa", "a", "aa", 2},   {"abc", "x", "y", "abc", 0},
        {"abc", "", "y", "abc", 0},         {"abcabc", "abc", "", "", 2}, {"'it''s'", "'", "''", "''it''''s''", 4},
    };
    for (const auto& c : cases) {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
        EXPECT_EQ(s, c.result) << c.text;
    }
    CString p("C:\\a\\b");
    EXPECT_EQ(p.Replace('\\', '/'), 2);
    EXPECT_EQ(p, "C:/a/b");
}

TEST(CString, TrimVariants)
{
    const struct {
        const char* text;
        const char *trim, *left, *right;
    } cases[] = {
        {"  a b \t\r\n", "a b", "a b \t\r\n", "  a b"},
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CString(c.text).Trim(), c.trim) << "'" << c.text << "'";
        EXPECT_EQ(CString(c.text).TrimLeft(), c.left) << "'" << c.text << "'";
        EXPECT_EQ(CString(c.text).TrimRight(), c.right) << "'" << c.text << "'";
    }
    EXPECT_EQ(CString("xxaxx").Trim('x'), "a");
    EXPECT_EQ(CString("xxaxx").TrimLeft('x'), "axx");
    EXPECT_EQ(CString("xxaxx").TrimRight('x'), "xxa");
    // The argument is a set of characters, not a sequence, so both ends are trimmed whatever order
    // the characters come in.
    EXPECT_EQ(CString("-=a=-").Trim("=-"), "a");
    EXPECT_EQ(CString("\"quoted\"").Trim('"'), "quoted");
}

// Tokenize keeps its place in pos and skips runs of delimiters, so no empty tokens come out. The
// end is the call that sets pos to -1 and returns an empty string; the last real token comes with
// another pos.
TEST(CString, Tokenize)
{
    const struct {
        const char* text;
        const char* delims;
        std::vector<const char*> tokens;
    } cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {",,a,,b,,", ",", {"a", "b"}},
        {"a b;c", " ;", {"a", "b", "c"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"abc", "", {"abc"}}, // no delimiters: the rest is one token, and the loop ends
    };
    for (const auto& c : cases) {
        CString s(c.text);
        std::vector<std::string> got;
        int pos = 0;
        // The bound turns a pos that never reaches -1 into a failed assertion below instead of an
        // endless loop.
        for (int guard = 0; guard < 20; ++guard) {
            CString tok = s.Tokenize(c.delims, pos);
            if (pos == -1) {
                EXPECT_TRUE(tok.IsEmpty());
                break;
            }
            got.push_back(tok.str());
        }
        ASSERT_EQ(pos, -1) << "'" << c.text << "' did not end";
        std::vector<std::string> want(c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(got, want) << "'" << c.text << "'";
    }
}

TEST(CString, CompareNoCaseIsAsciiOnly)
{
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"Tag1", "TAG1", 0},   {"abc", "ABD", -1}, {"b", "A", 1},  {"", "", 0},
        {"a", "", 1},          {"", "a", -1},      {"\xC4", "\xE4", -1}, // Latin-1 Ä/ä are not folded
        {"x\xE9", "X\xE9", 0}, {"[", "a", -1}, // '[' sorts below 'a' once letters fold to lower case
    };
    for (const auto& c : cases) {
        int r = CString(c.a).CompareNoCase(c.b);
        // Only the sign of the result is compared, reduced to -1, 0 or 1, since its size is not
        // part of what is tested.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    EXPECT_GT(CString("b").Compare("B"), 0);
}

TEST(CString, CaseChangeKeepsHighBytes)
{
    // The literal is split before "e" because a hex escape takes every hex digit that follows, and
    // \xDFe would be read as one character.
    CString s("Gr\xFC\xDF" "e \xC9t\xE9 \x80");
    CString upper = s;
    upper.MakeUpper();
    EXPECT_EQ(upper, "GR\xFC\xDF" "E \xC9T\xE9 \x80");
    CString lower = s;
    lower.MakeLower();
    EXPECT_EQ(lower, "gr\xFC\xDF" "e \xC9t\xE9 \x80");
    EXPECT_EQ(s.GetLength(), 11);
}

TEST(CString, FormatPrintfSemantics)
{
    // Format writes into the string it is called on, so each row runs a small lambda to get a
    // finished value.
    const struct {
        const char* want;
        CString got;
    } cases[] = {
        {"name=Tag1", [] { CString s; s.Format("name=%s", "Tag1"); return s; }()},
        {"-42", [] { CString s; s.Format("%d", -42); return s; }()},
        {"3.14", [] { CString s; s.Format("%.2f", 3.14159); return s; }()},
        {"2.50", [] { CString s; s.Format("%.2f", 2.5); return s; }()},
        {"ff", [] { CString s; s.Format("%x", 255); return s; }()},
        {"00042", [] { CString s; s.Format("%05d", 42); return s; }()},
        {"1.000000", [] { CString s; s.Format("%f", 1.0); return s; }()},
        {"\x80 \xE9", [] { CString s; s.Format("%s %s", "\x80", "\xE9"); return s; }()},
        {"100%", [] { CString s; s.Format("%d%%", 100); return s; }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);

    CString s("keep");
    s.AppendFormat(" %u", 7u);
    EXPECT_EQ(s, "keep 7");
    CString again("old");
    again.Format("%s", "new");
    EXPECT_EQ(again, "new");
}

TEST(CString, FormatLongOutput)
{
    std::string big(1000, 'x');
    CString s;
    // 1000 characters plus "<", ">" and "5" make 1003; the end is checked as well, so a result cut
    // at some fixed buffer size would show.
    s.Format("<%s>%d", big.c_str(), 5);
    EXPECT_EQ(s.GetLength(), 1003);
    EXPECT_EQ(s.Right(3), "x>5");
}

// Under a process locale with a decimal comma (Qt sets the locale from the environment),
// Format must still write a decimal point: the texts go into SQL and files.
TEST(CString, FormatIgnoresProcessLocale)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("qm_locale_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "comma.def") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    std::string cmd = "localedef -c -i '" + (dir / "comma.def").string() + "' -f UTF-8 '" + (dir / "xx_COMMA.UTF-8").string()
                      + "' >/dev/null 2>&1";
    // The exit status is not looked at; whether setlocale can load the result decides if the test
    // goes on.
    std::system(cmd.c_str());
    // LOCPATH tells the C library where to look for locales. It is needed only while setlocale
    // loads this one, so it is removed straight after.
    setenv("LOCPATH", dir.c_str(), 1);
    const char* set = std::setlocale(LC_NUMERIC, "xx_COMMA.UTF-8");
    unsetenv("LOCPATH");
    if (!set) {
        fs::remove_all(dir);
        GTEST_SKIP() << "localedef could not build a test locale";
    }
    char raw[32];
    // Plain snprintf serves as the control: without its comma, a point from Format would prove
    // nothing.
    std::snprintf(raw, sizeof raw, "%.2f", 3.14);
    CString s;
    s.Format("%.2f", 3.14);
    std::setlocale(LC_NUMERIC, "C");
    fs::remove_all(dir);
    EXPECT_STREQ(raw, "3,14"); // the locale really was in force
    EXPECT_EQ(s, "3.14");
}

TEST(CString, BytesAndBuffers)
{
    // The length is passed because a plain C string would end at the NUL, after one character.
    CString withNul("a\0b", 3);
    EXPECT_EQ(withNul.GetLength(), 3);
    EXPECT_EQ(withNul.GetAt(2), 'b');
    EXPECT_EQ(withNul.GetAt(3), '\0'); // out of range reads as NUL
    EXPECT_EQ(withNul.GetAt(-1), '\0');

    CString b;
    char* p = b.GetBuffer(16);
    std::snprintf(p, 16, "hi %d", 5);
    // The buffer was written from outside, so the length is taken again from the terminating NUL
    // before the string is used.
    b.ReleaseBuffer();
    EXPECT_EQ(b, "hi 5");
    EXPECT_EQ(b.GetLength(), 4);
    // Here the length is fixed at 2 in advance, so no release is needed after the write; the "h"
    // is kept and "i" becomes "o".
    char* q = b.GetBufferSetLength(2);
    q[1] = 'o';
    EXPECT_EQ(b, "ho");

    CString e("abcdef");
    // Delete and Insert return the new length, Remove the number of characters taken out. A count
    // or position past the end is cut to the end.
    EXPECT_EQ(e.Delete(1, 2), 4);
    EXPECT_EQ(e, "adef");
    EXPECT_EQ(e.Delete(3, 100), 3);
    EXPECT_EQ(e.Insert(1, "XY"), 5);
    EXPECT_EQ(e, "aXYde");
    EXPECT_EQ(e.Insert(99, '!'), 6);
    EXPECT_EQ(e, "aXYde!");
    EXPECT_EQ(e.Remove('X'), 1);
    EXPECT_EQ(e, "aYde!");
    EXPECT_EQ(CString("ab, cd").SpanExcluding(","), "ab");
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString('-', -3), "");
}

TEST(CString, OperatorsAndHash)
{
    CString a("ab");
    EXPECT_EQ(a + "c", "abc");
    EXPECT_EQ("z" + a, "zab");
    EXPECT_EQ(a + 'd', "abd");
    a += CString("!");
    EXPECT_EQ(a, "ab!");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("\x80") > CString("a")); // bytes compare unsigned, as strcmp does
    std::unordered_set<CString> set{CString("x"), CString("y")};
    // The key is a different object with the same text, so this needs the hash to depend on the
    // content.
    EXPECT_EQ(set.count(CString("x")), 1u);
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
}

} // namespace
