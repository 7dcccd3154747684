// The typed value: its archive form, conversions and comparison.
#include "korvane/value/QZ_VALUE.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first byte gets no leading space. The buffer fits its longest content exactly: a space, two
// digits and the closing zero.
std::string ToHex(const std::vector<BYTE>& bytes)
{
    std::string out;
    char buf[4];
    for (BYTE b : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
        out += buf;
    }
    return out;
}

// Takes a copy because SerializeNew serves loading as well and can change its object. Closing the
// archive flushes it, so this must come before Detach.
std::vector<BYTE> Store(QZ_VALUE v)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    v.SerializeNew(ar);
    ar.Close();
    return file.Detach();
}

// Loads over the given value, so a caller can see which of its members a load leaves alone. The
// check for zero remaining bytes catches a reader that takes less than the writer wrote.
QZ_VALUE Load(const std::vector<BYTE>& bytes, QZ_VALUE into = QZ_VALUE())
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    into.SerializeNew(ar);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    return into;
}

struct FormCase {
    const char* name;
    QZ_VALUE value;
    const char* hex;
};

TEST(QZValueArchive, EachTypeHasItsFixedForm)
{
    // A four-byte type code, low byte first, comes before the value. Text then has a length byte
    // (02 61 62 for "ab"), and -2 is stored as FE FF FF FF. These bytes are the file format:
    // changing one would make existing archives unreadable.
    const FormCase cases[] = {
        {"bool", QZ_VALUE(true), "00 00 00 00 01 00 00 00"},
        {"text", QZ_VALUE("ab"), "01 00 00 00 02 61 62"},
        {"int", QZ_VALUE(-2), "02 00 00 00 FE FF FF FF"},
        {"float", QZ_VALUE(1.5f), "03 00 00 00 00 00 C0 3F"},
        {"double", QZ_VALUE(-1.0), "04 00 00 00 00 00 00 00 00 00 F0 BF"},
        {"unsigned", QZ_VALUE::FromDWord(0xFFFFFFFEu), "05 00 00 00 FE FF FF FF"},
        {"date", QZ_VALUE(COleDateTime(1900, 1, 1, 12, 0, 0)), "06 00 00 00 00 00 00 00 00 00 04 40"},
        {"colour", QZ_VALUE::FromColor(RGB(0x11, 0x22, 0x33)), "07 00 00 00 11 22 33 00"},
    };
    for (const auto& c : cases) {
        const auto bytes = Store(c.value);
        EXPECT_EQ(ToHex(bytes), c.hex) << c.name;
        const QZ_VALUE back = Load(bytes);
        EXPECT_EQ(back.GetType(), c.value.GetType()) << c.name;
        EXPECT_TRUE(back == c.value) << c.name;
    }
}

TEST(QZValueArchive, DateIsDaysSince1899)
{
    // 2.5 days after 1899-12-30: 1 January 1900 at noon
    const QZ_VALUE v(COleDateTime(1900, 1, 1, 12, 0, 0));
    EXPECT_DOUBLE_EQ(v.m_dtValue.m_dt, 2.5);
    // The fraction is the time of day: 0.25 of 24 hours is 6 o'clock.
    const QZ_VALUE back = Load(Store(QZ_VALUE::FromDate(45000.25)));
    EXPECT_EQ(back.m_dtValue.GetYear(), 2023);
    EXPECT_EQ(back.m_dtValue.GetHour(), 6);
}

TEST(QZValueArchive, UnknownTypeCodeFailsBothWays)
{
    QZ_VALUE v;
    // SetType accepts a code outside the known range 0 to 7 without complaint; the error comes
    // when the value is stored.
    v.SetType(8);
    try {
        Store(v);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
    }
    const std::vector<BYTE> bytes = {0x09, 0, 0, 0, 1, 0, 0, 0};
    try {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        QZ_VALUE w;
        w.SerializeNew(ar);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        // The offset names the start of the type code, not the place behind it where reading had
        // got to.
        EXPECT_EQ(e.m_nOffset, 0u);
        EXPECT_NE(std::string(e.what()).find("type code 9"), std::string::npos) << e.what();
    }
}

