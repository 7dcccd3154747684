// Scalars, strings and counts in the archive's byte layout.
#include "ArchiveTestSupport.h"

#include "platform/codepage/iconv/ProjectCodePage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives the reader a loading archive over the bytes. Exceptions are not caught here, which the
// error tests depend on, and the archive is destroyed before the file it reads from.
template <class Fn>
void LoadFrom(const std::vector<BYTE>& bytes, Fn reader)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    reader(ar);
}

struct ScalarCase {
    const char* name;
    std::function<void(CArchive&)> write;
    const char* hex;
};

TEST(ArchiveScalars, WrittenLittleEndianAtWin32Sizes)
{
    // The casts choose the overload and with it the number of bytes: bool takes one, BOOL is an
    // int and takes four. Low bytes come first, so RGB(1, 2, 3), which is 0x00030201, is written
    // as 01 02 03 00.
    const ScalarCase cases[] = {
        {"BYTE", [](CArchive& ar) { ar << BYTE(0xAB); }, "AB"},
        {"bool true", [](CArchive& ar) { ar << true; }, "01"},
        {"bool false", [](CArchive& ar) { ar << false; }, "00"},
        {"BOOL is an int", [](CArchive& ar) { ar << BOOL(TRUE); }, "01 00 00 00"},
        {"WORD", [](CArchive& ar) { ar << WORD(0x1234); }, "34 12"},
        {"SHORT", [](CArchive& ar) { ar << SHORT(-2); }, "FE FF"},
        {"int", [](CArchive& ar) { ar << int(-2); }, "FE FF FF FF"},
        {"LONG", [](CArchive& ar) { ar << LONG(0x01020304); }, "04 03 02 01"},
        {"DWORD", [](CArchive& ar) { ar << DWORD(0x80000001u); }, "01 00 00 80"},
        {"COLORREF", [](CArchive& ar) { ar << COLORREF(RGB(1, 2, 3)); }, "01 02 03 00"},
        {"LONGLONG", [](CArchive& ar) { ar << LONGLONG(-1); }, "FF FF FF FF FF FF FF FF"},
        {"float", [](CArchive& ar) { ar << 1.0f; }, "00 00 80 3F"},
        {"double", [](CArchive& ar) { ar << 1.0; }, "00 00 00 00 00 00 F0 3F"},
        {"POINT", [](CArchive& ar) { ar << POINT{1, -1}; }, "01 00 00 00 FF FF FF FF"},
        {"RECT", [](CArchive& ar) { ar << RECT{1, 2, 3, 4}; },
         "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHex(StoreBytes(c.write)), c.hex) << c.name;
}

TEST(ArchiveScalars, ReadBack)
{
    const auto bytes = StoreBytes([](CArchive& ar) {
        // Values at which a wrong type would show: 65535 and 4000000000 turn negative if read as
        // signed, and -9000000000 does not fit 32 bits. 2.5 and -0.125 are exact in binary, so
        // they can be compared for equality.
        ar << BYTE(7) << true << WORD(65535) << SHORT(-300) << int(-5) << DWORD(4000000000u) << LONGLONG(-9000000000LL)
           << 2.5f << -0.125 << POINT{-7, 8};
    });
    LoadFrom(bytes, [](CArchive& ar) {
        BYTE by;
        bool b;
        WORD w;
        SHORT s;
        int n;
        DWORD dw;
        LONGLONG ll;
        float f;
        double d;
        POINT pt;
        ar >> by >> b >> w >> s >> n >> dw >> ll >> f >> d >> pt;
        EXPECT_EQ(by, 7);
        EXPECT_TRUE(b);
        EXPECT_EQ(w, 65535);
        EXPECT_EQ(s, -300);
        EXPECT_EQ(n, -5);
        EXPECT_EQ(dw, 4000000000u);
        EXPECT_EQ(ll, -9000000000LL);
        EXPECT_EQ(f, 2.5f);
        EXPECT_EQ(d, -0.125);
        EXPECT_EQ(pt.x, -7);
        EXPECT_EQ(pt.y, 8);
        // Nothing left over means that both directions agree on the size of each value.
        EXPECT_EQ(ar.GetRemaining(), 0u);
    });
}

TEST(ArchiveScalars, ShortReadRaisesEndOfFileWithOffset)
{
    // Six bytes: a takes the first four, and b finds two of the four it needs.
    const auto bytes = Hex("01 00 00 00 02 00");
    try {
        LoadFrom(bytes, [](CArchive& ar) {
            ar.m_strFileName = "plant.qmp";
            int a, b;
            ar >> a >> b;
        });
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        // The offset is where the failed value starts, not the end of the data at 6.
        EXPECT_EQ(e.m_nOffset, 4u);
        EXPECT_EQ(e.m_strFileName, "plant.qmp");
        const std::string what = e.what();
        EXPECT_NE(what.find("plant.qmp"), std::string::npos) << what;
        EXPECT_NE(what.find("offset 4"), std::string::npos) << what;
        EXPECT_NE(what.find("int"), std::string::npos) << what;
    }
}

// ---------------------------------------------------------------------------------------------

struct StringCase {
    int nLength;
    const char* prefixHex;
};

class ArchiveStringLength : public ::testing::TestWithParam<StringCase> {};

TEST_P(ArchiveStringLength, PrefixAndRoundTrip)
{
    const StringCase& c = GetParam();
    CString text;
    // The running alphabet makes a lost or shifted piece visible, which one repeated letter would
    // hide.
    for (int i = 0; i < c.nLength; ++i)
        text += char('a' + i % 26);
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << text; });
    const auto prefix = Hex(c.prefixHex);
    // Must hold before the prefix is cut out below, or the end iterator could lie beyond the data.
    ASSERT_EQ(bytes.size(), prefix.size() + size_t(c.nLength));
    EXPECT_EQ(ToHex(std::vector<BYTE>(bytes.begin(), bytes.begin() + std::ptrdiff_t(prefix.size()))), ToHex(prefix));
    LoadFrom(bytes, [&](CArchive& ar) {
        CString back;
        ar >> back;
        EXPECT_EQ(back, text);
        EXPECT_EQ(ar.GetRemaining(), 0u);
    });
}

