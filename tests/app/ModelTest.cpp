// Workspace model operations: variable maps and ids, users, hot keys, conditions, script
// files, recipes, zones and the reset.
#include "app/WorkSpaceObj.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

CParamObj* Param(const char* name, int id = 0)
{
    auto* p = new CParamObj;
    p->strName = name;
    p->m_nUniqueID = id;
    return p;
}

CUserObj* User(const char* name, int type = 0)
{
    auto* u = new CUserObj;
    u->m_strName = name;
    u->m_nType = type;
    return u;
}

}  // namespace

TEST(WorkSpace, NewWorkspaceValues)
{
    CWorkSpaceObj ws;
    EXPECT_EQ(ws.strProjectName, "New Project");
    EXPECT_EQ(ws.strMainApp, "main.yjg");
    EXPECT_EQ(ws.strPassword, "qoyl");
    EXPECT_EQ(ws.strPasswordOpen, "qoyl");
    EXPECT_EQ(ws.crAppBackColor, 0xD9D9D9u);
    EXPECT_EQ(ws.m_nWindowWidth, 1600);
    EXPECT_EQ(ws.m_nWindowHeight, 900);
    EXPECT_EQ(ws.m_bWithFullScreen, 1);
    EXPECT_EQ(ws.m_bAlwaysOnTop, 1);
    EXPECT_EQ(ws.m_bHasIcon, 0);
    EXPECT_EQ(ws.m_nHostValue, 2016);
    EXPECT_EQ(ws.m_bLoginAtStart, 1);
    EXPECT_TRUE(ws.ZoneNames.empty());
    EXPECT_NE(ws.GetChannelManager(), nullptr);
    EXPECT_FALSE(ws.IsModified());
}

TEST(WorkSpace, DefaultPasswordIsASetting)
{
    ::setenv("QUILLMARK_DEFAULT_PROJECT_PASSWORD", "site-pw", 1);
    CWorkSpaceObj ws;
    EXPECT_EQ(ws.strPassword, "site-pw");
    EXPECT_EQ(ws.strPasswordOpen, "site-pw");
    ws.strPassword = "x";
    ws.ResetSettings();
    EXPECT_EQ(ws.strPassword, "site-pw");
    ::unsetenv("QUILLMARK_DEFAULT_PROJECT_PASSWORD");
    EXPECT_EQ(GetDefaultProjectPassword(), "qoyl");
}

TEST(WorkSpace, FindParamIgnoresCase)
{
    CWorkSpaceObj ws;
    ws.AddParam(Param("Temp1"));
    for (const char* name : {"TEMP1", "temp1", "Temp1"})
        EXPECT_EQ(ws.FindParam(name), ws.m_objects[0]) << name;
    CString asked = "TEMP1";
    ws.FindParam(asked);
    EXPECT_EQ(asked, "TEMP1");
    EXPECT_EQ(ws.FindParam("Temp2"), nullptr);
}

TEST(WorkSpace, IdsFillTheGapsFrom1000)
{
    CWorkSpaceObj ws;
    ws.AddParam(Param("a", 1000));
    ws.AddParam(Param("b", 1002));
    ws.AddParam(Param("c"));
    ws.AddParam(Param("d"));
    ws.AddParam(Param("low", 7));
    EXPECT_EQ(ws.m_objects[2]->m_nUniqueID, 1001);
    EXPECT_EQ(ws.m_objects[3]->m_nUniqueID, 1003);
    EXPECT_EQ(ws.m_objects[4]->m_nUniqueID, 7);
    EXPECT_EQ(ws.m_mapIdToParam.at(1001), ws.m_objects[2]);
    EXPECT_EQ(ws.m_mapIdToParam.at(1003), ws.m_objects[3]);
    EXPECT_TRUE(ws.IsParamIdUsed(7));
    EXPECT_EQ(ws.NextFreeParamId(), 1004);
    EXPECT_TRUE(ws.IsModified());
    EXPECT_EQ(ws.FindParamByID(1002), ws.m_objects[1]);
    EXPECT_EQ(ws.GetParamAt(4), ws.m_objects[4]);
    EXPECT_EQ(ws.GetParamAt(5), nullptr);
    EXPECT_EQ(ws.GetParamAt(-1), nullptr);
}

