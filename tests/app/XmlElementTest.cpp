// The XML elements of the record objects: what is written, and what a missing child reads as.
#include "app/ScriptFileObj.h"
#include "app/YJXml.h"
#include "app/YjgFileObj.h"

#include <gtest/gtest.h>

namespace {

// Writes one object's element under a root and returns the document.
template <class T>
std::unique_ptr<CYJXml> Written(const T& object)
{
    // The caller owns the returned document, and node paths in it begin at "Root". CreateRoot is
    // checked with EXPECT and not ASSERT because ASSERT returns without a value and compiles only
    // in functions that return void.
    auto xml = std::make_unique<CYJXml>();
    EXPECT_TRUE(xml->CreateRoot("Root"));
    object.WriteXml(*xml);
    return xml;
}

template <class T>
void ReadFirst(CYJXml& xml, const char* path, T& object)
{
    CYJXmlNode node = xml.SelectNodes(path);
    // The path must match exactly one element, so a duplicate element fails here as well as a
    // missing one. A failed ASSERT leaves only this helper: the calling test goes on with an
    // object that was not read, and its own expectations then fail too.
    ASSERT_EQ(node.GetCount(), 1);
    object.ReadXml(node);
}

template <class T>
void ReadText(const char* text, const char* path, T& object)
{
    CYJXml xml;
    // The document is local, so the object must hold nothing that points into it once the read is
    // done. Text that does not parse stops the helper before the path lookup.
    ASSERT_TRUE(xml.LoadXml(text));
    ReadFirst(xml, path, object);
}

// Returns name and text of each direct child in document order. Comparing the result with a vector
// therefore checks the order and number of the children, not just their values.
std::vector<std::pair<CString, CString>> Children(CYJXml& xml, const char* path)
{
    std::vector<std::pair<CString, CString>> out;
    CYJXmlNode element = xml.SelectSingleNode(path);
    CYJXmlNode child = element.GetFirstChild();
    // Stepping past the last sibling gives an empty node, which ends the loop. An element without
    // children gives an empty list by the same test.
    while (!child.IsEmpty()) {
        out.emplace_back(child.GetName(), child.GetText());
        child = child.GetNextSibling();
    }
    return out;
}

}  // namespace

TEST(XmlElements, NewScriptFileEntry)
{
    CScriptFileObj s;
    auto xml = Written(s);
    // The list pins the state of a new object as well as the element layout: type 1001 and a
    // window rectangle of 0, 0, 500, 400. Adding, removing or reordering a child in WriteXml
    // changes this result.
    const std::vector<std::pair<CString, CString>> expected = {
        {"strFileName", ""}, {"nFileType", "1001"}, {"rcWndPosL", "0"}, {"rcWndPosT", "0"},
        {"rcWndPosR", "500"}, {"rcWndPosB", "400"}, {"strCaption", ""}};
    EXPECT_EQ(Children(*xml, "Root/ScriptFileObj"), expected);
    // After the element the root is current again.
    EXPECT_TRUE(xml->AddChildTextNode("After", "x"));
    EXPECT_EQ(xml->GetNodeVal("Root/After", CString("-")), "x");

    // A new object starts with type 1001 and right edge 500, yet after this read both are 0. A
    // missing child overwrites the field with zero; it does not leave the default in place. Only
    // the bottom edge is in the text, so it alone becomes 9.
    CScriptFileObj back;
    ReadText("<R><ScriptFileObj><strFileName>a.scp</strFileName><rcWndPosB>9</rcWndPosB></ScriptFileObj></R>",
             "R/ScriptFileObj", back);
    EXPECT_EQ(back.strFileName, "a.scp");
    EXPECT_EQ(back.nFileType, 0u);
    EXPECT_EQ(back.rcWndPos.right, 0);
    EXPECT_EQ(back.rcWndPos.bottom, 9);
}

