/*
 * Checks the conversions between byte strings in the project code page, UTF-16, UTF-8 and QString,
 * and then the Win32-style calls that do the same work. SetProjectCodePage picks a setting that
 * outlives a single test, and ToQString, FromQString, AnsiToUtf16 and Utf16ToAnsi read it without
 * taking a page argument. Most tests therefore set a page, convert in one or both directions and
 * compare exact code units or bytes. The fixture puts windows-1252 back afterwards, and tests that
 * set no page of their own depend on that.
 */
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class CodePageTest : public ::testing::Test {
protected:
    // Without this reset, a test that ends on GBK would change what the next one in the same
    // process decodes. Setting, for one, expects windows-1252 before it has set anything.
    void TearDown() override { ASSERT_TRUE(SetProjectCodePage("windows-1252")); }
};

// The size is passed explicitly, so embedded zeros and lone surrogates reach the comparison
// instead of ending or altering the text.
std::u16string U(const QString& q) { return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), size_t(q.size())); }

struct DecodeCase {
    const char* page;
    std::string bytes;
    std::u16string text;
};

TEST_F(CodePageTest, DecodesToQString)
{
    // Some literals are split because a hex escape takes every hex digit that follows: "\x80" "5"
    // is two bytes, while "\x805" would be a single escape too large for a char.
    const DecodeCase cases[] = {
        {"windows-1252", "caf\xE9 \x80" "5", u"caf\u00E9 \u20AC5"},
        {"windows-1252", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"}, // unassigned, as Windows maps them
        {"windows-1252", "\x9F\xFF", u"\u0178\u00FF"},
        {"UTF-8", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"UTF-8", "a\xFF" "b", u"a\uFFFDb"},
        {"UTF-8", "a\xE4\xB8", u"a\uFFFD\uFFFD"}, // cut off at the end: one per byte
        {"GBK", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
        {"GBK", "\x80", u"\u20AC"},          // Windows' 936 has the euro sign
        {"GBK", "\x81\x20x", u"\uFFFD x"},  // bad trail byte: the lead alone is replaced
        {"GBK", "ab\xD6", u"ab\uFFFD"},      // lead byte at the end
        {"Shift_JIS", "\x93\xFA\x96\x7B\\~", u"\u65E5\u672C\\~"}, // 0x5C stays a backslash
        {"936", "\xD6\xD0", u"\u4E2D"},
    };
    for (const DecodeCase& c : cases) {
        ASSERT_TRUE(SetProjectCodePage(c.page)) << c.page;
        // Three routes must agree: the first two use the project page just set, the third is given
        // the page by name.
        EXPECT_EQ(U(ToQString(CString(c.bytes))), c.text) << c.page << " " << c.bytes;
        EXPECT_EQ(AnsiToUtf16(c.bytes), c.text) << c.page << " " << c.bytes;
        EXPECT_EQ(DecodeCodePage(c.bytes, c.page), c.text) << c.page;
    }
}

struct EncodeCase {
    const char* page;
    std::u16string text;
    std::string bytes;
};

TEST_F(CodePageTest, EncodesFromQString)
{
    // Characters the page lacks become one '?' each, while UTF-8 turns a lone surrogate into the
    // three bytes of U+FFFD. In the first GBK row the euro sign takes one byte (80) and the
    // accented e takes two (A8 A6).
    const EncodeCase cases[] = {
        {"windows-1252", u"caf\u00E9 \u20AC", "caf\xE9 \x80"},
        {"windows-1252", u"\u4E2D!", "?!"},
        {"windows-1252", u"\U0001F600x", "?x"}, // one default character for a surrogate pair
        {"windows-1252", u"\xD800x", "?x"},      // lone surrogate
        {"UTF-8", u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"UTF-8", u"a\xDC00", "a\xEF\xBF\xBD"},
        {"GBK", u"\u4E2D\u6587\u20AC\u00E9", "\xD6\xD0\xCE\xC4\x80\xA8\xA6"},
        {"GBK", u"a\uD55Cb", "a?b"},              // Hangul is not in GBK
        {"GBK", u"a\U0001F600b", "a?b"},
        {"Shift_JIS", u"\u65E5\u672C\\~", "\x93\xFA\x96\x7B\\~"},
    };
    for (const EncodeCase& c : cases) {
        ASSERT_TRUE(SetProjectCodePage(c.page)) << c.page;
        QString q = QString::fromUtf16(c.text.data(), qsizetype(c.text.size()));
        EXPECT_EQ(FromQString(q).str(), c.bytes) << c.page;
        EXPECT_EQ(Utf16ToAnsi(c.text).str(), c.bytes) << c.page;
        EXPECT_EQ(EncodeCodePage(c.text, c.page), c.bytes) << c.page;
    }
}

// Under windows-1252 every byte string comes back unchanged from a widget.
TEST_F(CodePageTest, Windows1252RoundTripsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    QString q = ToQString(CString(all));
    EXPECT_EQ(q.size(), 255);
    // The five unassigned bytes must become control characters such as U+0081. As U+FFFD they
    // could not be told apart on the way back.
    EXPECT_EQ(q.count(QChar(0xFFFD)), 0);
    EXPECT_EQ(FromQString(q).str(), all);
}

TEST_F(CodePageTest, Utf8ForXml)
{
    EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC").str(), "caf\xE9 \x80");
    // Valid UTF-8, but windows-1252 has no byte for U+4E2D, so the whole three-byte sequence
    // becomes one '?'.
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD").str(), "?");
    ASSERT_TRUE(SetProjectCodePage("GBK"));
    EXPECT_EQ(AnsiToUtf8("\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD\xE6\x96\x87").str(), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(Utf8ToAnsi("x\xFFy").str(), "x?y"); // a broken UTF-8 byte never reaches the project as garbage
}

// UTF-8 is decoded and encoded without Qt, for the layers that link no Qt; text must read the
// same as Qt reads it on the other side of the boundary, broken sequences included.
TEST_F(CodePageTest, Utf8AsQtReadsIt)
{
    const std::string cases[] = {
        "plain", "caf\xC3\xA9", "\xF0\x9F\x98\x80 smile", "\xEF\xBB\xBF" "opening mark", "\xEF\xBB\xBF\xEF\xBB\xBF", "x\xEF\xBB\xBF",
        "\xC0\xAF", "\xC1\xBF",                 // overlong two-byte forms
        "\xE0\x80\xAF", "\xF0\x80\x80\xAF",   // overlong three- and four-byte forms
        "\xED\xA0\x80", "\xED\xBF\xBF",       // surrogates
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE\xFF", // above U+10FFFF, never-valid leads
        "\x80\xBF", "a\xE2\x82" "b", "\xE2\x82", "\xF0\x9F\x98", "\xC3", // stray and cut short
        "\xEF\xBF\xBE\xEF\xBF\xBF",             // noncharacters pass
    };
    ASSERT_TRUE(SetProjectCodePage("UTF-8"));
    for (const std::string& bytes : cases) {
        // The expected text comes from Qt at run time, so the rows above hold input only.
        const QString qt = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        EXPECT_EQ(AnsiToUtf16(bytes), U(qt)) << bytes;
        // Compared with Qt's re-encoding and not with the input, since broken input does not come
        // back: C0 AF decodes to two U+FFFD, which encode as six bytes.
        const QByteArray back = qt.toUtf8();
        EXPECT_EQ(Utf16ToAnsi(U(qt)).str(), std::string(back.constData(), size_t(back.size()))) << bytes;
    }
    ASSERT_TRUE(SetProjectCodePage("windows-1252"));
    for (const std::string& bytes : cases) {
        const QString qt = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        EXPECT_EQ(Utf8ToAnsi(bytes).str(), FromQString(qt).str()) << bytes;
    }
}

TEST_F(CodePageTest, Setting)
{
    EXPECT_EQ(GetProjectCodePage(), "windows-1252");
    EXPECT_EQ(GetACP(), 1252u);
    // The name is reported back as it was given, so "936" does not turn into "GBK". ISO-8859-15 is
    // accepted although GetACP gives 0 for it, so a zero id does not mean the setting failed.
    const struct {
        const char* name;
        UINT id;
    } good[] = {{"UTF-8", 65001}, {"GBK", 936}, {"Shift_JIS", 932}, {"936", 936}, {"windows-1251", 1251}, {"1250", 1250},
                {"ISO-8859-15", 0}, {"big5", 950}};
    for (const auto& g : good) {
        ASSERT_TRUE(SetProjectCodePage(g.name)) << g.name;
        EXPECT_EQ(GetProjectCodePage(), g.name);
        EXPECT_EQ(GetACP(), g.id) << g.name;
    }
    // Starting from a page other than windows-1252 lets the last check tell a setting left alone
    // from one that fell back.
    ASSERT_TRUE(SetProjectCodePage("GBK"));
    const char* bad[] = {"no-such-page", "", "UTF-16", "ISO-2022-JP", "99999"};
    for (const char* b : bad)
        EXPECT_FALSE(SetProjectCodePage(b)) << b;
    EXPECT_FALSE(SetProjectCodePage(nullptr));
    EXPECT_EQ(GetProjectCodePage(), "GBK");
}

TEST_F(CodePageTest, NullAndLengths)
{
    EXPECT_TRUE(ToQString(nullptr).isNull());
    // The length counts bytes, so 4 stops after E9.
    EXPECT_EQ(ToQString("abc\xE9xyz", 4), QString::fromUtf16(u"abc\u00E9"));
    EXPECT_EQ(ToQString(CString("a\0b", 3)).size(), 3); // bytes after a NUL are kept
    EXPECT_EQ(FromQString(QString()).GetLength(), 0);
}

TEST_F(CodePageTest, Win32MultiByteToWideChar)
{
    WCHAR buf[16];
    // size query including the terminator
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "caf\xE9", -1, nullptr, 0), 5);
    // With length -1 the terminator is converted and counted: four characters plus one. With an
    // explicit length, as in the next call, neither happens.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "caf\xE9", -1, buf, 16), 5);
    EXPECT_EQ(std::u16string(buf), u"caf\u00E9");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "caf\xE9", 3, buf, 16), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "caf\xE9", -1, buf, 4), 0); // buffer too small
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, buf, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE4\xB8\xAD", 3, buf, 16), 1);
    EXPECT_EQ(buf[0], u'\u4E2D');
    // With the flag a broken byte fails the whole call; without it, the same byte yields one unit.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0x8 /* MB_ERR_INVALID_CHARS */, "\xFF", 1, buf, 16), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xFF", 1, buf, 16), 1);
    // An explicit page number is used as given, whatever the project page, here still
    // windows-1252.
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0", 2, buf, 16), 1);
    EXPECT_EQ(buf[0], u'\u4E2D');
}

