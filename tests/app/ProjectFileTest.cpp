// Project files of every version, read from hand-built streams; saving, safe save and the
// failure paths of the reader.
#include "ProjectBuilder.h"

#include "app/WorkSpaceObj.h"
#include "devices/core/CHMIChannelManager.h"
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("qm_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Where two byte streams part, for failure messages.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return "equal";
    char text[96];
    std::snprintf(text, sizeof text, "sizes %zu/%zu, first difference at %zu: %02x/%02x", a.size(), b.size(), i,
                  i < a.size() ? a[i] : 0, i < b.size() ? b[i] : 0);
    return text;
}

BOOL Load(CWorkSpaceObj& ws, const std::vector<uint8_t>& bytes, const char* name = "test.qpj")
{
    return ws.OpenFromMemory(bytes.data(), bytes.size(), name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Every version from 1 to 31: each field comes from the file only from its version on.

class ProjectVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(ProjectVersionTest, FieldsFollowTheirVersion)
{
    const int v = GetParam();
    auto has = [v](int from) { return v >= from; };
    CWorkSpaceObj ws;
    QZGlobalStreamValue() = -1;
    ASSERT_TRUE(Load(ws, fixture::Project(v))) << ws.GetLastFileError().GetString();

    EXPECT_EQ(ws.GetLoadedVersion(), v);
    // version 1
    EXPECT_EQ(ws.strPassword, "pw-file");
    EXPECT_EQ(ws.strProjectName, "Plant.qpj");
    EXPECT_EQ(ws.strMainApp, "a.yjg&b.yjg");
    EXPECT_EQ(ws.m_bWithShadow, 1);
    EXPECT_EQ(ws.m_strName, "name");
    EXPECT_EQ(ws.m_strDemo, "demo");
    EXPECT_EQ(ws.m_strCopy, "copy");
    EXPECT_EQ(ws.crAppBackColor, 0x112233u);
    EXPECT_EQ(ws.crPageBk, 0x445566u);
    EXPECT_EQ(ws.m_strAuthor, "au");
    EXPECT_EQ(ws.m_strDepartment, "de");
    EXPECT_EQ(ws.m_strEMail, "em");
    EXPECT_EQ(ws.m_strURL, "ur");
    EXPECT_EQ(ws.m_strCompany, "co");
    EXPECT_EQ(ws.m_strCopyright, "cr");
    ASSERT_EQ(ws.m_lstOpenFiles.size(), 2u);
    EXPECT_EQ(ws.m_lstOpenFiles[1], "y.yjg");
    EXPECT_EQ(ws.m_nDefScreenWidth, 1024);
    EXPECT_EQ(ws.m_nDefScreenHeight, 768);
    EXPECT_EQ(ws.m_bRulerVisible, 0);
    // version 2 (window), else the reset values
    EXPECT_EQ(ws.m_bCloseButton, has(2) ? 1 : 0);
    EXPECT_EQ(ws.m_bHelpButton, has(2) ? 1 : 0);
    EXPECT_EQ(ws.m_bHasIcon, has(2) ? 0 : 1);
    EXPECT_EQ(ws.m_bTitleBar, has(2) ? 1 : 0);
    EXPECT_EQ(ws.m_b3DBorder, has(2) ? 0 : 1);
    EXPECT_EQ(ws.m_nWindowWidth, has(2) ? 1280 : 800);
    EXPECT_EQ(ws.m_nWindowHeight, has(2) ? 1024 : 500);
    EXPECT_EQ(ws.m_bWithFullScreen, has(3) ? 1 : 0);
    EXPECT_EQ(ws.m_bAlwaysOnTop, has(4) ? 1 : 0);
    EXPECT_EQ(ws.m_bWithBasic, has(5) ? 0 : 1);
    EXPECT_EQ(ws.m_bWithMenu, has(6) ? 0 : 1);
    // lists
    ASSERT_EQ(ws.m_objects.size(), 2u);
    EXPECT_EQ(ws.m_objects[0]->strName, "Tag0");
    EXPECT_EQ(ws.m_objects[1]->m_nUniqueID, 2001);
    EXPECT_EQ(ws.FindParam("TAG1"), ws.m_objects[1]);
    EXPECT_EQ(ws.m_Keys.size(), has(7) ? 1u : 0u);
    EXPECT_EQ(ws.m_Conditions.size(), has(10) ? 1u : 0u);
    EXPECT_EQ(ws.m_Users.size(), has(19) ? 2u : 0u);
    EXPECT_EQ(ws.m_Recipes.size(), has(30) ? 2u : 0u);
    if (has(19)) {
        EXPECT_EQ(ws.m_Users[1]->m_strName, "bob");
        EXPECT_EQ(ws.FindUser(" ALICE ")->m_strPassword, "secret-alice");
    }
    if (has(30))
        EXPECT_EQ(ws.FindRecipe("r2")->RecipeExpressionValue, "a=r2;");
    // scripts and timers
    EXPECT_EQ(ws.m_startUpScript, has(8) ? "su" : "");
    EXPECT_EQ(ws.m_timerScript, has(8) ? "ts" : "");
    EXPECT_EQ(ws.m_nTimer, has(8) ? 250 : 1000);
    EXPECT_EQ(ws.m_exitScript, has(8) ? "ex" : "");
    EXPECT_EQ(ws.m_bCenterWindow, has(9) ? 1 : 0);
    EXPECT_EQ(ws.m_nWindowLeft, has(9) ? 10 : 0);
    EXPECT_EQ(ws.m_nWindowTop, has(9) ? 20 : 0);
    EXPECT_EQ(ws.m_nLoop, has(11) ? 77 : 50);
    EXPECT_EQ(ws.m_nTimerRefresh, has(12) ? 300 : 1000);
    EXPECT_EQ(ws.m_bWarnBar, has(13) ? 0 : 1);
    EXPECT_EQ(ws.strExpOpen, has(14) ? "eo" : "");
    EXPECT_EQ(ws.strExpTimer1, has(14) ? "et" : "");
    EXPECT_EQ(ws.strExpClose, has(14) ? "ec" : "");
    EXPECT_EQ(ws.m_nBlink, has(15) ? 333 : 500);
    EXPECT_EQ(ws.m_bSaveAlarm, has(16) ? 0 : 1);
    EXPECT_EQ(ws.m_bSaveData, has(16) ? 0 : 1);
    EXPECT_EQ(ws.m_nBlinkSlow, has(17) ? 1111 : 1000);
    EXPECT_EQ(ws.m_nBlinkQuick, has(17) ? 222 : 200);
    EXPECT_EQ(ws.m_bReuseOpenScreen, has(18) ? 0 : 1);
    EXPECT_EQ(ws.m_nHistoryPeriod, has(20) ? 5 : 1);
    EXPECT_EQ(ws.WithScrollBar, has(21) ? 1 : 0);
    if (has(22)) {
        ASSERT_EQ(ws.ZoneNames.size(), 3u);
        EXPECT_EQ(ws.ZoneNames[2], "East");
    } else {
        ASSERT_EQ(ws.ZoneNames.size(), 31u);
        EXPECT_EQ(ws.ZoneNames[30], "Zone");
    }
    EXPECT_EQ(QZGlobalStreamValue(), has(23) ? 42 : -1);
    EXPECT_EQ(ws.m_LocalModbus.BaudRate, has(24) ? 19200u : CHMILocalModbus().BaudRate);
    EXPECT_EQ(ws.m_LocalModbus.ComPort, has(24) ? 3 : CHMILocalModbus().ComPort);
    EXPECT_EQ(ws.m_nModbusDataOrder, has(25) ? 3 : 0);
    EXPECT_EQ(ws.m_strHostAddress, has(26) ? "plc-host" : "127.0.0.1");
    EXPECT_EQ(ws.m_nHostValue, has(26) ? 4321 : 2006);
    // Outside the reset: a fresh workspace's values stay until a file carries them.
    EXPECT_EQ(ws.m_nDesignScreenWidth, has(28) ? 1920 : 1600);
    EXPECT_EQ(ws.m_nDesignScreenHeight, has(28) ? 1080 : 900);
    EXPECT_EQ(ws.m_bWithPort, has(29) ? 1 : 0);
    EXPECT_EQ(ws.m_bLoginAtStart, has(31) ? 0 : 1);
    EXPECT_EQ(ws.IsModified(), FALSE);
}

INSTANTIATE_TEST_SUITE_P(AllVersions, ProjectVersionTest, ::testing::Range(1, 32));

TEST(ProjectFile, Version27KeepsTheLaterFieldsOfTheProjectLoadedBefore)
{
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, fixture::Project(31)));
    ws.m_nDesignScreenWidth = 1366;
    ws.m_bLoginAtStart = 1;
    ASSERT_TRUE(Load(ws, fixture::Project(27)));
    EXPECT_EQ(ws.m_nDesignScreenWidth, 1366);
    EXPECT_EQ(ws.m_nDesignScreenHeight, 1080);
    EXPECT_EQ(ws.m_bWithPort, 1);
    EXPECT_EQ(ws.m_bLoginAtStart, 1);
    EXPECT_TRUE(ws.m_Recipes.empty());
}

