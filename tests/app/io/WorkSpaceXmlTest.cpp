/*
 * Saves a filled workspace as XML, loads it into another one and compares lists and settings,
 * including what the document leaves out. Loading replaces the project's lists and puts absent
 * settings back to their reset values, while importing recipes only appends. Files that cannot be
 * read must leave the workspace as it was. The last test covers the joining and splitting of
 * semicolon lists, the form in which the open files and zone names are stored.
 */
#include "app/ScriptFileObj.h"
#include "app/StringLists.h"
#include "app/WorkSpaceObj.h"
#include "app/YJXml.h"
#include "app/YjgFileObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        char tmpl[] = "/tmp/qm-wsxml-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    CString File(const char* name) const { return CString((path / name).string()); }
};

CRecipeObj* Recipe(const char* name)
{
    auto* r = new CRecipeObj;
    r->RecipeName = name;
    return r;
}

// Gives the workspace one object of each kind and settings that differ from their reset values,
// such as 250 for a timer that resets to 1000. A setting lost or wrongly kept on loading therefore
// shows up.
void Fill(CWorkSpaceObj& ws)
{
    auto* p = new CParamObj;
    p->strName = "Level";
    p->m_nUniqueID = 1000;
    p->m_dHighValue = 80.5;
    ws.AddParam(p);
    auto* k = new CKeyObj;
    k->KeyPressed = 112;
    ws.AddKey(k);
    ws.AddCondition(new CConditionObj);
    ws.AddRecipe(Recipe("batch A"));
    auto* f = new CScriptFileObj;
    f->strFileName = "pump.scp";
    ws.AddScriptFile(f);
    auto* u = new CUserObj;
    u->m_strName = "operator";
    ws.AddUser(u);
    // The repeated "a" here and the empty middle zone name below test the two ways of splitting:
    // one drops duplicates, the other keeps the items as they are.
    ws.m_lstOpenFiles = {"a", "b", "a"};
    ws.ZoneNames = {"a", "", "b"};
    ws.m_nTimer = 250;
    ws.m_nWindowWidth = 1024;
    ws.crPageBk = 0xD9D9D9;
    ws.m_bWithFullScreen = 1;
    // A single byte outside ASCII, which has to come back unchanged from the XML text.
    ws.m_strAuthor = "caf\xE9";
    ws.m_nHistoryPeriod = 7;
}

TEST(WorkSpaceXml, SaveAndLoadRestoreTheProject)
{
    TempDir dir;
    CWorkSpaceObj ws;
    Fill(ws);
    ASSERT_TRUE(ws.SaveXmlFile(dir.File("p.xml")));

    std::ifstream in(dir.File("p.xml").GetString());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Colours are written in decimal: 0xD9D9D9 is 217 * 65536 + 217 * 256 + 217 = 14277081.
    EXPECT_NE(text.find("<crPageBk>14277081</crPageBk>"), std::string::npos);
    // The duplicate is still in the saved text; it disappears only on loading.
    EXPECT_NE(text.find("<m_lstOpenFiles>a;b;a</m_lstOpenFiles>"), std::string::npos);
    EXPECT_NE(text.find("<ZoneNames>a;;b</ZoneNames>"), std::string::npos);

    CWorkSpaceObj back;
    // A user already present before loading, to show that loading does not clear the users.
    auto* keep = new CUserObj;
    keep->m_strName = "admin";
    back.AddUser(keep);
    ASSERT_TRUE(back.LoadXmlFile(dir.File("p.xml")));
    ASSERT_EQ(back.m_objects.size(), 1u);
    EXPECT_EQ(back.FindParam("level")->m_dHighValue, 80.5);
    EXPECT_EQ(back.m_Keys.size(), 1u);
    EXPECT_EQ(back.m_Conditions.size(), 1u);
    ASSERT_EQ(back.m_Recipes.size(), 1u);
    EXPECT_EQ(back.m_Recipes[0]->RecipeName, "batch A");
    EXPECT_EQ(back.m_ScriptFiles.size(), 1u);
    EXPECT_EQ(back.m_lstOpenFiles, (std::vector<CString>{"a", "b"}));
    EXPECT_EQ(back.ZoneNames, (std::vector<CString>{"a", "", "b"}));
    EXPECT_EQ(back.m_nTimer, 250);
    EXPECT_EQ(back.m_nWindowWidth, 1024);
    EXPECT_EQ(back.crPageBk, 0xD9D9D9u);
    EXPECT_EQ(back.m_bWithFullScreen, 1);
    EXPECT_EQ(back.m_strAuthor, "caf\xE9");
    // Not carried by the document: reset values, and the users stay.
    EXPECT_EQ(back.m_nHistoryPeriod, 1);
    EXPECT_EQ(back.m_nHostValue, 2006);
    ASSERT_EQ(back.m_Users.size(), 1u);
}

