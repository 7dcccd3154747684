// Project and recipe XML.
//
// Project document (UTF-8):
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Configuration xmlns:xsi="...">
//     <WorkSpaceObj>
//       <ParamObj>…</ParamObj>*  <KeyObj>…</KeyObj>*  <ConditionObj>…</ConditionObj>*
//       <RecipeObj>…</RecipeObj>*  <ScriptFileObj>…</ScriptFileObj>*
//       then the 55 settings, one element each, named after the member (VisitSettings)
//     </WorkSpaceObj>
//   </Configuration>
// A recipe document holds only the RecipeObj elements. Users are not carried.
//
// A setting whose element is absent keeps the value the reset gave it, so an older or partial
// document cannot leave the project with timer periods of 0 or a window of 0 × 0; users stay
// as they were, since the document has none to give.
#include "app/ScriptFileObj.h"
#include "app/StringLists.h"
#include "app/WorkSpaceObj.h"
#include "app/YJXml.h"
#include "app/YjgFileObj.h"

#include <algorithm>

namespace {

enum class Kind { Text, Int, Flag, Colour, List, Array };

// Calls visit(name, kind, member) for each setting in document order.
template <typename Visitor>
void VisitSettings(CWorkSpaceObj& ws, Visitor&& v)
{
    // This one list drives both directions: SettingWriter takes each member by value,
    // SettingReader by reference, so a setting's element name cannot differ between save and load.
    // A setting added here is written and read at once. Members not listed, such as
    // m_strHostAddress and m_nModbusDataOrder, do not travel in the document.
    v("m_strDirectory", ws.m_strDirectory);
    // With false, repeated file names collapse to their first occurrence on reading.
    v.List("m_lstOpenFiles", ws.m_lstOpenFiles, false);
    v.Flag("bModified", ws.bModified);
    v("strProjectName", ws.strProjectName);
    v("strMainApp", ws.strMainApp);
    v("m_strName", ws.m_strName);
    v("m_strDemo", ws.m_strDemo);
    v("m_strCopy", ws.m_strCopy);
    v("strPassword", ws.strPassword);
    v("strPasswordOpen", ws.strPasswordOpen);
    v.Colour("crAppBackColor", ws.crAppBackColor);
    v("m_strAuthor", ws.m_strAuthor);
    v("m_strDepartment", ws.m_strDepartment);
    v("m_strEMail", ws.m_strEMail);
    v("m_strURL", ws.m_strURL);
    v("m_strCompany", ws.m_strCompany);
    v("m_strCopyright", ws.m_strCopyright);
    v.Int("m_nDefScreenWidth", ws.m_nDefScreenWidth);
    v.Int("m_nDefScreenHeight", ws.m_nDefScreenHeight);
    v.Flag("m_bRulerVisible", ws.m_bRulerVisible);
    v.Flag("m_bWithShadow", ws.m_bWithShadow);
    v.Colour("crPageBk", ws.crPageBk);
    v.Flag("m_bWithBasic", ws.m_bWithBasic);
    v.Flag("m_bWarnBar", ws.m_bWarnBar);
    v.Int("m_nLoop", ws.m_nLoop);
    v.Flag("m_bCloseButton", ws.m_bCloseButton);
    v.Flag("m_bMinButton", ws.m_bMinButton);
    v.Flag("m_bMaxButton", ws.m_bMaxButton);
    v.Flag("m_bHelpButton", ws.m_bHelpButton);
    v.Flag("m_bHasIcon", ws.m_bHasIcon);
    v.Flag("m_bTitleBar", ws.m_bTitleBar);
    v.Flag("m_b3DBorder", ws.m_b3DBorder);
    v.Int("m_nWindowWidth", ws.m_nWindowWidth);
    v.Int("m_nWindowHeight", ws.m_nWindowHeight);
    v.Flag("m_bWithMenu", ws.m_bWithMenu);
    v.Flag("m_bWithFullScreen", ws.m_bWithFullScreen);
    v.Flag("m_bAlwaysOnTop", ws.m_bAlwaysOnTop);
    v.Int("m_nTimerRefresh", ws.m_nTimerRefresh);
    v("m_startUpScript", ws.m_startUpScript);
    v("m_timerScript", ws.m_timerScript);
    v.Int("m_nTimer", ws.m_nTimer);
    v("m_exitScript", ws.m_exitScript);
    v.Flag("m_bCenterWindow", ws.m_bCenterWindow);
    v.Int("m_nWindowLeft", ws.m_nWindowLeft);
    v.Int("m_nWindowTop", ws.m_nWindowTop);
    v("strExpOpen", ws.strExpOpen);
    v("strExpTimer1", ws.strExpTimer1);
    v("strExpClose", ws.strExpClose);
    v.Int("m_nBlink", ws.m_nBlink);
    v.Int("m_nBlinkSlow", ws.m_nBlinkSlow);
    v.Int("m_nBlinkQuick", ws.m_nBlinkQuick);
    v.Flag("m_bSaveAlarm", ws.m_bSaveAlarm);
    v.Flag("m_bSaveData", ws.m_bSaveData);
    v.Flag("WithScrollBar", ws.WithScrollBar);
    // Duplicates are kept because a zone is addressed by its index (SetZoneName); dropping a
    // repeated name would shift every zone after it.
    v.List("ZoneNames", ws.ZoneNames, true);
}

struct SettingWriter {
    CYJXml& xml;
    void operator()(const char* name, const CString& value) { xml.AddChildTextNode(name, value); }
    void Int(const char* name, int value)
    {
        CString s;
        s.Format("%d", value);
        xml.AddChildTextNode(name, s);
    }
    void Flag(const char* name, int value) { Int(name, value); }
    // The colour travels as a signed decimal, so 0xD9D9D9 is written as 14277081. The reader makes
    // the opposite cast.
    void Colour(const char* name, COLORREF value) { Int(name, int(value)); }
    // The unnamed flag matters only to SettingReader; it is here so that VisitSettings can call
    // both visitors alike.
    void List(const char* name, const std::vector<CString>& list, bool)
    {
        CString s;
        JoinStringList(s, list);
        xml.AddChildTextNode(name, s);
    }
};

// Each method passes the member's present value as the default, which is how an absent element
// leaves the setting as it was.
struct SettingReader {
    CYJXmlNode& node;
    void operator()(const char* name, CString& value) { value = node.GetChildText(name, CString(value)); }
    void Int(const char* name, int& value) { value = node.GetChildInt(name, value); }
    // Accepts numbers as well as true and false, and stores just 0 or 1: a text of 2 becomes 1.
    void Flag(const char* name, BOOL& value) { value = node.GetChildBool(name, value != 0) ? 1 : 0; }
    void Colour(const char* name, COLORREF& value) { value = COLORREF(node.GetChildInt(name, int(value))); }
    void List(const char* name, std::vector<CString>& list, bool keepDuplicates)
    {
        // Presence is tested apart from the text, because an absent list must stay as it is while
        // an element with no text must empty it. GetChildText alone gives the same empty string
        // for both.
        QVariant present;
        if (!node.GetNodeVal(name, present))
            return;
        const CString text = node.GetChildText(name, CString());
        // The split functions append, so old entries would otherwise stay in front of the new
        // ones.
        list.clear();
        if (keepDuplicates)
            SplitToStringArray(list, text);
        else
            SplitToStringList(list, text);
    }
};

// The children of a node with one element name, read one after another.
template <typename Obj, typename Add>
void ReadChildren(CYJXmlNode& parent, const char* name, Add add)
{
    // The selected list is a cursor that fetches its first item when first read; with no match it
    // is a null node whose count is 0, and the loop does not run.
    CYJXmlNode list = parent.SelectNodes(name);
    const long n = list.GetCount();
    for (long i = 0; i < n; ++i) {
        // The new object is handed to add, which must take it over: nothing here deletes it.
        auto* obj = new Obj;
        obj->ReadXml(list);
        add(obj);
        list.MoveNext();
    }
}

}  // namespace