TEST(ProjectFile, NewerVersionsReadAsVersion31)
{
    // A later designer's file: the version-31 layout and fields of its own behind it.
    auto bytes = fixture::Project(31);
    bytes[0] = 33;
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, bytes)) << ws.GetLastFileError().GetString();
    EXPECT_EQ(ws.GetLoadedVersion(), 33);
    EXPECT_EQ(ws.m_Recipes.size(), 2u);
    EXPECT_EQ(ws.m_bLoginAtStart, 0);
}

TEST(ProjectFile, ZoneCountZeroGivesTheDefaultNames)
{
    fixture::Options o;
    o.zones.clear();
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, fixture::Project(o)));
    EXPECT_EQ(ws.ZoneNames, std::vector<CString>(31, CString("Zone")));
}

TEST(ProjectFile, VariablesStoredWithIdZeroGetIdsFrom1000)
{
    fixture::Options o;
    o.paramVersion = 4;  // before the id field
    o.params = 3;
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, fixture::Project(o)));
    ASSERT_EQ(ws.m_objects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ws.m_objects[size_t(i)]->m_nUniqueID, 1000 + i);
        EXPECT_EQ(ws.m_mapIdToParam.at(1000 + i), ws.m_objects[size_t(i)]);
    }
}

TEST(ProjectFile, ReloadDoesNotDoubleTheOpenFiles)
{
    CWorkSpaceObj ws;
    const auto bytes = fixture::Project(31);
    ASSERT_TRUE(Load(ws, bytes));
    ASSERT_TRUE(Load(ws, bytes));
    EXPECT_EQ(ws.m_lstOpenFiles, (std::vector<CString>{"x.yjg", "y.yjg"}));
}