// Lengths on both sides of each change of form. Up to 254 one byte is enough; 255 needs FF and a
// word, and 300 is FF 2C 01. The word form ends at 65533, because the word FFFE marks 16-bit text
// and FFFF leads on to a DWORD. So 65534 is written as FF FF FF and then FE FF 00 00.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringLength,
                         ::testing::Values(StringCase{0, "00"}, StringCase{1, "01"}, StringCase{254, "FE"},
                                           StringCase{255, "FF FF 00"}, StringCase{300, "FF 2C 01"},
                                           StringCase{65533, "FF FD FF"},
                                           StringCase{65534, "FF FF FF FE FF 00 00"},
                                           StringCase{70000, "FF FF FF 70 11 01 00"}));

TEST(ArchiveStrings, BytesAreKeptAsTheyAre)
{
    // The length is passed explicitly. No code page conversion takes place on the way: 0x80 and
    // the control byte 0x01 come back unchanged.
    const CString text("\xE9t\xE9\x80\x01", 5);
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << text << "plain"; });
    EXPECT_EQ(ToHex(bytes), "05 E9 74 E9 80 01 05 70 6C 61 69 6E");
    LoadFrom(bytes, [&](CArchive& ar) {
        CString a, b;
        ar >> a >> b;
        EXPECT_EQ(a, text);
        EXPECT_EQ(b, "plain");
    });
}

struct WideCase {
    const char* name;
    const char* hex;
    std::string expected;  // in the default code page, windows-1252
};