TEST_F(CodePageTest, Win32WideCharToMultiByte)
{
    char buf[16];
    // Starts as TRUE so that the EXPECT_FALSE below proves the call clears it.
    BOOL used = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"caf\u00E9", -1, nullptr, 0, nullptr, nullptr), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"caf\u00E9", -1, buf, 16, nullptr, &used), 5);
    EXPECT_STREQ(buf, "caf\xE9");
    EXPECT_FALSE(used);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u4E2D", 2, buf, 16, "#", &used), 2);
    // Built from two counted bytes, because an explicit input length writes no terminator.
    EXPECT_EQ(std::string(buf, 2), "a#");
    EXPECT_TRUE(used);
    // Six bytes do not fit in three, and the result is 0 rather than a shortened count.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcdef", 6, buf, 3, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u4E2D", 1, buf, 16, nullptr, nullptr), 3);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5", 1, buf, 16, nullptr, nullptr), 2);
    EXPECT_EQ(std::string(buf, 2), "\x93\xFA");
}

// Conversions run on the user-interface thread and on device threads at once.
TEST_F(CodePageTest, ConcurrentConversions)
{
    // Set once before the threads start and left alone while they run; only conversions overlap
    // here, not changes of page.
    ASSERT_TRUE(SetProjectCodePage("GBK"));
    std::vector<std::thread> threads;
    // Each thread counts failures in its own element, so no lock is needed, and the counts are
    // read only after the joins.
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&bad, t] {
            for (int i = 0; i < 2000; ++i) {
                QString q = ToQString(CString("\xD6\xD0\xCE\xC4"));
                if (q != QString::fromUtf16(u"\u4E2D\u6587") || FromQString(q) != "\xD6\xD0\xCE\xC4")
                    ++bad[size_t(t)];
            }
        });
    for (auto& th : threads)
        th.join();
    for (int b : bad)
        EXPECT_EQ(b, 0);
}

} // namespace