TEST(WorkSpaceXml, AbsentSettingsKeepTheirResetValues)
{
    TempDir dir;
    const CString path = dir.File("r.xml");
    CWorkSpaceObj ws;
    ws.AddRecipe(Recipe("r1"));
    ws.AddRecipe(Recipe("r2"));
    // The exported file holds recipes only, but it can be loaded like a whole project.
    ASSERT_TRUE(ws.ExportRecipes(path));

    CWorkSpaceObj back;
    // Filled beforehand, so that the empty lists and reset values below must come from the load.
    Fill(back);
    ASSERT_TRUE(back.LoadXmlFile(path));
    EXPECT_EQ(back.m_Recipes.size(), 2u);
    EXPECT_TRUE(back.m_objects.empty());
    EXPECT_TRUE(back.m_Keys.empty());
    EXPECT_TRUE(back.m_ScriptFiles.empty());
    EXPECT_EQ(back.m_nTimer, 1000);
    EXPECT_EQ(back.m_nTimerRefresh, 1000);
    EXPECT_EQ(back.m_nWindowWidth, 800);
    EXPECT_EQ(back.m_nWindowHeight, 500);
    // Loading leaves the workspace marked as unmodified, although its contents were replaced.
    EXPECT_EQ(back.bModified, 0);
}

TEST(WorkSpaceXml, RecipesImportAppendEveryTime)
{
    TempDir dir;
    const CString path = dir.File("r.xml");
    CWorkSpaceObj ws;
    ws.AddRecipe(Recipe("r1"));
    ASSERT_TRUE(ws.ExportRecipes(path));
    CRecipeList target;
    ASSERT_TRUE(ws.ImportRecipes(target, path));
    ASSERT_TRUE(ws.ImportRecipes(target, path));
    // The same file imported twice gives r1 twice; names are not compared.
    EXPECT_EQ(target.size(), 2u);
    // The imported recipes belong to this local list and to no workspace, so the test deletes them
    // itself.
    for (CRecipeObj* r : target)
        delete r;
    EXPECT_FALSE(ws.ImportRecipes(target, dir.File("missing.xml")));
}

TEST(WorkSpaceXml, ABadFileChangesNothing)
{
    TempDir dir;
    const CString path = dir.File("bad.xml");
    // The elements are never closed, so parsing fails. The old contents may be cleared only after
    // the whole text has been parsed.
    std::ofstream(path.GetString()) << "<Configuration><WorkSpaceObj>";
    CWorkSpaceObj ws;
    Fill(ws);
    EXPECT_FALSE(ws.LoadXmlFile(path));
    EXPECT_FALSE(ws.LoadXmlFile(dir.File("missing.xml")));
    EXPECT_EQ(ws.m_objects.size(), 1u);
    EXPECT_EQ(ws.m_nTimer, 250);

    std::ofstream(dir.File("other.xml").GetString()) << "<Other/>";
    // A well-formed document with another root element is no error: the call succeeds and the
    // variable stays.
    EXPECT_TRUE(ws.LoadXmlFile(dir.File("other.xml")));
    EXPECT_EQ(ws.m_objects.size(), 1u);
}

TEST(StringLists, JoinAndSplit)
{
    // A separator ends an item, so "a;" is one item and ";" is one empty item, while an empty text
    // has none. For "a;b;a" the list drops the second a and the array keeps it.
    struct Split {
        const char* text;
        std::vector<CString> list, array;
    } splits[] = {
        {";", {""}, {""}},
        {"a;", {"a"}, {"a"}},
        {"a;b;a", {"a", "b"}, {"a", "b", "a"}},
        {"a;;b;", {"a", "", "b"}, {"a", "", "b"}},
        {"", {}, {}},
    };
    for (const Split& s : splits) {
        std::vector<CString> list, array;
        SplitToStringList(list, s.text);
        SplitToStringArray(array, s.text);
        EXPECT_EQ(list, s.list) << s.text;
        EXPECT_EQ(array, s.array) << s.text;
    }
    CString out;
    // The return value is the number of items joined; one item alone gets no separator.
    EXPECT_EQ(JoinStringList(out, {}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(JoinStringList(out, {"one"}), 1);
    EXPECT_EQ(out, "one");
}

}  // namespace