TEST(WorkSpace, DuplicatesStayListedAndTheNewestIsMapped)
{
    CWorkSpaceObj ws;
    ws.AddParam(Param("x", 1000));
    ws.AddParam(Param("X", 1000));
    ASSERT_EQ(ws.m_objects.size(), 2u);
    EXPECT_EQ(ws.FindParam("x"), ws.m_objects[1]);
    // FindParamByID walks the list: the first one.
    EXPECT_EQ(ws.FindParamByID(1000), ws.m_objects[0]);
    // Removing the older one leaves the newer one mapped.
    ws.RemoveParam(ws.m_objects[0]);
    ASSERT_EQ(ws.m_objects.size(), 1u);
    EXPECT_EQ(ws.FindParam("x"), ws.m_objects[0]);
    EXPECT_EQ(ws.m_mapIdToParam.at(1000), ws.m_objects[0]);
}

TEST(WorkSpace, RemoveParamOfAStrangerDoesNothing)
{
    CWorkSpaceObj ws;
    ws.AddParam(Param("a"));
    ws.SetModified(FALSE);
    CParamObj stranger;
    stranger.strName = "a";
    ws.RemoveParam(&stranger);
    EXPECT_EQ(ws.m_objects.size(), 1u);
    EXPECT_NE(ws.FindParam("a"), nullptr);
    ws.RemoveParam(ws.m_objects[0]);
    EXPECT_TRUE(ws.m_objects.empty());
    EXPECT_EQ(ws.FindParam("a"), nullptr);
    EXPECT_FALSE(ws.IsParamIdUsed(1000));
    EXPECT_FALSE(ws.IsModified());
}

TEST(WorkSpace, BuildParamMapsGivesIdsInListOrder)
{
    CWorkSpaceObj ws;
    ws.m_objects = {Param("a"), Param("b", 1000), Param("c")};
    ws.BuildParamMaps();
    EXPECT_EQ(ws.m_objects[0]->m_nUniqueID, 1000);  // free when it was asked
    EXPECT_EQ(ws.m_objects[2]->m_nUniqueID, 1001);
    // b came later with 1000 and replaced a in the id map
    EXPECT_EQ(ws.m_mapIdToParam.at(1000), ws.m_objects[1]);
    EXPECT_EQ(ws.FindParam("C"), ws.m_objects[2]);
}

TEST(WorkSpace, Users)
{
    CWorkSpaceObj ws;
    EXPECT_EQ(ws.GetAllUserNames(), "");
    ws.AddUser(User("a", 1));
    ws.AddUser(User("Bob", 2));
    EXPECT_EQ(ws.GetAllUserNames(), "a\r\nBob");
    EXPECT_EQ(ws.FindUser("  bOB \t"), ws.m_Users[1]);
    EXPECT_EQ(ws.FindUser("   "), nullptr);
    EXPECT_EQ(ws.FindUser(""), nullptr);
    EXPECT_EQ(ws.FindUserByType(2), ws.m_Users[1]);
    EXPECT_EQ(ws.FindUserByType(3), nullptr);
    ws.DeleteUser(ws.m_Users[0]);
    EXPECT_EQ(ws.GetAllUserNames(), "Bob");
    CUserObj stranger;
    ws.DeleteUser(&stranger);
    EXPECT_EQ(ws.m_Users.size(), 1u);
}

TEST(WorkSpace, KeysConditionsScriptFilesRecipes)
{
    CWorkSpaceObj ws;
    auto* k = new CKeyObj;
    k->KeyPressed = 3;
    ws.AddKey(k);
    EXPECT_EQ(ws.FindKeyByCode(3), k);
    EXPECT_EQ(ws.FindKeyByCode(100), nullptr);
    auto* c = new CConditionObj;
    c->ConditionType = 1;
    ws.AddCondition(c);
    EXPECT_EQ(ws.FindConditionByType(1), c);
    EXPECT_EQ(ws.FindConditionByType(0), nullptr);
    auto* s = new CScriptFileObj;
    s->strFileName = "Run.SCP";
    ws.AddScriptFile(s);
    EXPECT_EQ(ws.FindScriptFile("run.scp"), s);
    EXPECT_EQ(ws.FindScriptFile("RUN.scp"), s);
    auto* r1 = new CRecipeObj;
    r1->RecipeName = "mix";
    auto* r2 = new CRecipeObj;
    r2->RecipeName = "mix";
    ws.AddRecipe(r1);
    ws.AddRecipe(r2);
    EXPECT_EQ(ws.FindRecipe("mix"), r1);
    EXPECT_EQ(ws.FindRecipe("MIX"), nullptr);
    CRecipeObj stranger;
    ws.RemoveRecipe(&stranger);
    EXPECT_EQ(ws.m_Recipes.size(), 2u);
    ws.RemoveRecipe(r1);
    EXPECT_EQ(ws.FindRecipe("mix"), r2);
    ws.DeleteKey(k);
    ws.DeleteCondition(c);
    ws.DeleteScriptFile(s);
    EXPECT_TRUE(ws.m_Keys.empty());
    EXPECT_TRUE(ws.m_Conditions.empty());
    EXPECT_TRUE(ws.m_ScriptFiles.empty());
}