TEST(ProjectFile, LongTextUsesTheThreeByteLengthForm)
{
    CWorkSpaceObj ws;
    ws.m_strName = CString(std::string(300, 'n'));
    const auto bytes = ws.SaveToMemory();
    // version, password, project name, main app, shadow, then m_strName
    const CString pw = ws.strPassword;
    size_t at = 4 + 1 + size_t(pw.GetLength()) + 1 + size_t(ws.strProjectName.GetLength()) + 1 +
                size_t(ws.strMainApp.GetLength()) + 4;
    ASSERT_GT(bytes.size(), at + 3 + 300);
    EXPECT_EQ(bytes[at], 0xFF);
    EXPECT_EQ(bytes[at + 1], 300 & 0xFF);
    EXPECT_EQ(bytes[at + 2], 300 >> 8);
    EXPECT_EQ(bytes[at + 3], 'n');
}

TEST(ProjectFile, SixteenBitTextsAreReadIntoTheCodePage)
{
    ArchiveBuilder b;
    fixture::Options o;
    fixture::Project(o, &b);
    // Replace the stored password (right after the version) by its 16-bit form.
    ArchiveBuilder wide;
    wide.i32(31).text16("pw-file");
    std::vector<uint8_t> bytes = wide.bytes;
    bytes.insert(bytes.end(), b.bytes.begin() + 4 + 1 + 7, b.bytes.end());
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, bytes)) << ws.GetLastFileError().GetString();
    EXPECT_EQ(ws.strPassword, "pw-file");
    EXPECT_EQ(ws.strProjectName, "Plant.qpj");
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST(ProjectFile, SaveOfALoadedFileGivesTheHandBuiltBytes)
{
    const auto bytes = fixture::Project(31);
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, bytes));
    EXPECT_EQ(FirstDifference(ws.SaveToMemory(), bytes), "equal");
}

