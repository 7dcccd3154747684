// The records of variables, users, hot keys, conditions, recipes and script-file entries,
// read at every record version from hand-built bytes.
#include "ProjectBuilder.h"

#include "app/ScriptFileObj.h"
#include "app/YjgFileObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

namespace {

template <class T>
void ReadRecord(T& object, const std::vector<uint8_t>& bytes, size_t* leftOver = nullptr)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    if (leftOver)
        *leftOver = size_t(ar.GetRemaining());
    ar.Close();
}

template <class T>
std::vector<uint8_t> WriteRecord(T& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CParamObj

TEST(ParamObj, NewVariableDefaults)
{
    CParamObj p;
    EXPECT_EQ(p.m_dMax, 100.0);
    EXPECT_EQ(p.m_dHighValue, 100.0);
    EXPECT_EQ(p.m_dHighHighValue, 150.0);
    EXPECT_EQ(p.m_nEachCycle, 1);
    EXPECT_EQ(p.m_varType, 100);
    EXPECT_EQ(p.m_nSafetyZone, -1);
    EXPECT_EQ(p.Port, 502u);
    EXPECT_EQ(p.ExpTag, 1);
    EXPECT_EQ(p.m_strConnnectDB, "localhost");
    EXPECT_EQ(p.m_fScale, 1.0f);
    EXPECT_EQ(p.m_nUniqueID, 0);
    EXPECT_EQ(p.dCurValue, 0.0);
    EXPECT_EQ(p.m_dInit, 0.0);
    EXPECT_TRUE(p.strName.IsEmpty());
    EXPECT_EQ(p.m_pBlockData, nullptr);
}

class ParamRecordVersion : public ::testing::TestWithParam<int> {};

TEST_P(ParamRecordVersion, FieldsFollowTheRecordVersion)
{
    const int v = GetParam();
    auto has = [v](int from) { return v >= from; };
    ArchiveBuilder b;
    fixture::ParamRecord(b, v, "Temp", 1234);
    CParamObj p;
    size_t left = 99;
    ReadRecord(p, b.bytes, &left);
    EXPECT_EQ(left, 0u);

    EXPECT_EQ(p.strName, "Temp");
    EXPECT_EQ(p.m_value.GetType(), 4);
    EXPECT_EQ(p.GetValueAsDouble(), 12.5);
    EXPECT_EQ(p.strDesc, "desc Temp");
    EXPECT_EQ(p.strOther, "alarm Temp");
    EXPECT_EQ(p.m_varType, 101);
    EXPECT_EQ(p.m_dLowValue, -5.0);
    EXPECT_EQ(p.m_dHighValue, 95.0);
    EXPECT_EQ(p.m_bWarning, has(4) ? 1 : 0);
    EXPECT_EQ(p.m_dLowLowValue, has(4) ? -10.0 : 0.0);
    EXPECT_EQ(p.m_dHighHighValue, has(4) ? 200.0 : 150.0);
    EXPECT_EQ(p.m_bWarningHigh, 0);
    EXPECT_EQ(p.m_bWarningHighHigh, has(4) ? 1 : 0);
    EXPECT_EQ(p.m_nUniqueID, has(5) ? 1234 : 0);
    EXPECT_EQ(p.m_bSaveData, has(6) ? 1 : 0);
    EXPECT_EQ(p.m_dInit, has(6) ? 7.25 : 0.0);
    EXPECT_EQ(p.dCurValue, has(6) ? 7.25 : 0.0);
    EXPECT_EQ(p.m_dMin, has(6) ? -50.0 : 0.0);
    EXPECT_EQ(p.m_dMax, has(6) ? 500.0 : 100.0);
    EXPECT_EQ(p.m_bCycle, has(7) ? 1 : 0);
    EXPECT_EQ(p.m_nEachCycle, has(7) ? 3 : 1);
    EXPECT_EQ(p.m_strConnnectDB, has(8) ? "db1" : "localhost");
    EXPECT_EQ(p.m_VarAddr, has(8) ? "addr1" : "");
    EXPECT_EQ(p.m_nSafetyZone, has(9) ? 4 : -1);
    EXPECT_EQ(p.nCurZone, has(10) ? 6 : 0);
    EXPECT_EQ(p.m_strOpcText1, has(11) ? "opc1" : "");
    EXPECT_EQ(p.m_strOpcItem, has(11) ? "item1" : "");
    EXPECT_EQ(p.m_strOpcText2, has(11) ? "opc2" : "");
    EXPECT_EQ(p.m_strOpcSyncItem, has(11) ? "sync1" : "");
    EXPECT_EQ(p.m_strOpcNode, has(11) ? "node1" : "");
    EXPECT_EQ(p.m_hOpcClient, has(11) ? 0xCAFEF00Du : 0u);
    EXPECT_EQ(p.m_dwOpcUpdateRate, has(11) ? 250u : 0u);
    EXPECT_EQ(p.m_bOpc, has(11) ? 1 : 0);
    EXPECT_EQ(p.m_clsidOpcServer.Data1, has(11) ? 0x01020304u : 0u);
    EXPECT_EQ(p.m_clsidOpcServer.Data3, has(11) ? 0x0708 : 0);
    EXPECT_EQ(p.m_clsidOpcServer.Data4[7], has(11) ? 0x17 : 0);
    EXPECT_EQ(p.nAlarmGroup, has(12) ? 9 : 0);
    EXPECT_EQ(p.DevName, has(13) ? "DB1[4]" : "");
    EXPECT_EQ(p.DataType, has(13) ? "2bit_int" : "");
    EXPECT_EQ(p.RegAddr, has(13) ? 40001 : 0);
    EXPECT_EQ(p.VarType, has(13) ? 3 : 0);
    EXPECT_EQ(p.DevAddr, has(13) ? 17 : 0);
    EXPECT_EQ(p.RTU, has(14) ? 1 : 0);
    EXPECT_EQ(p.TCP, has(15) ? 1 : 0);
    EXPECT_EQ(p.Ip, has(15) ? "127.0.0.1" : "");
    EXPECT_EQ(p.Port, has(15) ? 1502u : 502u);
    EXPECT_EQ(p.Crc, has(15) ? 1 : 0);
    EXPECT_EQ(p.TimeOut, has(15) ? "300" : "");
    EXPECT_EQ(p.LinkToDB, has(16) ? 1 : 0);
    EXPECT_EQ(p.ExpTag, has(17) ? 0 : 1);
    EXPECT_EQ(p.RecordEvent, has(18) ? 1 : 0);
    EXPECT_EQ(p.AsScriptObj, has(19) ? 1 : 0);
}

// 20: a newer record version reads as 19.
INSTANTIATE_TEST_SUITE_P(Versions1To20, ParamRecordVersion, ::testing::Range(1, 21));

TEST(ParamObj, WriteThenReadKeepsEveryStoredField)
{
    ArchiveBuilder b;
    fixture::ParamRecord(b, 19, "Flow", 77);
    CParamObj p;
    ReadRecord(p, b.bytes);
    // The writer emits exactly the version-19 record.
    EXPECT_EQ(WriteRecord(p), b.bytes);
    p.dCurValue = 99.0;  // not stored: reading gives m_dInit again
    CParamObj back;
    ReadRecord(back, WriteRecord(p));
    EXPECT_EQ(back.dCurValue, back.m_dInit);
    EXPECT_EQ(back.m_hOpcClient, 0xCAFEF00Du);
}

TEST(ParamObj, CloneCopiesTheSettingsButNotTheIdentity)
{
    ArchiveBuilder b;
    fixture::ParamRecord(b, 19, "Flow", 77);
    CParamObj p;
    ReadRecord(p, b.bytes);
    BYTE block[4] = {1, 2, 3, 4};
    p.m_pBlockData = block;
    p.m_bBlockResolved = 1;
    p.dPrevValue = 5.0;
    p.m_dWriteValue = 6.0;
    p.m_byRawData[0] = 9;
    std::unique_ptr<CParamObj> c(p.Clone());
    EXPECT_EQ(c->m_nUniqueID, 0);
    EXPECT_EQ(c->m_pBlockData, nullptr);
    EXPECT_EQ(c->m_bBlockResolved, 0);
    EXPECT_EQ(c->dPrevValue, 0.0);
    EXPECT_EQ(c->m_dWriteValue, 0.0);
    EXPECT_EQ(c->m_byRawData[0], 0);
    EXPECT_EQ(c->DevAddr, 17);
    EXPECT_EQ(c->m_clsidOpcServer.Data4[0], 0x10);
    EXPECT_EQ(c->m_value.GetType(), 4);
    // Everything stored is equal once the id is put back.
    c->m_nUniqueID = 77;
    EXPECT_EQ(WriteRecord(*c), b.bytes);
}

TEST(ParamObj, NumberSeenByExpressions)
{
    struct Case {
        QZ_VALUE value;
        double expected;
    };
    QZ_VALUE t;
    Case cases[] = {
        {QZ_VALUE(true), 1.0},
        {QZ_VALUE(false), 0.0},
        {QZ_VALUE(CString("2.5abc")), 2.5},
        {QZ_VALUE(-7), -7.0},
        {QZ_VALUE(1.5f), 1.5},
        {QZ_VALUE(3.25), 3.25},
        {QZ_VALUE(DWORD(9)), 0.0},  // unsigned: not a number for expressions
    };
    for (const Case& c : cases)
        EXPECT_EQ(CParamObj::ValueToDouble(c.value), c.expected) << c.value.GetType();
}

// ---------------------------------------------------------------------------------------------
// CUserObj

class UserRecordVersion : public ::testing::TestWithParam<int> {};

TEST_P(UserRecordVersion, FieldsFollowTheRecordVersion)
{
    const int v = GetParam();
    ArchiveBuilder b;
    fixture::UserRecord(b, v, "op");
    CUserObj u;
    size_t left = 99;
    ReadRecord(u, b.bytes, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(u.m_strName, "op");
    EXPECT_EQ(u.m_strTrueName, "True op");
    EXPECT_EQ(u.m_strPassword, "secret-op");
    EXPECT_EQ(u.m_strDescription, "about op");
    EXPECT_EQ(u.m_nType, 2);
    EXPECT_EQ(u.m_bCanLogin, 0);
    EXPECT_EQ(u.m_arrAreas, v >= 2 ? (std::vector<int>{3, 7, 12}) : std::vector<int>{});
    EXPECT_EQ(u.m_bLimitPages, v >= 3 ? 1 : 0);
    EXPECT_EQ(u.m_strPages, v >= 3 ? "main.yjg&trend.yjg" : "");
    EXPECT_EQ(u.m_nMaxLoginTries, v >= 3 ? 3 : 5);
    EXPECT_EQ(u.m_nUserValue, v >= 3 ? 4242 : 108000);
}

INSTANTIATE_TEST_SUITE_P(Versions1To3, UserRecordVersion, ::testing::Range(1, 4));

TEST(UserObj, WriterEmitsTheVersion3Record)
{
    ArchiveBuilder b;
    fixture::UserRecord(b, 3, "op");
    CUserObj u;
    ReadRecord(u, b.bytes);
    EXPECT_EQ(WriteRecord(u), b.bytes);
}

TEST(UserObj, AreaTexts)
{
    struct Case {
        const char* text;
        std::vector<int> areas;
        const char* written;
    };
    const Case cases[] = {
        {"3,7,12", {3, 7, 12}, "3,7,12"},
        {"3,,7,", {3, 7}, "3,7"},
        {"x", {0}, "0"},
        {"", {}, ""},
        {"-2,5z", {-2, 5}, "-2,5"},
    };
    for (const Case& c : cases) {
        CUserObj u;
        u.SetAreaText(c.text);
        EXPECT_EQ(u.m_arrAreas, c.areas) << c.text;
        EXPECT_EQ(u.GetAreaText(), c.written) << c.text;
    }
    CUserObj none;
    EXPECT_FALSE(none.HasArea(0));
    CUserObj junk;
    junk.SetAreaText("a");
    EXPECT_TRUE(junk.HasArea(0));
}

TEST(UserObj, PageRights)
{
    CUserObj u;
    u.m_strPages = "main.yjg&trend.yjg";
    EXPECT_TRUE(u.CanOpenPage("other.yjg"));  // no restriction
    u.m_bLimitPages = 1;
    EXPECT_TRUE(u.CanOpenPage("trend.yjg"));
    EXPECT_TRUE(u.CanOpenPage("main.yjg"));
    EXPECT_FALSE(u.CanOpenPage("other.yjg"));
    EXPECT_FALSE(u.CanOpenPage("main"));
    u.m_strPages.Empty();
    EXPECT_FALSE(u.CanOpenPage("main.yjg"));
    EXPECT_FALSE(u.CanOpenPage(""));
}

// ---------------------------------------------------------------------------------------------
// CKeyObj, CConditionObj, CRecipeObj, CScriptFileObj

class KeyRecordVersion : public ::testing::TestWithParam<int> {};

TEST_P(KeyRecordVersion, FieldsFollowTheRecordVersion)
{
    const int v = GetParam();
    ArchiveBuilder b;
    fixture::KeyRecord(b, v);
    CKeyObj k;
    size_t left = 99;
    ReadRecord(k, b.bytes, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(k.AltKey, 1);
    EXPECT_EQ(k.ShiftKey, 0);
    EXPECT_EQ(k.CtrlKey, 1);
    EXPECT_EQ(k.KeyPressed, 4);
    EXPECT_EQ(k.KeyScript, v >= 5 ? "trend.yjg" : "");
    EXPECT_EQ(k.KeyEventType, v >= 6 ? 3 : 1);
    EXPECT_EQ(k.KeyExpression, v >= 7 ? "a=1;" : "");
}

INSTANTIATE_TEST_SUITE_P(Versions1To7, KeyRecordVersion, ::testing::Range(1, 8));

TEST(KeyObj, NewKeyAndWriter)
{
    CKeyObj k;
    EXPECT_EQ(k.KeyPressed, 100);
    EXPECT_EQ(k.KeyEventType, 1);
    ArchiveBuilder b;
    fixture::KeyRecord(b, 7);
    ReadRecord(k, b.bytes);
    EXPECT_EQ(WriteRecord(k), b.bytes);
}

TEST(ConditionObj, RecordAndCopies)
{
    ArchiveBuilder b;
    fixture::ConditionRecord(b);
    CConditionObj c;
    c.ConditionSaveType = 5;
    ReadRecord(c, b.bytes);
    EXPECT_EQ(c.ConditionExpressionValue, "x>1");
    EXPECT_EQ(c.ConditionType, 1);
    EXPECT_EQ(c.KeyScript, "run()");
    EXPECT_EQ(c.ConditionDescription, "y=2;");
    EXPECT_EQ(c.ConditionSaveType, 5);  // not in the record
    EXPECT_EQ(CConditionObj().ConditionSaveType, -1);
    EXPECT_EQ(WriteRecord(c), b.bytes);
    std::unique_ptr<CConditionObj> copy(c.Clone());
    EXPECT_EQ(copy->ConditionSaveType, 5);
    EXPECT_EQ(copy->KeyScript, "run()");
}

TEST(RecipeObj, StatementsComeBeforeTheName)
{
    ArchiveBuilder b;
    fixture::RecipeRecord(b, "batch");
    CRecipeObj r;
    ReadRecord(r, b.bytes);
    EXPECT_EQ(r.RecipeExpressionValue, "a=batch;");
    EXPECT_EQ(r.RecipeName, "batch");
    EXPECT_EQ(r.RecipeDescription, "recipe batch");
    EXPECT_EQ(WriteRecord(r), b.bytes);
    std::unique_ptr<CRecipeObj> copy(r.Clone());
    EXPECT_EQ(copy->RecipeName, "batch");
}

TEST(ScriptFileObj, RecordOfANewEntryIs22Bytes)
{
    CScriptFileObj s;
    const auto bytes = WriteRecord(s);
    ArchiveBuilder b;
    b.text("").u32(1001).i32(0).i32(0).i32(500).i32(400).text("");
    EXPECT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes, b.bytes);
    CScriptFileObj back;
    back.nFileType = 0;
    ArchiveBuilder c;
    c.text("run.scp").u32(7).i32(1).i32(2).i32(3).i32(4).text("Run");
    ReadRecord(back, c.bytes);
    EXPECT_EQ(back.strFileName, "run.scp");
    EXPECT_EQ(back.nFileType, 7u);
    EXPECT_EQ(back.rcWndPos.bottom, 4);
    EXPECT_EQ(back.strCaption, "Run");
}

TEST(Records, TruncatedRecordsRaiseArchiveErrors)
{
    ArchiveBuilder b;
    fixture::ParamRecord(b, 19, "Flow", 77);
    for (size_t n = 0; n < b.bytes.size(); ++n) {
        std::vector<uint8_t> cut(b.bytes.begin(), b.bytes.begin() + long(n));
        CParamObj p;
        EXPECT_THROW(ReadRecord(p, cut), CArchiveException) << n;
    }
}