TEST(WorkSpace, Zones)
{
    CWorkSpaceObj ws;
    ws.SetDefaultZoneNames();
    ASSERT_EQ(ws.ZoneNames.size(), 31u);
    for (const CString& z : ws.ZoneNames)
        EXPECT_EQ(z, "Zone");
    ws.SetZoneName(31, "x");
    ws.SetZoneName(-1, "x");
    ws.SetZoneName(30, "Last");
    EXPECT_EQ(ws.ZoneNames.size(), 31u);
    EXPECT_EQ(ws.ZoneNames[30], "Last");
}

TEST(WorkSpace, ResetSettingsLeavesTheOutsideMembers)
{
    CWorkSpaceObj ws;
    ws.strProjectName = "P";
    ws.strMainApp = "m";
    ws.m_nDesignScreenWidth = 1;
    ws.m_bWithPort = 1;
    ws.m_bLoginAtStart = 0;
    ws.AddParam(Param("a"));
    ws.AddUser(User("u"));
    ws.AddRecipe(new CRecipeObj);
    ws.m_nLoop = 3;
    ws.ResetSettings();
    EXPECT_EQ(ws.strProjectName, "P");
    EXPECT_EQ(ws.strMainApp, "m");
    EXPECT_EQ(ws.m_nDesignScreenWidth, 1);
    EXPECT_EQ(ws.m_bWithPort, 1);
    EXPECT_EQ(ws.m_bLoginAtStart, 0);
    EXPECT_EQ(ws.m_objects.size(), 1u);
    EXPECT_EQ(ws.m_Users.size(), 1u);
    EXPECT_TRUE(ws.m_Recipes.empty());
    EXPECT_EQ(ws.m_nWindowWidth, 800);
    EXPECT_EQ(ws.m_nWindowHeight, 500);
    EXPECT_EQ(ws.m_bWithFullScreen, 0);
    EXPECT_EQ(ws.m_bAlwaysOnTop, 0);
    EXPECT_EQ(ws.m_bHasIcon, 1);
    EXPECT_EQ(ws.m_nLoop, 50);
    EXPECT_EQ(ws.m_nHostValue, 2006);
    EXPECT_FALSE(ws.IsModified());
}

TEST(WorkSpace, TagCsvPath)
{
    struct Case {
        const char* project;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/p/Plant.qpj", "Plant.abc", "/data/p/Planttag.csv"},
        {"C:\\p\\x.qpj", "New Project", "C:\\p\\New Protag.csv"},
        {"x.qpj", "Plant.abc", "Planttag.csv"},
        {"/a\\b/c.qpj", "abcd", "/a\\b/tag.csv"},
        {"C:\\a/b\\c.qpj", "abcde", "C:\\a/b\\atag.csv"},
    };
    for (const Case& c : cases) {
        CWorkSpaceObj ws;
        ws.strProjectName = c.name;
        EXPECT_EQ(ws.GetTagCsvPath(c.project), c.expected) << c.project;
    }
}

TEST(WorkSpace, OpcLookups)
{
    CParamObj a, b;
    a.strName = "Flow";
    a.m_hOpcClient = 5;
    b.strName = "Level";
    b.m_hOpcClient = 6;
    CParamList list{&a, &b};
    EXPECT_EQ(CWorkSpaceObj::FindOpcParamByName(list, "LEVEL"), &b);
    EXPECT_EQ(CWorkSpaceObj::FindOpcParamByHandle(list, 5), &a);
    EXPECT_EQ(CWorkSpaceObj::FindOpcParamByHandle(list, 7), nullptr);
}