TEST(ProjectFile, LoadSaveLoadSaveIsByteIdentical)
{
    for (int v : {1, 7, 19, 27, 31}) {
        CWorkSpaceObj first;
        ASSERT_TRUE(Load(first, fixture::Project(v)));
        const auto saved = first.SaveToMemory();
        CWorkSpaceObj second;
        ASSERT_TRUE(Load(second, saved)) << second.GetLastFileError().GetString();
        EXPECT_EQ(FirstDifference(second.SaveToMemory(), saved), "equal") << "version " << v;
    }
}

TEST(ProjectFile, TextsKeepTheirBytesWhateverTheCodePage)
{
    // Bytes that are not text in UTF-8 nor in most code pages must come back unchanged.
    std::string odd;
    for (int c = 0x80; c <= 0xFF; ++c)
        odd.push_back(char(c));
    odd += std::string("\0\x01", 2);
    const CString before = GetProjectCodePage();
    for (const char* page : {"windows-1252", "UTF-8", "GBK", "Shift_JIS"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(SetProjectCodePage(page));
        CWorkSpaceObj ws;
        ws.m_strName = CString(odd);
        auto* p = new CParamObj;
        p->strName = CString("T\xE4g\x81");
        p->strDesc = CString(odd);
        p->m_value = QZ_VALUE(CString(odd));
        ws.AddParam(p);
        auto* u = new CUserObj;
        u->m_strName = CString("\xC4\xD6");
        u->m_strPassword = CString("\x82\xA0");
        ws.AddUser(u);
        CWorkSpaceObj back;
        const auto saved = ws.SaveToMemory();
        ASSERT_TRUE(Load(back, saved));
        EXPECT_EQ(back.m_strName.str(), odd);
        EXPECT_EQ(back.m_objects[0]->strName.str(), "T\xE4g\x81");
        EXPECT_EQ(back.m_objects[0]->strDesc.str(), odd);
        EXPECT_EQ(back.m_objects[0]->m_value.m_strValue.str(), odd);
        EXPECT_EQ(back.m_Users[0]->m_strName.str(), "\xC4\xD6");
        EXPECT_EQ(back.m_Users[0]->m_strPassword.str(), "\x82\xA0");
        // Loading puts the default zone names in, so the second generation is the fixed point.
        const auto second = back.SaveToMemory();
        CWorkSpaceObj third;
        ASSERT_TRUE(Load(third, second));
        EXPECT_EQ(FirstDifference(third.SaveToMemory(), second), "equal");
    }
    SetProjectCodePage(before.GetString());
}

TEST(ProjectFile, SaveWritesTheFileAndLoadReadsItBack)
{
    const fs::path dir = TempDir("save");
    const fs::path path = dir / "Plant.qpj";
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, fixture::Project(31)));
    ASSERT_TRUE(ws.SaveDocument(CString(path.string())));
    EXPECT_EQ(ReadBytes(path), fixture::Project(31));
    // The tag table is beside it, one row per variable and an empty line; no temporary file
    // is left.
    const auto csv = ReadBytes(dir / "Planttag.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_TRUE(e.path() == path || e.path().filename() == "Planttag.csv") << e.path();
    CWorkSpaceObj back;
    ASSERT_TRUE(back.OpenDocument(CString(path.string())));
    EXPECT_EQ(back.m_objects.size(), 2u);
    fs::remove_all(dir);
}

TEST(ProjectFile, FailedSaveLeavesTheOldFileWhole)
{
    const fs::path dir = TempDir("failsave");
    const fs::path path = dir / "Plant.qpj";
    const auto old = fixture::Project(1);
    WriteBytes(path, old);
    const fs::path csv = dir / "New Protag.csv";
    const std::vector<uint8_t> oldCsv{'o', 'l', 'd', '\r', '\n'};
    WriteBytes(csv, oldCsv);

    CWorkSpaceObj ws;
    for (int i = 0; i < 2000; ++i) {
        auto* p = new CParamObj;
        p->strName.Format("Var%d", i);
        ws.AddParam(p);
    }
    // A file-size limit below the new file's size makes the write fail part-way.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const BOOL ok = ws.SaveDocument(CString(path.string()));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(ws.GetLastFileError().Find("Plant"), -1) << ws.GetLastFileError().GetString();
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(ReadBytes(csv), oldCsv);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2u);
    fs::remove_all(dir);
}