TEST(ArchiveStrings, SixteenBitFormReadIntoCodePage)
{
    std::string long300(300, 'x');
    // FF FE FF marks 16-bit text; the length after it follows the same rules as for 8-bit text but
    // counts 16-bit units. So 300 is FF 2C 01, followed by 600 bytes.
    std::string hex300 = "FF FE FF FF 2C 01";
    for (int i = 0; i < 300; ++i)
        hex300 += " 78 00";
    // The surrogate pair is two units but one character, so it must give one question mark and not
    // two. The long case only points into hex300, which has to outlive this table.
    const WideCase cases[] = {
        {"empty", "FF FE FF 00", ""},
        {"ascii", "FF FE FF 03 61 00 62 00 63 00", "abc"},
        {"latin", "FF FE FF 02 E9 00 AC 20", "\xE9\x80"},          // e acute, euro sign
        {"unmappable", "FF FE FF 03 61 00 2D 4E 62 00", "a?b"},     // a CJK character
        {"surrogate pair", "FF FE FF 03 3D D8 00 DE 21 00", "?!"},  // one emoji, then '!'
        {"long form", hex300.c_str(), long300},
    };
    for (const auto& c : cases) {
        LoadFrom(Hex(c.hex), [&](CArchive& ar) {
            CString s;
            ar >> s;
            EXPECT_EQ(s.str(), c.expected) << c.name;
            EXPECT_EQ(ar.GetRemaining(), 0u) << c.name;
        });
    }
}

TEST(ArchiveStrings, SixteenBitFormFollowsTheProjectCodePage)
{
    // The code page is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const CString saved = GetProjectCodePage();
    ASSERT_TRUE(SetProjectCodePage("UTF-8"));
    LoadFrom(Hex("FF FE FF 02 E9 00 2D 4E"), [](CArchive& ar) {
        CString s;
        ar >> s;
        // The same form now expands: two units become five bytes, C3 A9 for the first and E4 B8 AD
        // for the second, which windows-1252 could not hold.
        EXPECT_EQ(s.str(), "\xC3\xA9\xE4\xB8\xAD");
    });
    SetProjectCodePage(saved);
}

struct BadStringCase {
    const char* name;
    const char* hex;
    // Where the exception must point: the start of the string record when its length is refused,
    // or the start of the prefix part that is cut off.
    ULONGLONG offset;
};