TEST(XmlElements, VariableRoundTrip)
{
    CParamObj p;
    p.strName = "Flow";
    p.m_value = QZ_VALUE(2.5);
    p.strDesc = "desc";
    p.strOther = "alarm";
    p.m_nUniqueID = 1007;
    p.m_bSaveData = 1;
    // Fractions such as 1.25, 2.5 and 5.5 are exact in binary and fit in six decimals. They
    // survive the trip through text unchanged, so plain equality works on the doubles below.
    p.m_dInit = 1.25;
    p.m_dMin = -3.0;
    p.m_dMax = 80.0;
    p.m_bCycle = 1;
    p.m_nEachCycle = 4;
    p.m_varType = 101;
    p.m_dLowLowValue = -1.0;
    p.m_dLowValue = 2.0;
    p.m_dHighValue = 70.0;
    p.m_dHighHighValue = 75.0;
    p.m_bWarning = p.m_bWarningLowLow = p.m_bWarningLow = p.m_bWarningHigh = p.m_bWarningHighHigh = 1;
    p.dCurValue = 5.5;
    p.m_strConnnectDB = "db";
    p.m_VarAddr = "addr";
    p.m_nSafetyZone = 3;
    p.nCurZone = 2;
    p.nAlarmGroup = 8;
    p.DataType = "4bit_int";
    p.DevName = "DB1[2]";
    p.RegAddr = 40001;
    p.VarType = 4;
    p.DevAddr = 7;
    p.RTU = 1;
    p.Ip = "127.0.0.1";
    p.TimeOut = "500";
    p.TCP = 1;
    p.Port = 1502;
    p.Crc = 1;
    p.LinkToDB = 1;
    p.ExpTag = 0;
    p.RecordEvent = 1;
    p.AsScriptObj = 1;
    auto xml = Written(p);
    auto children = Children(*xml, "Root/ParamObj");
    // The fatal check guards the fixed indexes below, since children[42] exists only when all 43
    // are there. First, third and last names are pinned, so a child inserted in between shows up
    // in the count.
    ASSERT_EQ(children.size(), 43u);
    EXPECT_EQ(children[0].first, "TagName");
    EXPECT_EQ(children[2], (std::pair<CString, CString>{"PropertyValue", "2.500000"}));
    EXPECT_EQ(children[42].first, "AsScriptObj");

    CParamObj back;
    ReadFirst(*xml, "Root/ParamObj", back);
    EXPECT_EQ(back.strName, "Flow");
    EXPECT_EQ(back.m_value, p.m_value);
    EXPECT_EQ(back.m_nUniqueID, 1007);
    EXPECT_EQ(back.m_dHighHighValue, 75.0);
    EXPECT_EQ(back.dCurValue, 5.5);
    EXPECT_EQ(back.m_VarAddr, "addr");
    EXPECT_EQ(back.RegAddr, 40001);
    EXPECT_EQ(back.DevAddr, 7);
    EXPECT_EQ(back.Port, 1502u);
    EXPECT_EQ(back.ExpTag, 0);
    EXPECT_EQ(back.AsScriptObj, 1);
    EXPECT_EQ(back.m_nSafetyZone, 3);
    EXPECT_EQ(back.TimeOut, "500");
}