TEST(ProjectFile, SaveIntoAMissingFolderFails)
{
    CWorkSpaceObj ws;
    EXPECT_FALSE(ws.SaveDocument("/nonexistent-qm-folder/x.qpj"));
    EXPECT_NE(ws.GetLastFileError().Find("/nonexistent-qm-folder/x.qpj"), -1);
}

// ---------------------------------------------------------------------------------------------
// Bad files: the load fails naming the file, the offset and what was expected, and the
// project loaded before stays as it was.

namespace {

struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expectInError;  // a piece of the message
};

std::vector<uint8_t> WithVariableRecord(const std::function<void(ArchiveBuilder&)>& body)
{
    ArchiveBuilder b;
    b.i32(1).text("").text("").text("").i32(0).text("").text("").text("").u32(0).u32(0);
    for (int i = 0; i < 6; ++i)
        b.text("");
    b.count(0).i32(800).i32(600).i32(1);
    body(b);
    return b.bytes;
}

std::vector<Damage> Damages()
{
    std::vector<Damage> d;
    d.push_back({"unknown class", WithVariableRecord([](ArchiveBuilder& b) {
                     b.count(1).object("CNoSuchClass");
                     fixture::ParamRecord(b, 19, "x", 1);
                 }),
                 "CNoSuchClass"});
    d.push_back({"wrong schema", WithVariableRecord([](ArchiveBuilder& b) {
                     b.count(1).object("CParamObj", 3);
                     fixture::ParamRecord(b, 19, "x", 1);
                 }),
                 "schema"});
    d.push_back({"wrong class in the list", WithVariableRecord([](ArchiveBuilder& b) {
                     b.count(1).object("CUserObj");
                     fixture::UserRecord(b, 3, "x");
                 }),
                 "CParamObj"});
    d.push_back({"impossible count", WithVariableRecord([](ArchiveBuilder& b) {
                     b.count(0x7FFFFFFF).object("CParamObj");
                     fixture::ParamRecord(b, 19, "x", 1);
                 }),
                 "count"});
    d.push_back({"null object", WithVariableRecord([](ArchiveBuilder& b) { b.count(1).nullObject(); }),
                 "null"});
    d.push_back({"same object twice", WithVariableRecord([](ArchiveBuilder& b) {
                     b.count(2).object("CParamObj");
                     fixture::ParamRecord(b, 19, "x", 1);
                     b.backReference(2);
                 }),
                 "read before"});
    d.push_back({"reference to nothing", WithVariableRecord([](ArchiveBuilder& b) {
                     b.count(1).backReference(9);
                 }),
                 "9"});
    {
        ArchiveBuilder b;
        b.i32(0);
        d.push_back({"version 0", b.bytes, "version"});
    }
    {
        ArchiveBuilder b;
        b.i32(1).u8(200).raw("short");
        d.push_back({"text longer than the file", b.bytes, "offset 4"});
    }
    {
        auto bytes = fixture::Project(31);
        // The zone count sits 4 bytes before the first zone name's length byte.
        const std::string north = "\x05North";
        auto it = std::search(bytes.begin(), bytes.end(), north.begin(), north.end());
        const size_t at = size_t(it - bytes.begin()) - 4;
        bytes[at] = 0xFF;
        bytes[at + 1] = 0xFF;
        bytes[at + 2] = 0xFF;
        bytes[at + 3] = 0xFF;
        d.push_back({"negative zone count", bytes, "zone"});
    }
    return d;
}

}  // namespace