// Appends to out rather than replacing it, so callers start with an empty string. The entries a
// and b give "a;b". Entries are not escaped, so one that contains a semicolon comes back as two.
int JoinStringList(CString& out, const std::vector<CString>& list)
{
    for (const CString& s : list) {
        out += s;
        out += ';';
    }
    if (!out.IsEmpty() && out[out.GetLength() - 1] == ';')
        out.Delete(out.GetLength() - 1);
    return int(list.size());
}

int JoinStringArray(CString& out, const std::vector<CString>& array) { return JoinStringList(out, array); }

namespace {
// Cuts at each semicolon and appends to list, returning the list's whole size, earlier entries
// included. With keepDuplicates, "a;;a" gives a, an empty entry and a, so positions hold; without
// it the second a is dropped. The duplicate test also covers entries that were in the list before
// the call.
int Split(std::vector<CString>& list, const CString& text, bool keepDuplicates)
{
    int start = 0;
    for (;;) {
        int semi = text.Find(';', start);
        if (semi < 0)
            break;
        CString piece = text.Mid(start, semi - start);
        if (keepDuplicates || std::find(list.begin(), list.end(), piece) == list.end())
            list.push_back(piece);
        start = semi + 1;
    }
    // What follows the last semicolon counts only when it is not empty, so "a;b" and "a;b;" both
    // give two entries, and an empty text gives none.
    CString last = text.Mid(start);
    if (!last.IsEmpty() && (keepDuplicates || std::find(list.begin(), list.end(), last) == list.end()))
        list.push_back(last);
    return int(list.size());
}
}  // namespace