TEST(WorkSpace, FreedIdsAreGivenAgain)
{
    CWorkSpaceObj ws;
    for (int i = 0; i < 5; ++i)
        ws.AddParam(Param("p"));
    EXPECT_EQ(ws.NextFreeParamId(), 1005);
    ws.RemoveParam(ws.FindParamByID(1001));
    EXPECT_EQ(ws.NextFreeParamId(), 1001);
    ws.AddParam(Param("q"));
    EXPECT_EQ(ws.m_objects.back()->m_nUniqueID, 1001);
    ws.m_mapIdToParam.erase(1003);  // the map used directly lowers the floor too
    EXPECT_EQ(ws.NextFreeParamId(), 1003);
    ws.ClearParams();
    EXPECT_EQ(ws.NextFreeParamId(), 1000);
}

TEST(WorkSpace, SaveLoadReportsPickTheirPromptByCause)
{
    struct Case {
        std::function<std::unique_ptr<CException>()> make;
        BOOL saving;
        const char* expected;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CArchiveException>(CArchiveException::endOfFile); }, FALSE,
         "/p/x.qpj\nThe file is not in the expected format."},
        {[] { return std::make_unique<CArchiveException>(CArchiveException::badSchema); }, FALSE,
         "/p/x.qpj\nThe file is not in the expected format."},
        {[] { return std::make_unique<CArchiveException>(CArchiveException::genericException); }, FALSE,
         "Failed to open the document /p/x.qpj."},
        {[] { return std::make_unique<CFileException>(CFileException::fileNotFound); }, FALSE,
         "/p/x.qpj\nThe file cannot be found.\nCheck the path and the file name."},
        {[] { return std::make_unique<CFileException>(CFileException::accessDenied); }, TRUE,
         "/p/x.qpj cannot be written: it is read-only or another program holds it."},
        {[] { return std::make_unique<CFileException>(CFileException::accessDenied); }, FALSE,
         "/p/x.qpj cannot be read: access is denied or another program holds it."},
        {[] { return std::make_unique<CFileException>(CFileException::diskFull); }, TRUE,
         "/p/x.qpj cannot be written: the disk is full."},
        {[] { return std::make_unique<CFileException>(CFileException::fileNotFound, ENOENT, "/q/y.qpj"); }, FALSE,
         "/q/y.qpj: No such file or directory"},
        {[] { return std::make_unique<CUserException>(); }, FALSE, ""},
    };
    for (const Case& c : cases) {
        auto e = c.make();
        EXPECT_EQ(SaveLoadExceptionText("/p/x.qpj", e.get(), c.saving, QM_IDP_FAILED_TO_OPEN_DOC), c.expected);
    }
    static CString shown;
    SetSaveLoadReportSink([](const CString& text) { shown = text; });
    CWorkSpaceObj ws;
    CArchiveException bad(CArchiveException::badClass);
    ws.ReportSaveLoadException("/p/x.qpj", &bad, FALSE, QM_IDP_FAILED_TO_OPEN_DOC);
    EXPECT_EQ(shown, "/p/x.qpj\nThe file is not in the expected format.");
    SetSaveLoadReportSink(nullptr);
}

TEST(WorkSpace, GetFileAndReleaseFile)
{
    CWorkSpaceObj ws;
    CFileException error;
    const std::string path = testing::TempDir() + "qm_getfile.qpj";
    std::remove(path.c_str());
    EXPECT_EQ(ws.GetFile(path.c_str(), CFile::modeRead, &error), nullptr);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    CFile* file = ws.GetFile(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error);
    ASSERT_NE(file, nullptr);
    file->Write("abc", 3);
    ws.ReleaseFile(file, TRUE);  // aborted: nothing replaces the target
    EXPECT_EQ(ws.GetFile(path.c_str(), CFile::modeRead, &error), nullptr);
    file = ws.GetFile(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error);
    file->Write("abc", 3);
    ws.ReleaseFile(file, FALSE);
    file = ws.GetFile(path.c_str(), CFile::modeRead, &error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLength(), 3u);
    ws.ReleaseFile(file, FALSE);
    std::remove(path.c_str());
}