TEST(ProjectFileErrors, BadFilesFailAndLeaveTheProjectAsItWas)
{
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        CWorkSpaceObj ws;
        ASSERT_TRUE(Load(ws, fixture::Project(31)));
        const auto before = ws.SaveToMemory();
        EXPECT_FALSE(Load(ws, damage.bytes, "damaged.qpj"));
        const CString error = ws.GetLastFileError();
        EXPECT_NE(error.Find("damaged.qpj"), -1) << error.GetString();
        EXPECT_NE(error.Find("offset"), -1) << error.GetString();
        EXPECT_NE(error.Find(damage.expectInError), -1) << error.GetString();
        EXPECT_EQ(ws.SaveToMemory(), before);
    }
}

TEST(ProjectFileErrors, EveryTruncationFailsWithItsOffset)
{
    const auto full = fixture::Project(31);
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, full));
    const auto before = ws.SaveToMemory();
    for (size_t n = 1; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + long(n));
        ASSERT_FALSE(Load(ws, cut, "cut.qpj")) << n;
        const CString error = ws.GetLastFileError();
        ASSERT_NE(error.Find("cut.qpj"), -1) << error.GetString();
        ASSERT_NE(error.Find("offset"), -1) << n << ": " << error.GetString();
    }
    EXPECT_EQ(ws.SaveToMemory(), before);
}

TEST(ProjectFileErrors, EmptyFileIsNotAProject)
{
    const fs::path dir = TempDir("empty");
    const fs::path path = dir / "empty.qpj";
    WriteBytes(path, {});
    CWorkSpaceObj ws;
    ASSERT_TRUE(Load(ws, fixture::Project(31)));
    EXPECT_FALSE(ws.OpenDocument(CString(path.string())));
    EXPECT_NE(ws.GetLastFileError().Find("empty.qpj"), -1);
    EXPECT_NE(ws.GetLastFileError().Find("empty"), -1);
    EXPECT_EQ(ws.m_objects.size(), 2u);
    fs::remove_all(dir);
}

TEST(ProjectFileErrors, MissingFileFails)
{
    CWorkSpaceObj ws;
    EXPECT_FALSE(ws.OpenDocument("/nonexistent-qm-folder/none.qpj"));
    EXPECT_NE(ws.GetLastFileError().Find("none.qpj"), -1);
}

TEST(ProjectFileErrors, PasswordsAreNotInErrorTexts)
{
    auto bytes = fixture::Project(31);
    bytes.resize(bytes.size() - 3);
    CWorkSpaceObj ws;
    EXPECT_FALSE(Load(ws, bytes));
    EXPECT_EQ(ws.GetLastFileError().Find("pw-file"), -1);
    EXPECT_EQ(ws.GetLastFileError().Find("secret"), -1);
}

TEST(DemoProject, TheBundledDemoLoads)
{
    const fs::path dir = fs::path(QM_SOURCE_DIR) / "examples" / "demo";
    ASSERT_TRUE(fs::exists(dir / "Demo.qmp")) << "tools/demo-builder makes it";
    CWorkSpaceObj ws;
    ASSERT_TRUE(ws.OpenDocument(CString((dir / "Demo.qmp").string()))) << ws.GetLastFileError().GetString();
    EXPECT_EQ(ws.strProjectName, "Demo.qmp");
    EXPECT_GE(ws.m_objects.size(), 100u);
    for (int kind : {PARAM_TYPE_DEVICE, PARAM_TYPE_GLOBAL, PARAM_TYPE_SYSTEM, PARAM_TYPE_HIDDEN})
        EXPECT_GE(std::count_if(ws.m_objects.begin(), ws.m_objects.end(),
                                [kind](const CParamObj* p) { return p->m_varType == kind; }),
                  12)
            << kind;
    EXPECT_NE(ws.FindParamByID(30019), nullptr);
    EXPECT_EQ(ws.m_Users.size(), 2u);
    EXPECT_FALSE(ws.m_Keys.empty());
    EXPECT_FALSE(ws.m_Conditions.empty());
    EXPECT_FALSE(ws.m_Recipes.empty());
    EXPECT_EQ(ws.GetChannelManager()->m_channels.size(), 2u);
    EXPECT_TRUE(ws.GetChannelManager()->FindBlock("HR") != nullptr);
    // main.dat names it on its last line.
    std::ifstream mainDat(dir / "main.dat");
    std::string line, last;
    while (std::getline(mainDat, line))
        if (!line.empty())
            last = line;
    EXPECT_EQ(last, "Demo.qmp");
}