int SplitToStringList(std::vector<CString>& list, const CString& text) { return Split(list, text, false); }
int SplitToStringArray(std::vector<CString>& array, const CString& text) { return Split(array, text, true); }

// Expects the parent element to be current in xml and leaves it current again. Each object's
// WriteXml must likewise restore the current element, or the objects and settings after it would
// land inside that object.
void CWorkSpaceObj::WriteXml(CYJXml& xml)
{
    xml.AddChildElement("WorkSpaceObj");
    for (CParamObj* p : m_objects)
        p->WriteXml(xml);
    for (CKeyObj* k : m_Keys)
        k->WriteXml(xml);
    for (CConditionObj* c : m_Conditions)
        c->WriteXml(xml);
    for (CRecipeObj* r : m_Recipes)
        r->WriteXml(xml);
    for (CScriptFileObj* f : m_ScriptFiles)
        f->WriteXml(xml);
    VisitSettings(*this, SettingWriter{xml});
    xml.PopElement();
}

void CWorkSpaceObj::ReadXml(CYJXmlNode& node)
{
    // The steps are called one by one instead of through ClearContents, because that would also
    // delete the users, which the document cannot give back. ResetSettings clears the recipes too,
    // and must run before the settings are read since its values serve as their defaults.
    ClearParams();
    ClearScriptFiles();
    ClearKeys();
    ClearConditions();
    ResetSettings();

    ReadChildren<CParamObj>(node, "ParamObj", [this](CParamObj* p) { AddParam(p); });
    ReadChildren<CKeyObj>(node, "KeyObj", [this](CKeyObj* k) { AddKey(k); });
    ReadChildren<CConditionObj>(node, "ConditionObj", [this](CConditionObj* c) { AddCondition(c); });
    ReadChildren<CRecipeObj>(node, "RecipeObj", [this](CRecipeObj* r) { AddRecipe(r); });
    ReadChildren<CScriptFileObj>(node, "ScriptFileObj", [this](CScriptFileObj* f) { AddScriptFile(f); });

    // The document's own flag is read after the adds, which set it: it is what remains.
    bModified = 0;
    VisitSettings(*this, SettingReader{node});
}

BOOL CWorkSpaceObj::SaveXmlFile(const CString& path)
{
    CYJXml xml;
    xml.CreateRoot("Configuration");
    WriteXml(xml);
    xml.PopElement();
    return xml.SaveXml(path);
}

// A file that does not load returns before ReadXml, so the open project stays untouched. A
// document without the path Configuration/WorkSpaceObj gives a count of 0: nothing is cleared and
// the result is still TRUE.
BOOL CWorkSpaceObj::LoadXmlFile(const CString& path)
{
    CYJXml xml;
    if (!xml.Load(path))
        return FALSE;
    CYJXmlNode spaces = xml.SelectNodes("Configuration/WorkSpaceObj");
    const long n = spaces.GetCount();
    for (long i = 0; i < n; ++i) {
        // ReadXml clears before it reads, so with several WorkSpaceObj elements the objects of the
        // last one remain.
        ReadXml(spaces);
        spaces.MoveNext();
    }
    BuildParamMaps();
    return TRUE;
}

// Uses the same two outer elements as the project document, so ImportRecipes can take recipes from
// either kind of file.
BOOL CWorkSpaceObj::ExportRecipes(const CString& path)
{
    CYJXml xml;
    xml.CreateRoot("Configuration");
    xml.AddChildElement("WorkSpaceObj");
    for (CRecipeObj* r : m_Recipes)
        r->WriteXml(xml);
    xml.PopElement();
    return xml.SaveXml(path);
}

// Appends to target and leaves this workspace's own m_Recipes alone unless the caller passes that
// very list. Recipes of all WorkSpaceObj elements are gathered, with no check for equal names. The
// new objects belong to whoever owns target.
BOOL CWorkSpaceObj::ImportRecipes(CRecipeList& target, const CString& path)
{
    CYJXml xml;
    if (!xml.Load(path))
        return FALSE;
    CYJXmlNode spaces = xml.SelectNodes("Configuration/WorkSpaceObj");
    const long n = spaces.GetCount();
    for (long i = 0; i < n; ++i) {
        ReadChildren<CRecipeObj>(spaces, "RecipeObj", [&target](CRecipeObj* r) { target.push_back(r); });
        spaces.MoveNext();
    }
    return TRUE;
}