TEST(QZValueArchive, ShortStreamLeavesTheValueAsItWas)
{
    // Code 4 announces a double, which takes eight bytes, but three follow. The type must not be
    // taken over until the value has been read, or v would end up as a double with no valid
    // content.
    const std::vector<BYTE> bytes = {0x04, 0, 0, 0, 1, 2, 3};
    QZ_VALUE v(42);
    try {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        v.SerializeNew(ar);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(v.GetType(), QZ_VALUE::QZ_VT_INT);
    EXPECT_EQ(v.m_nValue, 42);
}

TEST(QZValueArchive, OtherMembersSurviveALoad)
{
    QZ_VALUE into(7);
    into.m_strValue = "kept";
    const QZ_VALUE back = Load(Store(QZ_VALUE(2.0)), into);
    EXPECT_EQ(back.GetType(), QZ_VALUE::QZ_VT_DOUBLE);
    EXPECT_EQ(back.m_dValue, 2.0);
    // Loading sets the type and the member belonging to it. The int and the text from before stay,
    // though they are no longer the current value.
    EXPECT_EQ(back.m_nValue, 7);
    EXPECT_EQ(back.m_strValue, "kept");
}

// ---------------------------------------------------------------------------------------------

TEST(QZValue, FreshValueIsAFalseBool)
{
    const QZ_VALUE v;
    EXPECT_EQ(v.GetType(), 0);
    EXPECT_EQ(v.m_bValue, FALSE);
    EXPECT_TRUE(v.m_strValue.IsEmpty());
    EXPECT_EQ(v.m_nValue, 0);
    EXPECT_EQ(v.m_dValue, 0.0);
    EXPECT_EQ(v.ToDouble(), 0.0);
}

struct ConvCase {
    const char* name;
    QZ_VALUE value;
    double number;
    const char* text;
};

TEST(QZValue, ConversionsFollowTheTypeCode)
{
    QZ_VALUE unknown(5);
    // The int member still holds 5, but the conversions go by the type code, and an unknown one
    // gives 0 and an empty text.
    unknown.SetType(12);
    QZ_VALUE boolTwo = QZ_VALUE::FromBool(2);
    // Number and text can disagree. A bool stored as 2 counts as 1 but prints as 2, and the
    // unsigned 0xFFFFFFFF counts as 4294967295 but prints as -1, being formatted as signed. Red is
    // the low byte of a colour, so RGB(255, 0, 0) is 255.
    const ConvCase cases[] = {
        {"bool", QZ_VALUE(true), 1.0, "1"},
        {"bool stored as 2", boolTwo, 1.0, "2"},
        {"text", QZ_VALUE(" 12.5abc"), 12.5, " 12.5abc"},
        {"text not a number", QZ_VALUE("abc"), 0.0, "abc"},
        {"int", QZ_VALUE(-7), -7.0, "-7"},
        {"float", QZ_VALUE(0.25f), 0.25, "0.250000"},
        {"double", QZ_VALUE(3.0), 3.0, "3.000000"},
        {"unsigned", QZ_VALUE::FromDWord(0xFFFFFFFFu), 4294967295.0, "-1"},
        {"colour", QZ_VALUE::FromColor(RGB(255, 0, 0)), 255.0, "255"},
        {"unknown code", unknown, 0.0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToDouble(), c.number) << c.name;
        EXPECT_EQ(c.value.ToText(), c.text) << c.name;
    }
    EXPECT_EQ(QZ_VALUE::FromDate(2.5).ToDouble(), 2.5);
}

TEST(QZValue, EqualityComparesTheCurrentMemberOnly)
{
    QZ_VALUE a(5), b(5);
    // Changes a member that is not the current one, which must not affect the comparison.
    b.m_strValue = "different, but not the int member";
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(QZ_VALUE(5) == QZ_VALUE(5.0)) << "different codes";
    EXPECT_FALSE(QZ_VALUE("a") == QZ_VALUE("b"));
    QZ_VALUE c = a;
    c.SetInt(6);
    EXPECT_TRUE(a != c);
    // Switches the code without converting: the 6 stays in the int member and the text member is
    // not filled from it.
    c.SetType(QZ_VALUE::QZ_VT_STRING);
    EXPECT_EQ(c.m_nValue, 6) << "SetType keeps the members";
}

} // namespace