TEST(XmlElements, TypedValuesOfEveryCode)
{
    // One value for each way of building a QZ_VALUE used here, with the text that PropertyValue
    // must hold for it. Float and double are both written with six decimals.
    struct Case {
        QZ_VALUE value;
        const char* text;
    };
    const Case cases[] = {
        {QZ_VALUE::FromBool(1), "1"},       {QZ_VALUE(CString("abc")), "abc"}, {QZ_VALUE(-12), "-12"},
        {QZ_VALUE(0.5f), "0.500000"},       {QZ_VALUE(-2.25), "-2.250000"},    {QZ_VALUE::FromDWord(42), "42"},
        {QZ_VALUE::FromColor(0xD9D9D9), "14277081"},
    };
    for (const Case& c : cases) {
        CParamObj p;
        p.m_value = c.value;
        auto xml = Written(p);
        EXPECT_EQ(xml->GetNodeVal("Root/ParamObj/PropertyValue", CString("-")), c.text) << c.text;
        CParamObj back;
        // The new object has no knowledge of the type used in the case, so the type has to come
        // back from the element together with the value.
        ReadFirst(*xml, "Root/ParamObj", back);
        EXPECT_EQ(back.m_value, c.value) << c.text;
    }
    // A date keeps its day (the time of day is not written).
    CParamObj d;
    // The time 13:30 is there to be lost: only midnight of the same day comes back. 29 February
    // also shows that a leap day survives the conversion to text and back.
    d.m_value = QZ_VALUE(COleDateTime(2024, 2, 29, 13, 30, 0));
    auto xml = Written(d);
    CParamObj back;
    ReadFirst(*xml, "Root/ParamObj", back);
    // Type code 6 is the date. The check is fatal because m_dtValue means something only when the
    // value has that type.
    ASSERT_EQ(back.m_value.GetType(), 6);
    EXPECT_EQ(back.m_value.m_dtValue, COleDateTime(2024, 2, 29, 0, 0, 0));
}

TEST(XmlElements, UnknownTypeCodeWritesNoValueAndReadKeepsTheValue)
{
    CParamObj p;
    // With code 9 the writer has no text form to choose, so the PropertyValue child is left out
    // altogether, not written empty.
    p.m_value.SetType(9);
    auto xml = Written(p);
    EXPECT_TRUE(xml->SelectSingleNode("Root/ParamObj/PropertyValue").IsEmpty());
    CParamObj back;
    // The object is given the integer 3 beforehand so that an untouched value can be told from a
    // cleared one. Reading code 9 changes neither its type nor its number.
    back.m_value = QZ_VALUE(3);
    ReadText("<R><ParamObj><PropertyValueType>9</PropertyValueType></ParamObj></R>", "R/ParamObj", back);
    EXPECT_EQ(back.m_value, QZ_VALUE(3));
}

TEST(XmlElements, MissingVariableChildrenGiveZeroNotTheDefaults)
{
    CParamObj p;
    // Seeded with 7.0 to show that it is replaced. Type code 4 is known, so the missing
    // PropertyValue reads as the double 0.0; an unknown code would have left the 7.0 alone.
    p.m_value = QZ_VALUE(7.0);
    ReadText("<R><ParamObj><TagName>X</TagName><PropertyValueType>4</PropertyValueType>"
             "<TagCycleNumber>5</TagCycleNumber></ParamObj></R>",
             "R/ParamObj", p);
    EXPECT_EQ(p.strName, "X");
    EXPECT_EQ(p.m_value, QZ_VALUE(0.0));
    EXPECT_EQ(p.ExpTag, 0);
    EXPECT_EQ(p.Port, 0u);
    EXPECT_EQ(p.m_nSafetyZone, 0);
    EXPECT_EQ(p.m_dMax, 0.0);
    EXPECT_EQ(p.m_strConnnectDB, "");
    // TagCycleNumber holds 5 in the text, but the field ends up as 1.
    EXPECT_EQ(p.m_bCycle, 1);  // read as a flag
}