TEST(ArchiveStrings, LengthBeyondTheStreamFailsBeforeReading)
{
    // The length is compared with the bytes left before any text is read, so a damaged prefix
    // cannot ask for a huge buffer. For 16-bit text it must be doubled first: two units need four
    // bytes and three are there, and 0x7FFFFFFF units come to 4294967294 bytes. In "prefix cut"
    // the FF at 0 is read, and the word starting at 1 lacks a byte.
    const BadStringCase cases[] = {
        {"short 8-bit", "05 61 62", 0},
        {"word length", "FF 2C 01 61 62", 0},
        {"dword length near 4G", "FF FF FF FE FF FF FF 61", 0},
        {"64-bit length", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF 7F", 0},
        {"16-bit odd bytes", "FF FE FF 02 61 00 62", 0},
        {"16-bit huge", "FF FE FF FF FF FF FF FF FF 7F", 0},
        {"prefix cut", "FF 2C", 1},
    };
    for (const auto& c : cases) {
        try {
            LoadFrom(Hex(c.hex), [](CArchive& ar) {
                CString a;
                ar >> a;
            });
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << c.name;
            EXPECT_EQ(e.m_nOffset, c.offset) << c.name << ": " << e.what();
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ArchiveCounts, SixteenBitThenEscape)
{
    // Counts have no marker for 16-bit text, so the word form reaches 0xFFFE, one further than for
    // strings. 0xFFFF is itself the escape and has to be written as FF FF and a DWORD.
    const struct {
        DWORD_PTR count;
        const char* hex;
    } cases[] = {{0, "00 00"}, {1, "01 00"}, {0xFFFE, "FE FF"}, {0xFFFF, "FF FF FF FF 00 00"},
                 {70000, "FF FF 70 11 01 00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ToHex(StoreBytes([&](CArchive& ar) { ar.WriteCount(c.count); })), c.hex) << c.count;
        // Pad so that the count is plausible for the bytes left.
        auto bytes = Hex(c.hex);
        // ReadCount refuses a count larger than the number of bytes left, so one padding byte per
        // counted element is just enough.
        bytes.resize(bytes.size() + size_t(c.count));
        LoadFrom(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchiveCounts, CountBeyondTheStreamFails)
{
    // The first asks for 5 with 4 bytes left, the second for 0x7FFFFFFF with one left. The third
    // goes through both escapes to a 64-bit count with all bits set, which must not wrap around in
    // the comparison.
    for (const char* hex : {"05 00 01 02 03 04", "FF FF FF FF FF 7F 00", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF"}) {
        try {
            LoadFrom(Hex(hex), [](CArchive& ar) { ar.ReadCount(); });
            ADD_FAILURE() << hex;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << hex;
            // The position of the count itself, even when several escape steps were read before
            // the refusal.
            EXPECT_EQ(e.m_nOffset, 0u) << hex;
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ArchiveBuffering, SmallBuffersAndLargeBlocksKeepTheStreamIntact)
{
    // Far larger than the 128-byte buffer used for writing, so a block cannot pass through it in
    // one piece.
    std::vector<BYTE> block(1000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = BYTE(i * 7);
    const auto bytes = StoreBytes(
        [&](CArchive& ar) {
            for (int i = 0; i < 50; ++i) {
                ar << i << CString(std::string(size_t(i * 9), char('A' + i % 26)));
                if (i % 10 == 0)
                    ar.Write(block.data(), UINT(block.size()));
            }
            // 50 ints of 4 bytes; 29 strings up to 28 * 9 = 252 characters with a one-byte prefix
            // and 21 from 261 on with three; 9 * 1225 characters in all; and five blocks, at i =
            // 0, 10, 20, 30 and 40. Together 16317 bytes, counting also what still waits in the
            // buffer.
            EXPECT_EQ(ar.GetPosition(), 50 * 4 + 29 * 1 + 21 * 3 + 9 * 1225 + 5 * 1000u);
        },
        128);
    // The buffer size leaves no trace in the stream, so a reader may use another one than the
    // writer. 129 shifts the refills so that they cut values at other places than 128 does.
    for (int nBuf : {128, 129, 4096}) {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load, nBuf);
        for (int i = 0; i < 50; ++i) {
            int n;
            CString s;
            ar >> n >> s;
            // Stops at the first mismatch, because everything read after it would be out of step.
            ASSERT_EQ(n, i);
            ASSERT_EQ(s.GetLength(), i * 9);
            if (i % 10 == 0) {
                std::vector<BYTE> back(block.size());
                ASSERT_EQ(ar.Read(back.data(), UINT(back.size())), back.size());
                ASSERT_EQ(back, block);
            }
        }
        EXPECT_EQ(ar.GetRemaining(), 0u);
        EXPECT_EQ(ar.GetPosition(), bytes.size());
    }
}

TEST(ArchiveBuffering, ClosingALoadingArchiveLeavesTheFileWhereReadingStopped)
{
    const auto bytes = StoreBytes([](CArchive& ar) { ar << 1 << 2 << 3; });
    CMemFile file(bytes.data(), UINT(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        int n;
        ar >> n;
        // The archive has read ahead into its buffer, so closing must move the file back from
        // there to the first byte not yet handed out.
        ar.Close();
    }
    // One of the three ints was taken, so the file stands at 4 and the next archive goes on with
    // the 2.
    EXPECT_EQ(file.GetPosition(), 4u);
    CArchive ar2(&file, CArchive::load);
    int n;
    ar2 >> n;
    EXPECT_EQ(n, 2);
}

TEST(ArchiveModes, StoringOnLoadingAndLoadingOnStoringAreRefused)
{
    CMemFile file;
    CArchive store(&file, CArchive::store);
    int n = 0;
    try {
        store >> n;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    // Gives up the storing archive without writing anything out, so that a second archive can be
    // opened on the same file.
    store.Abort();
    CArchive load(&file, CArchive::load);
    try {
        load << n;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(ArchiveText, ReadStringTakesLines)
{
    // WriteString writes the bare characters without a length prefix, so the line ends are the
    // only thing that separates the parts.
    const auto bytes = StoreBytes([](CArchive& ar) { ar.WriteString("one\r\ntwo\nthree"); });
    LoadFrom(bytes, [](CArchive& ar) {
        CString s;
        ASSERT_TRUE(ar.ReadString(s));
        EXPECT_EQ(s, "one");
        ASSERT_TRUE(ar.ReadString(s));
        EXPECT_EQ(s, "two");
        ASSERT_TRUE(ar.ReadString(s));
        // The last line has no line end and still counts as a line; only the call after it, with
        // nothing left, returns FALSE.
        EXPECT_EQ(s, "three");
        EXPECT_FALSE(ar.ReadString(s));
    });
}

} // namespace