TEST(XmlElements, UserRoundTripAndItsChildNames)
{
    CUserObj u;
    u.m_strName = "op";
    u.m_strTrueName = "Operator One";
    u.m_strPassword = "pw";
    u.m_strDescription = "shift A";
    u.m_nType = 3;
    u.m_bUserFlag = 0;
    u.m_bCanLogin = 1;
    u.m_bCanExit = 0;
    u.m_arrAreas = {3, 7, 12};
    u.m_nMaxLoginTries = 9;
    // The user element borrows child names that do not describe their content: the password is
    // under strConnnectDB, the areas under strDBTag joined by commas, the true name under
    // TagOther. Both directions must keep these names, or files already saved lose the values.
    auto xml = Written(u);
    EXPECT_EQ(xml->GetNodeVal("Root/UserObj/strConnnectDB", CString("-")), "pw");
    EXPECT_EQ(xml->GetNodeVal("Root/UserObj/strDBTag", CString("-")), "3,7,12");
    EXPECT_EQ(xml->GetNodeVal("Root/UserObj/TagOther", CString("-")), "Operator One");
    CUserObj back;
    // Set to 2 while the written user has 9. If the number were ever added to the element, the
    // last check would see 9; if the read cleared absent fields, it would see 0.
    back.m_nMaxLoginTries = 2;
    ReadFirst(*xml, "Root/UserObj", back);
    EXPECT_EQ(back.m_strName, "op");
    EXPECT_EQ(back.m_strTrueName, "Operator One");
    EXPECT_EQ(back.m_strPassword, "pw");
    EXPECT_EQ(back.m_strDescription, "shift A");
    EXPECT_EQ(back.m_nType, 3);
    EXPECT_EQ(back.m_bUserFlag, 0);
    EXPECT_EQ(back.m_bCanLogin, 1);
    EXPECT_EQ(back.m_bCanExit, 0);
    EXPECT_EQ(back.m_arrAreas, (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(back.m_nMaxLoginTries, 2);  // not in the element
}

TEST(XmlElements, HotKeyConditionRecipe)
{
    CKeyObj k;
    k.CtrlKey = 1;
    k.KeyPressed = 4;
    k.KeyEventType = 3;
    k.KeyScript = "trend.yjg";
    k.KeyExpression = "a=1;";
    auto kx = Written(k);
    CKeyObj kb;
    ReadFirst(*kx, "Root/KeyObj", kb);
    EXPECT_EQ(kb.CtrlKey, 1);
    EXPECT_EQ(kb.KeyPressed, 4);
    EXPECT_EQ(kb.KeyEventType, 3);
    EXPECT_EQ(kb.KeyScript, "trend.yjg");
    EXPECT_EQ(kb.KeyExpression, "a=1;");
    CKeyObj bare;
    // The word True is accepted for a flag and gives 1. The other children are absent and read as
    // zero.
    ReadText("<R><KeyObj><AltKey>True</AltKey></KeyObj></R>", "R/KeyObj", bare);
    EXPECT_EQ(bare.AltKey, 1);
    EXPECT_EQ(bare.KeyPressed, 0);     // F1
    EXPECT_EQ(bare.KeyEventType, 0);   // action -1

    CConditionObj c;
    c.ConditionSaveType = 4;
    c.ConditionType = 1;
    c.ConditionExpressionValue = "x>1";
    auto cx = Written(c);
    CConditionObj cb;
    ReadFirst(*cx, "Root/ConditionObj", cb);
    EXPECT_EQ(cb.ConditionSaveType, 4);
    EXPECT_EQ(cb.ConditionType, 1);
    EXPECT_EQ(cb.ConditionExpressionValue, "x>1");
    CConditionObj cbare;
    // An element with no content still matches the path once, so the read takes place and the
    // missing save type becomes 0.
    ReadText("<R><ConditionObj/></R>", "R/ConditionObj", cbare);
    EXPECT_EQ(cbare.ConditionSaveType, 0);

    CRecipeObj r;
    r.RecipeName = "batch";
    // The semicolons separate assignments inside a single text. The element carries them as they
    // are, and the whole text must come back in one piece.
    r.RecipeExpressionValue = "a=1;b=2;";
    r.RecipeDescription = "d";
    auto rx = Written(r);
    CRecipeObj rb;
    ReadFirst(*rx, "Root/RecipeObj", rb);
    EXPECT_EQ(rb.RecipeName, "batch");
    EXPECT_EQ(rb.RecipeExpressionValue, "a=1;b=2;");
    EXPECT_EQ(rb.RecipeDescription, "d");
}
