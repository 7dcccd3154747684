// The shape entries of app driven by real JScript and VBScript on a real run-time view whose
// screen comes from a file: one table of scripts, each written in both languages, that must
// leave the screen and the variables x, y and z in the same state. A stale handle, 0 and a
// number that was never a handle behave as no shape everywhere.
#include "korvane/QZArcShapes.h"
#include "korvane/QZBackShape.h"
#include "korvane/QZBasicShapes.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZFormat.h"
#include "korvane/QZGridShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZListCtrlShape.h"
#include "korvane/QZMetaFileShapes.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZToolBoxPage.h"
#include "platform/archive/CArchive.h"
#include "screens/scripts/ViewScripts.h"
#include "script/HMIScriptMethodHost.h"

#include "ScreenScriptFixture.h"

#include <QImage>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace {

// A row holds the same steps in JScript and VBScript and the numbers that x, y and z must hold
// afterwards. An empty check means that the numbers alone decide. name becomes part of the
// generated test's name, so it must be unique and keep to letters, digits and underscores.
struct Case {
    const char* name;
    const char* js;
    const char* vb;
    double x, y, z;
    // further checks on the screen after the script
    std::function<void(CQuillmarkView*)> check;
};

// The screen: "tank" (key 2 "T-2"), a composite "group" holding "Pump1", and the two boxes
// "a" and "b" joined at their centre ports by the link "ab".
CExtDataModel* BuildScreen(CExtDataModel& m)
{
    // Later checks depend on this order of insertion: the tank is shape 0, and the model ends up
    // with five top-level shapes, namely the tank, the group, the two boxes and the link. Scripts
    // look the boxes up by the keys boxa and boxb; A and B are just their captions.
    auto* tank = new CQZRectShape;
    tank->Create(QZPRect(10, 10, 60, 60), "Tank");
    tank->SetKeyId1("tank");
    tank->SetKeyId2("T-2");
    tank->SetBkColor(RGB(0, 160, 0));
    m.InsertShape(tank);

    auto* group = new CQZCompositeShape;
    group->Create(QZPRect(100, 20, 160, 80), "Group");
    group->SetKeyId1("group");
    auto* pump = new CQZRectShape;
    pump->Create(QZPRect(110, 30, 150, 70), "Pump");
    pump->SetKeyId1("Pump1");
    // The pump goes into the group and not into the model's own list, so it does not count towards
    // the five. Finding it by key shows that the search goes down into composites.
    group->AddShape(pump);
    m.InsertShape(group);

    auto* a = new CQZRectShape;
    a->Create(QZPRect(20, 100, 60, 140), "A");
    a->SetKeyId1("boxa");
    auto* b = new CQZRectShape;
    b->Create(QZPRect(200, 100, 240, 140), "B");
    b->SetKeyId1("boxb");
    m.InsertShape(a);
    m.InsertShape(b);
    auto* link = new CQZLinkShape;
    // The ends are the centres of the boxes, (20 + 60) / 2 = 40 and (200 + 240) / 2 = 220 at y =
    // 120, so they agree with the ports joined next.
    link->Create(QZPRect(40, 120, 220, 120), "ab");
    link->SetKeyId1("ab");
    // An existing centre port is used; otherwise one is made at the fractions 0.5, 0.5 of the box.
    // Box a is the from end and box b the to end, which the link cases rely on when they ask for a
    // direction.
    link->ConnectPorts(a->GetCenterPort() ? a->GetCenterPort() : a->CreateDefaultPort(0.5, 0.5),
                       b->GetCenterPort() ? b->GetCenterPort() : b->CreateDefaultPort(0.5, 0.5));
    m.InsertShape(link);
    return &m;
}

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name; without
// it the struct would be dumped as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Searches the running view's model and not the one BuildScreen filled, so a check sees what the
// script did. Callers that dereference the result at once do so for keys their script leaves in
// place.
CQZDrawShape* Key(CQuillmarkView* v, const char* key) { return v->GetModel()->FindRuntimeShape(key); }

// Answers are often packed by decimal place: in LinkGraph x = 11 is one link on the screen times
// 10 plus one link at box a. VBScript's True counts as -1 in arithmetic, so those versions add 1,
// 10 or 100 under an If. TypedReadsCutAsDeclared expects a signed 16-bit cut: 40000 - 65536 =
// -25536 and 70000 - 65536 = 4464. In PropertyChangesAreUndoSteps the values 5, 9 and 7 are three
// steps: one Undo gives 9, two more give 0, and Redo gives 5, hence z = 50.
const Case kCases[] = {
    {"FindByKeyAtDepth",
     "x.Value = app.GetShapeType(app.FindShapeWithKey1('  PUMP1 '));\n"
     "y.Value = app.FindShapeWithKeyInComp1(app.FindShapeWithKey1('tank'), 'pump1') + app.FindShapeWithKey1('   ');\n"
     "z.Value = (app.FindShapeWithKeyInComp1(app.FindShapeWithKey1('group'), 'Pump1') != 0 && "
     "app.FindShapeWithKey2('T-2') == app.FindShapeWithKey1('tank')) ? 1 : 0;",
     "x.Value = app.GetShapeType(app.FindShapeWithKey1(\"  PUMP1 \"))\n"
     "y.Value = app.FindShapeWithKeyInComp1(app.FindShapeWithKey1(\"tank\"), \"pump1\") + app.FindShapeWithKey1(\"   \")\n"
     "z.Value = 0\n"
     "If app.FindShapeWithKeyInComp1(app.FindShapeWithKey1(\"group\"), \"Pump1\") <> 0 And "
     "app.FindShapeWithKey2(\"T-2\") = app.FindShapeWithKey1(\"tank\") Then z.Value = 1",
     QZ_TYPE_RECT, 0, 1, nullptr},
    {"MoveScaleRotate",
     "var h = app.FindShapeWithKey1('tank');\n"
     "app.MoveShape(h, 100, 40); app.ScaleFromCenter(h, 2, 2);\n"
     "x.Value = app.GetSnapXPos(h); y.Value = app.GetSnapWidth(h);\n"
     "app.RotateFromCenter(h, 90); z.Value = app.GetBoundHeight(0) + app.GetSnapYPos(12345);",
     "h = app.FindShapeWithKey1(\"tank\")\n"
     "app.MoveShape h, 100, 40 : app.ScaleFromCenter h, 2, 2\n"
     "x.Value = app.GetSnapXPos(h) : y.Value = app.GetSnapWidth(h)\n"
     "app.RotateFromCenter h, 90 : z.Value = app.GetBoundHeight(0) + app.GetSnapYPos(12345)",
     85, 100, 1,
     [](CQuillmarkView* v) {
         // The move takes the tank to (110,50)-(160,100). Doubling it about its centre (135,75)
         // gives 100 by 100 from (85,25), hence x = 85 and y = 100. The two reads without a shape,
         // on 0 and on 12345, add up to z = 1.
         CQZDrawShape* t = Key(v, "tank");
         EXPECT_EQ(t->GetDrawRect(), QZPRect(85, 25, 185, 125));
         // Angles are held in tenths of a degree, so the script's 90 is 900 here. A square turned
         // a quarter about its own centre covers the same rectangle, so the rectangle check cannot
         // show the turn.
         EXPECT_EQ(t->GetRotateAngle(), 900);
         EXPECT_DOUBLE_EQ(t->GetScaleX(), 2.0);
     }},
    {"PointListBuildsLines",
     "app.MPreparePtAry(); x.Value = app.MAddPolylineShape('Line A');\n"
     "app.MAddPtToAry(10, 150); app.MAddPtToAry(60, 190); app.MAddPtToAry(110, 150);\n"
     "var a = app.MAddPolylineShape('Line A'), b = app.MAddPolylineShape('Line A');\n"
     "y.Value = app.GetShapePointCount(a) * 10 + app.GetShapePointYAt(b, 1) / 190;\n"
     "z.Value = (a != b && app.FindShapeWithinDataModel(b) && app.GetModifiedFlag()) ? 1 : 0;",
     "app.MPreparePtAry : x.Value = app.MAddPolylineShape(\"Line A\")\n"
     "app.MAddPtToAry 10, 150 : app.MAddPtToAry 60, 190 : app.MAddPtToAry 110, 150\n"
     "a = app.MAddPolylineShape(\"Line A\") : b = app.MAddPolylineShape(\"Line A\")\n"
     "y.Value = app.GetShapePointCount(a) * 10 + app.GetShapePointYAt(b, 1) / 190\n"
     "z.Value = 0\n"
     "If a <> b And app.FindShapeWithinDataModel(b) And app.GetModifiedFlag() Then z.Value = 1",
     0, 31, 1,
     [](CQuillmarkView* v) {
         // The first call finds an empty point list and gives 0, hence x = 0. Both later calls get
         // the same three points, as making a line does not use the list up: y = 3 * 10 + 190 /
         // 190 = 31.
         int lines = 0;
         CString name1, name2;
         // The first match fills name1 and a later one name2. The names are compared because two
         // shapes may share a caption but not an object name.
         for (CQZDrawShape* s : v->GetModel()->GetShapes())
             if (s->GetType() == QZ_TYPE_LINE && s->GetObjectCaption() == "Line A")
                 (lines++ ? name2 : name1) = s->GetObjectName();
         EXPECT_EQ(lines, 2);
         EXPECT_STRNE(name1.GetString(), name2.GetString());
     }},
    {"UserPropertiesFrom10000",
     "var h = app.FindShapeWithKey1('tank');\n"
     "x.Value = (app.AddIntUserProperty(h, 9999, 1) ? 1 : 0) + (app.AddIntUserProperty(h, 10000, 7) ? 10 : 0) + "
     "(app.AddIntUserProperty(h, 10000, 8) ? 100 : 0);\n"
     "y.Value = app.GetShapeIntProp(h, 10000) + (app.AddStringUserProperty(0, 10001, 's') ? 1 : 0);\n"
     "app.ChangeShapeColorWithoutUndo(h, 10002, 255); app.ChangeShapeDWordWithoutUndo(h, 10003, 255);\n"
     "z.Value = app.GetShapeColorProp(h, 10002) + app.GetShapeDwordProp(h, 10003);",
     "h = app.FindShapeWithKey1(\"tank\")\n"
     "x.Value = 0\n"
     "If app.AddIntUserProperty(h, 9999, 1) Then x.Value = x.Value + 1\n"
     "If app.AddIntUserProperty(h, 10000, 7) Then x.Value = x.Value + 10\n"
     "If app.AddIntUserProperty(h, 10000, 8) Then x.Value = x.Value + 100\n"
     "y.Value = app.GetShapeIntProp(h, 10000)\n"
     "If app.AddStringUserProperty(0, 10001, \"s\") Then y.Value = y.Value + 1\n"
     "app.ChangeShapeColorWithoutUndo h, 10002, 255 : app.ChangeShapeDWordWithoutUndo h, 10003, 255\n"
     "z.Value = app.GetShapeColorProp(h, 10002) + app.GetShapeDwordProp(h, 10003)",
     10, 7, 510,
     [](CQuillmarkView* v) {
         QZ_VALUE c, d;
         // Number 9999 is refused and 10000 can be added once, so x = 0 + 10 + 0 and the first
         // value, 7, stays. Adding to shape 0 fails and leaves y at 7. The assertion comes first
         // because the next line dereferences the entry.
         ASSERT_TRUE(Key(v, "tank")->GetPropertyBag().Find(10002));
         // Both properties hold 255, so z = 510 cannot tell them apart; the stored type has to
         // show which one was written as a colour and which as a double word.
         EXPECT_EQ(Key(v, "tank")->GetPropertyBag().Find(10002)->GetType(), QZ_VALUE::QZ_VT_COLOR);
         EXPECT_EQ(Key(v, "tank")->GetPropertyBag().Find(10003)->GetType(), QZ_VALUE::QZ_VT_DWORD);
     }},
    {"TypedReadsCutAsDeclared",
     "var h = app.FindShapeWithKey1('tank');\n"
     "app.ChangeSingleShapeIntProp(h, 40000, 10010); app.ChangeSingleShapeIntProp(h, 70000, 10011);\n"
     "x.Value = app.GetShapeUINTProp(h, 10010); y.Value = app.GetShapeUINTProp(h, 10011);\n"
     "app.ChangeModelColorProp(0x123456, 2); z.Value = app.GetModelColorProp(2.9);",
     "h = app.FindShapeWithKey1(\"tank\")\n"
     "app.ChangeSingleShapeIntProp h, 40000, 10010 : app.ChangeSingleShapeIntProp h, 70000, 10011\n"
     "x.Value = app.GetShapeUINTProp(h, 10010) : y.Value = app.GetShapeUINTProp(h, 10011)\n"
     "app.ChangeModelColorProp &H123456, 2 : z.Value = app.GetModelColorProp(2.9)",
     -25536, 4464, 0x123456, nullptr},
    {"LinkGraph",
     "var a = app.FindShapeWithKey1('boxa'), l = app.GetLinkAt(0);\n"
     "x.Value = app.GetLinkCount() * 10 + app.GetShapeLinksCount(a);\n"
     "y.Value = (app.GetLinkFromShape(l) == a && app.GetShapeLinksAtIndex(a, 0) == l && "
     "app.GetLinkToShape(l) == app.FindShapeWithKey1('boxb')) ? 1 : 0;\n"
     "z.Value = app.GetLinkAt(1) + app.GetLinkAt(-1) + app.GetShapeLinksCount(l) + app.GetShapeLinksAtIndex(a, 1);",
     "a = app.FindShapeWithKey1(\"boxa\") : l = app.GetLinkAt(0)\n"
     "x.Value = app.GetLinkCount() * 10 + app.GetShapeLinksCount(a)\n"
     "y.Value = 0\n"
     "If app.GetLinkFromShape(l) = a And app.GetShapeLinksAtIndex(a, 0) = l And "
     "app.GetLinkToShape(l) = app.FindShapeWithKey1(\"boxb\") Then y.Value = 1\n"
     "z.Value = app.GetLinkAt(1) + app.GetLinkAt(-1) + app.GetShapeLinksCount(l) + app.GetShapeLinksAtIndex(a, 1)",
     11, 1, 0, nullptr},
    {"LinkGraphByDirection",
     "var a = app.FindShapeWithKey1('boxa'), b = app.FindShapeWithKey1('boxb'), l = app.GetLinkAt(0);\n"
     "x.Value = app.GetShapeFromLinksCount(a) * 1000 + app.GetShapeToLinksCount(a) * 100 + "
     "app.GetDirectLinkedToShapeCount(b) * 10 + app.GetAllLinkedFromShapeCount(b);\n"
     "y.Value = (app.GetShapeToLinksAtIndex(b, 0) == l ? 1 : 0) + (app.GetDirectLinkedFromShapeAt(a, 0) == b ? 10 : 0) + "
     "(app.GetAllLinkedShapeAt(b, 0) == a ? 100 : 0) + (app.GetAllLinkedToShapeAt(b, 0) == a ? 1000 : 0);\n"
     "z.Value = app.GetDirectLinkedShapeAt(a, 1) + app.GetAllLinkedFromShapeAt(a, -1) + app.GetShapeFromLinksAtIndex(l, 0) + "
     "app.GetDirectLinkedShapeCount(app.FindShapeWithKey1('tank')) + app.GetAllLinkedShapeCount(a) * 10 + "
     "app.GetAllLinkedToShapeCount(12345);",
     "a = app.FindShapeWithKey1(\"boxa\") : b = app.FindShapeWithKey1(\"boxb\") : l = app.GetLinkAt(0)\n"
     "x.Value = app.GetShapeFromLinksCount(a) * 1000 + app.GetShapeToLinksCount(a) * 100 + "
     "app.GetDirectLinkedToShapeCount(b) * 10 + app.GetAllLinkedFromShapeCount(b)\n"
     "y.Value = 0\n"
     "If app.GetShapeToLinksAtIndex(b, 0) = l Then y.Value = 1\n"
     "If app.GetDirectLinkedFromShapeAt(a, 0) = b Then y.Value = y.Value + 10\n"
     "If app.GetAllLinkedShapeAt(b, 0) = a Then y.Value = y.Value + 100\n"
     "If app.GetAllLinkedToShapeAt(b, 0) = a Then y.Value = y.Value + 1000\n"
     "z.Value = app.GetDirectLinkedShapeAt(a, 1) + app.GetAllLinkedFromShapeAt(a, -1) + app.GetShapeFromLinksAtIndex(l, 0) + "
     "app.GetDirectLinkedShapeCount(app.FindShapeWithKey1(\"tank\")) + app.GetAllLinkedShapeCount(a) * 10 + "
     "app.GetAllLinkedToShapeCount(12345)",
     1010, 1111, 10, nullptr},
    {"CloneThenAddAndStaleHandles",
     "var c = app.CloneShape(app.FindShapeWithKey1('tank'));\n"
     "x.Value = app.GetShapeType(c) * 10 + (app.AddShapeWithoutUndo(c) == c ? 1 : 0);\n"
     "app.MoveShape(c, 0, 200); y.Value = app.GetShapeType(c);\n"
     "app.RemoveShapeWithoutUndo(c); z.Value = app.GetShapeType(c) + app.AddShapeWithoutUndo(c) + app.GetShapeType(12345);\n"
     "app.RotateFromCenter(c, 30); app.RemoveShapeWithoutUndo(c); app.RemoveShapeWithoutUndo(0);",
     "c = app.CloneShape(app.FindShapeWithKey1(\"tank\"))\n"
     "x.Value = app.GetShapeType(c) * 10\n"
     "If app.AddShapeWithoutUndo(c) = c Then x.Value = x.Value + 1\n"
     "app.MoveShape c, 0, 200 : y.Value = app.GetShapeType(c)\n"
     "app.RemoveShapeWithoutUndo c : z.Value = app.GetShapeType(c) + app.AddShapeWithoutUndo(c) + app.GetShapeType(12345)\n"
     "app.RotateFromCenter c, 30 : app.RemoveShapeWithoutUndo c : app.RemoveShapeWithoutUndo 0",
     1, QZ_TYPE_RECT, 0,  // a copy off the screen is no shape of it until placed
     [](CQuillmarkView* v) { EXPECT_EQ(v->GetModel()->GetCompsCount(), 5); }},
    {"Selection",
     "var a = app.FindShapeWithKey1('boxa'), b = app.FindShapeWithKey1('boxb');\n"
     "app.SelectShape(a); app.AddToSelection(b); app.AddToSelection(app.GetLinkAt(0));\n"
     "x.Value = app.GetSelectionCount() * 10 + app.GetSelectedLinkCount();\n"
     "app.RemoveCurShapeToSelection(a);\n"
     "y.Value = (app.IsShapeSelected(a) ? 10 : 0) + (app.IsShapeSelected(b) ? 1 : 0);\n"
     "app.ChangeSelectionColorProp(255, 10020); z.Value = app.GetShapeColorProp(b, 10020) + app.GetSelection(7);",
     "a = app.FindShapeWithKey1(\"boxa\") : b = app.FindShapeWithKey1(\"boxb\")\n"
     "app.SelectShape a : app.AddToSelection b : app.AddToSelection app.GetLinkAt(0)\n"
     "x.Value = app.GetSelectionCount() * 10 + app.GetSelectedLinkCount()\n"
     "app.RemoveCurShapeToSelection a\n"
     "y.Value = 0\n"
     "If app.IsShapeSelected(a) Then y.Value = 10\n"
     "If app.IsShapeSelected(b) Then y.Value = y.Value + 1\n"
     "app.ChangeSelectionColorProp 255, 10020 : z.Value = app.GetShapeColorProp(b, 10020) + app.GetSelection(7)",
     31, 1, 255, nullptr},
    {"BackgroundLayer",
     "var c = app.CloneShape(app.FindShapeWithKey1('tank')); app.AddShapeToBack(c); app.AddShapeToBack(0);\n"
     "x.Value = app.GetBackgroundShapeCount(); y.Value = (app.GetBackShapeAt(0) == c) ? app.GetShapeType(c) : -1;\n"
     "app.RemoveAllShapesFromBack(); z.Value = app.GetBackgroundShapeCount() + app.GetShapeType(c);",
     "c = app.CloneShape(app.FindShapeWithKey1(\"tank\")) : app.AddShapeToBack c : app.AddShapeToBack 0\n"
     "x.Value = app.GetBackgroundShapeCount() : y.Value = -1\n"
     "If app.GetBackShapeAt(0) = c Then y.Value = app.GetShapeType(c)\n"
     "app.RemoveAllShapesFromBack : z.Value = app.GetBackgroundShapeCount() + app.GetShapeType(c)",
     1, QZ_TYPE_RECT, 0, nullptr},
    {"PointEditsOutOfRangeChangeNothing",
     "app.MPreparePtAry(); app.MAddPtToAry(10, 10); app.MAddPtToAry(50, 10);\n"
     "var l = app.MAddPolylineShape('L');\n"
     "app.InsertShapePoint(l, 1, 30, 40); app.InsertShapePoint(l, 9, 0, 0); app.RemoveShapePoint(l, -1);\n"
     "app.SetShapePointAt(l, 5, 1, 1); app.AddShapePoint(l, 70, 10);\n"
     "x.Value = app.GetShapePointCount(l); y.Value = app.GetShapePointYAt(l, 1) + app.GetShapePointXAt(l, 99);\n"
     "z.Value = app.GetSnapHeight(l);",
     "app.MPreparePtAry : app.MAddPtToAry 10, 10 : app.MAddPtToAry 50, 10\n"
     "l = app.MAddPolylineShape(\"L\")\n"
     "app.InsertShapePoint l, 1, 30, 40 : app.InsertShapePoint l, 9, 0, 0 : app.RemoveShapePoint l, -1\n"
     "app.SetShapePointAt l, 5, 1, 1 : app.AddShapePoint l, 70, 10\n"
     "x.Value = app.GetShapePointCount(l) : y.Value = app.GetShapePointYAt(l, 1) + app.GetShapePointXAt(l, 99)\n"
     "z.Value = app.GetSnapHeight(l)",
     4, 40, 30, nullptr},
    {"PropertyChangesAreUndoSteps",
     "var h = app.FindShapeWithKey1('tank');\n"
     "app.ChangeSingleShapeIntProp(h, 5, 1924); app.ChangeSingleShapeIntProp(h, 9, 1924);\n"
     "app.SelectShape(h); app.ChangeSelectionIntProp(7, 1924); app.ChangeSingleShapeIntProp(0, 1, 1924);\n"
     "x.Value = app.GetShapeIntProp(h, 1924); app.Undo(); y.Value = app.GetShapeIntProp(h, 1924);\n"
     "app.Undo(); app.Undo(); z.Value = app.GetShapeIntProp(h, 1924) + (app.CanUndo() ? 100 : 0);\n"
     "app.Redo(); z.Value += 10 * app.GetShapeIntProp(h, 1924);",
     "h = app.FindShapeWithKey1(\"tank\")\n"
     "app.ChangeSingleShapeIntProp h, 5, 1924 : app.ChangeSingleShapeIntProp h, 9, 1924\n"
     "app.SelectShape h : app.ChangeSelectionIntProp 7, 1924 : app.ChangeSingleShapeIntProp 0, 1, 1924\n"
     "x.Value = app.GetShapeIntProp(h, 1924) : app.Undo : y.Value = app.GetShapeIntProp(h, 1924)\n"
     "app.Undo : app.Undo : z.Value = app.GetShapeIntProp(h, 1924)\n"
     "If app.CanUndo() Then z.Value = z.Value + 100\n"
     "app.Redo : z.Value = z.Value + 10 * app.GetShapeIntProp(h, 1924)",
     7, 9, 50, nullptr},
    {"SimplePathShapesByType",
     "var a = app.AddSimplePathShape(400, 20, 460, 80, 4), b = app.AddSimplePathShape(0, 0, 8, 15, 0);\n"
     "x.Value = app.GetShapePointCount(a); y.Value = app.AddSimplePathShape(10, 10, 50, 50, 99) + (app.IsShapeClosed(b) ? 1 : 0);\n"
     "z.Value = app.GetModifiedFlag() ? 1 : 0;",
     "a = app.AddSimplePathShape(400, 20, 460, 80, 4) : b = app.AddSimplePathShape(0, 0, 8, 15, 0)\n"
     "x.Value = app.GetShapePointCount(a) : y.Value = app.AddSimplePathShape(10, 10, 50, 50, 99)\n"
     "If app.IsShapeClosed(b) Then y.Value = y.Value + 1\n"
     "z.Value = 0\n"
     "If app.GetModifiedFlag() Then z.Value = 1",
     10, 1, 1,
     [](CQuillmarkView* v) {
         // The triangle's rectangle too small: 200 by 150 about its top-left corner
         int triangles = 0;
         // x = 10 is the point count of the shape of type 4, so the filter on three points picks
         // out the one of type 0. Type 99 is unknown and yields 0, which leaves y = 1 for the
         // closed triangle.
         for (CQZDrawShape* s : v->GetModel()->GetShapes())
             if (s->GetType() == QZ_TYPE_POLYGON && s->GetPointCount() == 3) {
                 ++triangles;
                 // The rectangle asked for is 8 by 15 at (0,0). The default size about that corner
                 // runs from (-100,-75) to (100,75), with the tip in the middle of the top edge
                 // and the other points at the lower corners, the right one first.
                 EXPECT_EQ(s->GetPointAt(0), QZPPoint(0, -75));
                 EXPECT_EQ(s->GetPointAt(1), QZPPoint(100, 75));
                 EXPECT_EQ(s->GetPointAt(2), QZPPoint(-100, 75));
             }
         // Without this count the loop would also pass on a screen that has no triangle.
         EXPECT_EQ(triangles, 1);
     }},
    {"DrawnLibraryShapesLaidOutAndStored",
     "var h = [app.AddArcLineShape(20, 200, 120, 200, 30, 1), app.AddTabShape(300, 200, 300, 200, 4, 3, 1, 1, 1),\n"
     "  app.AddPieShape(140, 160, 220, 240, 220, 200, 180, 160), app.AddEllipseChordShape(230, 160, 310, 240, 310, 200, 230, 200),\n"
     "  app.AddArcLine2Shape(20, 250, 100, 330, 100, 290, 60, 250, 1), app.AddExtLineShape(120, 250, 200, 250, 1),\n"
     "  app.AddHorzDimLineShape(120, 300, 200, 300, 0, 1), app.AddVertDimLineShape(220, 250, 220, 330, 0, 1),\n"
     "  app.AddRadiusDimLineShape(60, 290, 100, 290, 0, 1), app.AddCaptionShape(420, 200, 450, 170, 60, 0, 1),\n"
     "  app.AddRectCalloutShape(420, 250, 500, 290, 400, 320), app.AddRoundCalloutShape(510, 250, 590, 290, 530, 330),\n"
     "  app.AddCloudCalloutShape(420, 330, 520, 390, 540, 400)];\n"
     "x.Value = 0; for (var i = 0; i < h.length; i++) x.Value += app.GetShapeType(h[i]);\n"
     "y.Value = app.GetShapePointCount(h[5]) + 10 * app.GetShapePointCount(h[9]);\n"
     "z.Value = app.GetModifiedFlag() ? 1 : 0;",
     "Dim h(12)\n"
     "h(0) = app.AddArcLineShape(20, 200, 120, 200, 30, 1) : h(1) = app.AddTabShape(300, 200, 300, 200, 4, 3, 1, 1, 1)\n"
     "h(2) = app.AddPieShape(140, 160, 220, 240, 220, 200, 180, 160)\n"
     "h(3) = app.AddEllipseChordShape(230, 160, 310, 240, 310, 200, 230, 200)\n"
     "h(4) = app.AddArcLine2Shape(20, 250, 100, 330, 100, 290, 60, 250, 1) : h(5) = app.AddExtLineShape(120, 250, 200, 250, 1)\n"
     "h(6) = app.AddHorzDimLineShape(120, 300, 200, 300, 0, 1) : h(7) = app.AddVertDimLineShape(220, 250, 220, 330, 0, 1)\n"
     "h(8) = app.AddRadiusDimLineShape(60, 290, 100, 290, 0, 1) : h(9) = app.AddCaptionShape(420, 200, 450, 170, 60, 0, 1)\n"
     "h(10) = app.AddRectCalloutShape(420, 250, 500, 290, 400, 320)\n"
     "h(11) = app.AddRoundCalloutShape(510, 250, 590, 290, 530, 330)\n"
     "h(12) = app.AddCloudCalloutShape(420, 330, 520, 390, 540, 400)\n"
     "x.Value = 0\n"
     "For i = 0 To 12 : x.Value = x.Value + app.GetShapeType(h(i)) : Next\n"
     "y.Value = app.GetShapePointCount(h(5)) + 10 * app.GetShapePointCount(h(9))\n"
     "z.Value = 0\n"
     "If app.GetModifiedFlag() Then z.Value = 1",
     12113, 32, 1,
     [](CQuillmarkView* v) {
         // x is the sum of the thirteen type numbers, so a call that came back without a shape
         // would change it. This helper gives the smallest rectangle around a shape's points. It
         // starts from point 0, since starting from the origin would stretch the span towards
         // (0,0), and so needs a shape with at least one point.
         auto pointsSpan = [](CQZDrawShape* s) {
             QZPRect rc(s->GetPointAt(0).x, s->GetPointAt(0).y, s->GetPointAt(0).x, s->GetPointAt(0).y);
             for (int i = 1; i < s->GetPointCount(); ++i) {
                 const QZPPoint p = s->GetPointAt(i);
                 rc = QZPRect(std::min(rc.left, p.x), std::min(rc.top, p.y), std::max(rc.right, p.x), std::max(rc.bottom, p.y));
             }
             return rc;
         };
         // Compares the runtime class name exactly, so a class derived from the wanted one does
         // not match. Returns the first match in drawing order, or null.
         auto find = [&](const char* cls) -> CQZDrawShape* {
             for (CQZDrawShape* s : v->GetModel()->GetShapes())
                 if (std::string(s->GetRuntimeClass()->m_lpszClassName) == cls)
                     return s;
             return nullptr;
         };
         // The grid's rectangle too small: 200 by 150 about its top-left corner
         auto* grid = dynamic_cast<CQZGridShape*>(find("CQZGridShape"));
         ASSERT_NE(grid, nullptr);
         // The script gave (300,200) for both corners: 300 - 100 = 200 and 200 - 75 = 125 make the
         // upper left one, 400 and 275 the lower right.
         EXPECT_EQ(grid->GetDrawRect(), QZPRect(200, 125, 400, 275));
         // An extension line's flag gives the end arrow only, a dimension line's both
         auto* ext = dynamic_cast<CQZLineShape*>(find("CQZPExtLineShape"));
         auto* horz = dynamic_cast<CQZLineShape*>(find("CQZPHorzDimLineShape"));
         ASSERT_TRUE(ext && horz);
         EXPECT_NE(ext->GetEndArrowType(), 0);
         EXPECT_EQ(ext->GetStartArrowType(), 0);
         EXPECT_NE(horz->GetStartArrowType(), 0);
         // The arc stands 30 over the middle of its chord, its ends where they were asked for
         CQZDrawShape* arc = find("CQZPArcShape");
         ASSERT_NE(arc, nullptr);
         EXPECT_EQ(arc->GetPointAt(0), QZPPoint(20, 200));
         EXPECT_EQ(arc->GetPointAt(arc->GetPointCount() - 1), QZPPoint(120, 200));
         // y grows downwards, so 30 above the chord at 200 is 170.
         EXPECT_EQ(pointsSpan(arc).top, 170);
         // The pie starts at its centre and spans the upper right quarter
         CQZDrawShape* pie = find("CQZPPieShape");
         ASSERT_NE(pie, nullptr);
         EXPECT_EQ(pie->GetPointAt(0), QZPPoint(180, 200));
         // The ellipse box (140,160)-(220,240) has its centre at (180,200). The two given points
         // lie straight right of it and straight above it, so the outline spans 180 to 220 across
         // and 160 to 200 down.
         EXPECT_EQ(pointsSpan(pie), QZPRect(180, 160, 220, 200));
         EXPECT_FALSE(pie->GetObjectCaption().IsEmpty());
         find("CQZPRectCalloutShape")->SetObjectCaption("Check valve");
         find("CQZCaptionShape")->SetObjectCaption("P-101");
         // The variable names a folder for keeping rendered pages to look at by eye. When it is
         // unset nothing is written, and no check depends on it.
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES")) {
             // The shapes reach x = 590 and y = 400 while the screen's page is 300 by 200, so the
             // page is widened before rendering. This also changes the model saved below, but the
             // checks after it do not look at the page.
             v->GetModel()->SetPagePosition(QZPRect(0, 0, 620, 420));  // the whole of what the script drew
             v->RenderPage().save(QString(keep) + "/app_drawn_library_shapes.png");
         }
         // Every class comes back from the screen file by its name, the grid with its layout
         QTemporaryDir tmp;
         const CString path = (tmp.path() + "/drawn.yjg").toUtf8().constData();
         ASSERT_TRUE(v->GetModel()->SaveDocument(path)) << v->GetModel()->GetLastError().GetString();
         // A second model reads the file, so what it holds cannot come from the shapes still in
         // memory. This has to happen before tmp goes out of scope and deletes its folder.
         CExtDataModel back;
         ASSERT_TRUE(back.OpenDocument(path)) << back.GetLastError().GetString();
         std::vector<std::string> classes, names;
         for (CQZDrawShape* s : back.GetShapes()) {
             classes.push_back(s->GetRuntimeClass()->m_lpszClassName);
             names.push_back(s->GetObjectName().GetString());
             if (auto* g = dynamic_cast<CQZGridShape*>(s)) {
                 // The rows, the columns and the three flags are the last five arguments of the
                 // script's AddTabShape call: 4, 3, 1, 1, 1.
                 EXPECT_EQ(g->GetRowCount(), 4);
                 EXPECT_EQ(g->GetColCount(), 3);
                 EXPECT_TRUE(g->IsGridLineShown() && g->IsFixColHeaderShown() && g->IsFixRowHeaderShown());
             }
         }
         for (const char* cls : {"CQZPArcShape", "CQZGridShape", "CQZPPieShape", "CQZPChordShape", "CQZPArcShape2",
                                 "CQZPExtLineShape", "CQZPHorzDimLineShape", "CQZPVertDimLineShape",
                                 "CQZPRadiusDimLineShape", "CQZCaptionShape", "CQZPRectCalloutShape",
                                 "CQZPRoundCalloutShape", "CQZPCloudCalloutShape"})
             EXPECT_NE(std::find(classes.begin(), classes.end(), cls), classes.end()) << cls;
         // adjacent_find compares neighbours, so equal names must be sorted next to each other
         // first. The list includes the shapes the screen started with, so a drawn shape may not
         // take one of their names either.
         std::sort(names.begin(), names.end());
         EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
     }},
    {"ListFieldsLinked",
     "var a = app.AddShapeByType(940, 300, 20, 420, 40, 'Orders'), b = app.AddShapeByType(940, 480, 20, 600, 40, 'Customers');\n"
     "app.AddListField(a, 0, true, true, 'id'); app.AddListField(a, 9, false, true, 'customer');\n"
     "app.AddListField(a, 1, false, false, 'date'); app.AddListField(b, -1, true, true, 'id');\n"
     "app.AddListField(b, -1, false, false, 'name'); app.AddListField(app.FindShapeWithKey1('tank'), 0, true, true, 'no');\n"
     "var pa = app.FindPortFromIndex(a, 2, true), pb = app.FindPortFromIndex(b, 0, false), l = app.LinkTwoField(pa, pb);\n"
     "var none = app.LinkTwoField(app.GetShapeCenterPort(app.FindShapeWithKey1('boxa')), pb) + app.LinkTwoField(a, b) +\n"
     "  app.FindPortFromIndex(a, 3, true) + app.FindPortFromIndex(a, -1, false) + app.GetFieldCountOfListCtrl(app.FindShapeWithKey1('tank'));\n"
     "x.Value = app.GetFieldCountOfListCtrl(a) * 10 + app.GetFieldCountOfListCtrl(b) + (none == 0 ? 100 : 0);\n"
     "y.Value = (app.GetFieldCaption(a, 1) == 'date' && app.GetFieldCaption(a, 2) == 'customer' && app.GetFieldCaption(a, 3) == '' &&\n"
     "  app.GetFieldCaption(a, -1) == '' && app.GetFieldCaption(pa, 0) == '') ? 1 : 0;\n"
     "z.Value = (app.GetLinkFromShape(l) == a && app.GetLinkToShape(l) == b && app.GetLinkToPort(l) == pb &&\n"
     "  app.GetPortParentShape(pa) == a) ? 1 : 0;",
     "a = app.AddShapeByType(940, 300, 20, 420, 40, \"Orders\") : b = app.AddShapeByType(940, 480, 20, 600, 40, \"Customers\")\n"
     "app.AddListField a, 0, True, True, \"id\" : app.AddListField a, 9, False, True, \"customer\"\n"
     "app.AddListField a, 1, False, False, \"date\" : app.AddListField b, -1, True, True, \"id\"\n"
     "app.AddListField b, -1, False, False, \"name\" : app.AddListField app.FindShapeWithKey1(\"tank\"), 0, True, True, \"no\"\n"
     "pa = app.FindPortFromIndex(a, 2, True) : pb = app.FindPortFromIndex(b, 0, False) : l = app.LinkTwoField(pa, pb)\n"
     "none = app.LinkTwoField(app.GetShapeCenterPort(app.FindShapeWithKey1(\"boxa\")), pb) + app.LinkTwoField(a, b) + _\n"
     "  app.FindPortFromIndex(a, 3, True) + app.FindPortFromIndex(a, -1, False) + app.GetFieldCountOfListCtrl(app.FindShapeWithKey1(\"tank\"))\n"
     "x.Value = app.GetFieldCountOfListCtrl(a) * 10 + app.GetFieldCountOfListCtrl(b)\n"
     "If none = 0 Then x.Value = x.Value + 100\n"
     "y.Value = 0\n"
     "If app.GetFieldCaption(a, 1) = \"date\" And app.GetFieldCaption(a, 2) = \"customer\" And app.GetFieldCaption(a, 3) = \"\" And _\n"
     "  app.GetFieldCaption(a, -1) = \"\" And app.GetFieldCaption(pa, 0) = \"\" Then y.Value = 1\n"
     "z.Value = 0\n"
     "If app.GetLinkFromShape(l) = a And app.GetLinkToShape(l) = b And app.GetLinkToPort(l) = pb And _\n"
     "  app.GetPortParentShape(pa) = a Then z.Value = 1",
     132, 1, 1,
     [](CQuillmarkView* v) {
         // In list a, customer is added at index 9 of a one-field list and lands at the end; date
         // then goes in at 1 and pushes it to 2. Linking from a box's port, linking the lists
         // themselves and asking for ports out of range all give 0, as does the tank's field
         // count, so x = 3 * 10 + 2 + 100 = 132.
         std::vector<CQZListCtrlShape*> lists;
         for (CQZDrawShape* s : v->GetModel()->GetShapes())
             if (auto* l = dynamic_cast<CQZListCtrlShape*>(s))
                 lists.push_back(l);
         ASSERT_EQ(lists.size(), 2u);
         // Three fields make the list four bands of its row height, the top edge kept; the
         // link runs from the right edge of "customer" to the left edge of the other's "id"
         CQZListCtrlShape* a = lists[0];
         // The height of 20 that the script asked for is replaced by one title band and three
         // field bands below the kept top edge. With a row height of 22, which is what the port
         // positions below imply, the bottom is 20 + 88 = 108.
         EXPECT_EQ(a->GetDrawRect(), QZPRect(300, 20, 420, 20 + 4 * CQZListCtrlShape::kRowHeight));
         // TRUE asks for the right-hand port. Field 2 is the fourth band, 86 to 108, with its
         // middle at 97; field 0 of the other list is the second band, 42 to 64, which puts the
         // far end of the link at 53.
         EXPECT_EQ(a->FindPortFromIndex(2, TRUE)->GetPortCenter(), QZPPoint(420, 97));
         // LinkTwoField was the last call to add a shape, so its link is the last in drawing
         // order. The screen's own link ab comes earlier.
         auto* link = dynamic_cast<CQZLinkShape*>(v->GetModel()->GetShapes().back());
         ASSERT_NE(link, nullptr);
         EXPECT_EQ(link->GetPointAt(0), QZPPoint(420, 97));
         EXPECT_EQ(link->GetPointAt(link->GetPointCount() - 1), QZPPoint(480, 53));
         // AddListField takes the key flag first and the required flag second. id has both and
         // date neither; customer, read back below, is required without being a key and so shows
         // that the two are not swapped.
         EXPECT_TRUE(a->GetFieldAt(0)->IsKey() && a->GetFieldAt(0)->IsRequired());
         EXPECT_TRUE(!a->GetFieldAt(1)->IsKey() && !a->GetFieldAt(1)->IsRequired());
         // The second list runs to x = 600, past the 300 wide page. The page is widened whether or
         // not a picture is kept, because pixels are sampled below.
         v->GetModel()->SetPagePosition(QZPRect(0, 0, 620, 200));  // the page holds both lists
         const QImage img = v->RenderPage();
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             img.save(QString(keep) + "/app_list_fields.png");
         // pixel() returns the alpha in the top byte, so the mask leaves plain red, green and blue
         // to compare. The title band runs from 20 to 42, and the second sample, at y = 75, falls
         // in the band of date, 64 to 86.
         EXPECT_EQ(img.pixel(305, 25) & 0xFFFFFFu, 0xD0DCECu);  // the title band
         EXPECT_EQ(img.pixel(305, 75) & 0xFFFFFFu, 0xFFFFFFu);  // a field band
         // The fields, their flags and the linked field ports come back from the screen file
         QTemporaryDir tmp;
         const CString path = (tmp.path() + "/lists.yjg").toUtf8().constData();
         ASSERT_TRUE(v->GetModel()->SaveDocument(path)) << v->GetModel()->GetLastError().GetString();
         CExtDataModel back;
         ASSERT_TRUE(back.OpenDocument(path)) << back.GetLastError().GetString();
         std::vector<CQZListCtrlShape*> read;
         // The file holds two links, ab and after it the one between the fields. The loop
         // overwrites the pointer, so the later one, made by the script, remains.
         CQZLinkShape* readLink = nullptr;
         for (CQZDrawShape* s : back.GetShapes()) {
             if (auto* l = dynamic_cast<CQZListCtrlShape*>(s))
                 read.push_back(l);
             if (auto* l = dynamic_cast<CQZLinkShape*>(s))
                 readLink = l;
         }
         ASSERT_EQ(read.size(), 2u);
         ASSERT_NE(readLink, nullptr);
         ASSERT_EQ(read[0]->GetObjects().size(), 3u);
         EXPECT_STREQ(read[0]->GetFieldAt(2)->GetCaption().GetString(), "customer");
         EXPECT_TRUE(read[0]->GetFieldAt(2)->IsRequired() && !read[0]->GetFieldAt(2)->IsKey());
         // This is pointer equality: the reloaded link must be joined to the very port objects of
         // the reloaded lists, not to copies at the same position.
         EXPECT_EQ(readLink->GetFromPort(), read[0]->FindPortFromIndex(2, TRUE));
         EXPECT_EQ(readLink->GetToPort(), read[1]->FindPortFromIndex(0, FALSE));
         // A copy has fields and ports of its own
         CQZDrawShape* copy = read[1]->Copy();
         // The added reference keeps the copy alive through the checks, and Release gives it back.
         // The check in between is an EXPECT and not an ASSERT, so a failure still reaches the
         // Release.
         copy->AddRef();
         auto* c = dynamic_cast<CQZListCtrlShape*>(copy);
         // The short circuit keeps later calls from running on a null cast or a missing port. A
         // port shared with the source, or one whose parent is still the source, would tie a link
         // on the copy to the wrong list.
         EXPECT_TRUE(c && c->GetObjects().size() == 2u && c->FindPortFromIndex(1, TRUE) &&
                     c->FindPortFromIndex(1, TRUE) != read[1]->FindPortFromIndex(1, TRUE) &&
                     c->FindPortFromIndex(1, TRUE)->GetParentComp() == c);
         copy->Release();
     }},
    {"LibraryShapesWithUniqueNamesRoundTrip",
     "app.MPreparePtAry(); app.MAddPtToAry(10, 150); app.MAddPtToAry(60, 190); app.MAddPtToAry(110, 150); "
     "app.MAddPtToAry(160, 190);\n"
     "var p = app.MAddPolygonShape('P'), q = app.MAddBezierLineShape('Curve'), r = app.MAddExtBezierLineShape('E'), "
     "s = app.MAddCloseBezierLineShape('C');\n"
     "x.Value = (app.IsShapeClosed(p) ? 1 : 0) + (app.IsShapeClosed(q) ? 10 : 0) + (app.IsShapeClosed(s) ? 100 : 0);\n"
     "var t = app.AddTextShape(200, 10, 280, 30, 'Hello'), e = app.AddEllipseShape(200, 40, 280, 80, 'E');\n"
     "app.AddRoundRectShape(200, 90, 280, 130, 'R'); app.AddTextShape(200, 140, 280, 160, 'Hello');\n"
     "y.Value = (app.IsStaticShape(t) ? 1 : 0) + (app.IsStaticShape(e) ? 10 : 0) + app.GetSegmentType(q, 0, 1);\n"
     "z.Value = app.GetShapePointCount(r);",
     "app.MPreparePtAry : app.MAddPtToAry 10, 150 : app.MAddPtToAry 60, 190 : app.MAddPtToAry 110, 150\n"
     "app.MAddPtToAry 160, 190\n"
     "p = app.MAddPolygonShape(\"P\") : q = app.MAddBezierLineShape(\"Curve\") : r = app.MAddExtBezierLineShape(\"E\")\n"
     "s = app.MAddCloseBezierLineShape(\"C\")\n"
     "x.Value = 0\n"
     "If app.IsShapeClosed(p) Then x.Value = 1\n"
     "If app.IsShapeClosed(q) Then x.Value = x.Value + 10\n"
     "If app.IsShapeClosed(s) Then x.Value = x.Value + 100\n"
     "t = app.AddTextShape(200, 10, 280, 30, \"Hello\") : e = app.AddEllipseShape(200, 40, 280, 80, \"E\")\n"
     "app.AddRoundRectShape 200, 90, 280, 130, \"R\" : app.AddTextShape 200, 140, 280, 160, \"Hello\"\n"
     "y.Value = app.GetSegmentType(q, 0, 1)\n"
     "If app.IsStaticShape(t) Then y.Value = y.Value + 1\n"
     "If app.IsStaticShape(e) Then y.Value = y.Value + 10\n"
     "z.Value = app.GetShapePointCount(r)",
     101, 3, 10,
     [](CQuillmarkView* v) {
         // x = 101, as the polygon and the closed curve are closed and the plain curve is open. y
         // is 1 for the static text plus 2 for the curve's segment type, with nothing for the
         // ellipse. The four listed points come back as ten in the extended curve, so z = 10.
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             v->RenderPage().save(QString(keep) + "/app_library_shapes.png");
         // Every new class comes back from the screen file by its name, the two texts with
         // names of their own
         QTemporaryDir tmp;
         const CString path = (tmp.path() + "/round.yjg").toUtf8().constData();
         ASSERT_TRUE(v->GetModel()->SaveDocument(path)) << v->GetModel()->GetLastError().GetString();
         CExtDataModel back;
         ASSERT_TRUE(back.OpenDocument(path)) << back.GetLastError().GetString();
         std::vector<std::string> classes, textNames;
         for (CQZDrawShape* s : back.GetShapes()) {
             classes.push_back(s->GetRuntimeClass()->m_lpszClassName);
             // IsKindOf accepts derived classes too, unlike the comparison of names below. Both
             // texts carry the caption Hello, so their object names have to tell them apart.
             if (s->IsKindOf(RUNTIME_CLASS(CQZStaticShape)))
                 textNames.push_back(s->GetObjectName().GetString());
         }
         for (const char* cls : {"CQZPolygonShape", "CQZBezierLineShape", "CQZPExtBezierLineShape",
                                 "CQZCloseBezierShape", "CQZStaticShape", "CQZEllipseShape", "CQZRoundRectShape"})
             EXPECT_NE(std::find(classes.begin(), classes.end(), cls), classes.end()) << cls;
         ASSERT_EQ(textNames.size(), 2u);
         EXPECT_NE(textNames[0], textNames[1]);
         // The cast is unchecked and rests on the caption Curve belonging to the Bezier line. A
         // null result stays null through static_cast and is caught by the next line.
         auto* curve = static_cast<CQZPathShape*>(back.FindShapeByCaption("Curve"));
         ASSERT_NE(curve, nullptr);
         // The flags must be stored along with the points, or the control point at index 1 would
         // come back as an ordinary one.
         EXPECT_EQ(curve->GetFlagAt(1), QZP_PT_BEZIER);
     }},
    {"WriteThenReadBack",
     "var h = app.FindShapeWithKey1('tank'); app.MoveShape(h, 100, 0);\n"
     "x.Value = (app.Write('copy.yjg') ? 10 : 0) + (app.GetModifiedFlag() ? 1 : 0);\n"
     "app.RemoveShapeWithoutUndo(app.FindShapeWithKey1('boxa'));\n"
     "y.Value = (app.Read('missing.yjg') ? 10 : 0) + (app.FindShapeWithKey1('tank') == h ? 1 : 0);\n"
     "z.Value = app.Read('copy.yjg') ? app.GetSnapXPos(app.FindShapeWithKey1('tank')) + app.GetShapeType(h) : -1;",
     "h = app.FindShapeWithKey1(\"tank\") : app.MoveShape h, 100, 0\n"
     "x.Value = 0\n"
     "If app.Write(\"copy.yjg\") Then x.Value = 10\n"
     "If app.GetModifiedFlag() Then x.Value = x.Value + 1\n"
     "app.RemoveShapeWithoutUndo app.FindShapeWithKey1(\"boxa\")\n"
     "y.Value = 0\n"
     "If app.Read(\"missing.yjg\") Then y.Value = 10\n"
     "If app.FindShapeWithKey1(\"tank\") = h Then y.Value = y.Value + 1\n"
     "z.Value = -1\n"
     "If app.Read(\"copy.yjg\") Then z.Value = app.GetSnapXPos(app.FindShapeWithKey1(\"tank\")) + app.GetShapeType(h)",
     10, 1, 110,  // the old handle died with the screen it named
     [](CQuillmarkView* v) {
         // Write succeeds and clears the modified flag, so x = 10. Reading the missing file fails
         // and leaves the screen and the handle as they were, so y = 1. After the second Read the
         // tank is at 10 + 100 = 110 and the old handle adds a type of 0. Box a was removed after
         // writing, so finding it shows that the file replaced the screen.
         EXPECT_NE(v->GetModel()->FindRuntimeShape("boxa"), nullptr);  // the written screen had it
         EXPECT_EQ(v->GetModel()->GetCompsCount(), 5);
         EXPECT_TRUE(v->GetModel()->GetPathName().Right(8) == "copy.yjg");
     }},
    {"SaveCopyKeepsTheScreensOwnFile",
     "app.SetModifiedFlag(true);\n"
     "x.Value = (app.Write('no/such/folder/screen.yjg') ? 1 : 0) + (app.GetModifiedFlag() ? 10 : 0);\n"
     "app.MoveShape(app.FindShapeWithKey1('tank'), 0, 100); app.SaveToYjgFile('saved.yjg');\n"
     "y.Value = app.GetModifiedFlag() ? 1 : 0; app.RemoveShapeWithoutUndo(app.FindShapeWithKey1('tank'));\n"
     "z.Value = (app.LoadYjgFromFile('saved.yjg') ? app.GetSnapYPos(app.FindShapeWithKey1('tank')) : -1) + "
     "(app.LoadYjgFromFile('') ? 1000 : 0);\n"
     "app.MoveShape(app.FindShapeWithKey1('tank'), 5, 0); app.SaveToYjgFile('');",
     "app.SetModifiedFlag True\n"
     "x.Value = 0\n"
     "If app.Write(\"no/such/folder/screen.yjg\") Then x.Value = 1\n"
     "If app.GetModifiedFlag() Then x.Value = x.Value + 10\n"
     "app.MoveShape app.FindShapeWithKey1(\"tank\"), 0, 100 : app.SaveToYjgFile \"saved.yjg\"\n"
     "y.Value = 0\n"
     "If app.GetModifiedFlag() Then y.Value = 1\n"
     "app.RemoveShapeWithoutUndo app.FindShapeWithKey1(\"tank\")\n"
     "z.Value = -1\n"
     "If app.LoadYjgFromFile(\"saved.yjg\") Then z.Value = app.GetSnapYPos(app.FindShapeWithKey1(\"tank\"))\n"
     "If app.LoadYjgFromFile(\"\") Then z.Value = z.Value + 1000\n"
     "app.MoveShape app.FindShapeWithKey1(\"tank\"), 5, 0 : app.SaveToYjgFile \"\"",
     10, 1, 110,
     [](CQuillmarkView* v) {
         // The screen now calls saved.yjg its own: the empty name saved the last move there
         const CString path = v->GetModel()->GetPathName();
         // The failed Write leaves the modified flag set, hence x = 10, and SaveToYjgFile with a
         // name leaves it set as well, hence y = 1. Loading puts the tank at 10 + 100 = 110, while
         // loading the empty name fails and adds nothing to z.
         ASSERT_TRUE(path.Right(9) == "saved.yjg") << path.GetString();
         // Saving under the empty name clears the flag, whereas saving under a given name did not.
         EXPECT_FALSE(v->GetModel()->IsModified());
         CExtDataModel back;
         ASSERT_TRUE(back.OpenDocument(path)) << back.GetLastError().GetString();
         CQZDrawShape* tank = back.FindShapeWithKey("tank");
         ASSERT_NE(tank, nullptr);
         // Both moves are in the file: 10 + 5 = 15 across and 10 + 100 = 110 down, with the size
         // of 50 by 50 kept.
         EXPECT_EQ(tank->GetDrawRect(), QZPRect(15, 110, 65, 160));
         const QImage img = v->RenderPage();
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             img.save(QString(keep) + "/app_loaded_screen.png");
         // Box a lies over the tank and covers y = 100 to 140. The tank now spans 110 to 160, so
         // at y = 152 it is uncovered.
         EXPECT_EQ(img.pixel(40, 152) & 0xFFFFFFu, 0x00A000u);  // the loaded tank shows, under box a
     }},
    {"UndoAndRedoOfTheDeleteAction",
     "var t = app.FindShapeWithKey1('tank');\n"
     "x.Value = (app.CanUndo() ? 1 : 0) + app.GetCommandState(); app.RemoveShape(t); app.RemoveShape(0);\n"
     "x.Value += (app.FindShapeWithKey1('tank') == 0 ? 10 : 0) + (app.CanUndo() ? 100 : 0) + (app.CanRedo() ? 1000 : 0);\n"
     "app.Undo();\n"
     "y.Value = (app.FindShapeWithKey1('tank') == t ? 1 : 0) + (app.CanUndo() ? 10 : 0) + (app.CanRedo() ? 100 : 0);\n"
     "app.Redo(); z.Value = app.GetShapeType(t) * 10; app.Undo();\n"
     "app.RemoveShape(app.FindShapeWithKey1('pump1')); app.Undo(); app.Undo();\n"
     "z.Value += app.GetCompositeShapeChildCount(app.FindShapeWithKey1('group')) + (app.FindShapeWithKey1('pump1') ? 100 : 0);",
     "t = app.FindShapeWithKey1(\"tank\")\n"
     "x.Value = app.GetCommandState()\n"
     "If app.CanUndo() Then x.Value = 1\n"
     "app.RemoveShape t : app.RemoveShape 0\n"
     "If app.FindShapeWithKey1(\"tank\") = 0 Then x.Value = x.Value + 10\n"
     "If app.CanUndo() Then x.Value = x.Value + 100\n"
     "If app.CanRedo() Then x.Value = x.Value + 1000\n"
     "app.Undo\n"
     "y.Value = 0\n"
     "If app.FindShapeWithKey1(\"tank\") = t Then y.Value = 1\n"
     "If app.CanUndo() Then y.Value = y.Value + 10\n"
     "If app.CanRedo() Then y.Value = y.Value + 100\n"
     "app.Redo : z.Value = app.GetShapeType(t) * 10 : app.Undo\n"
     "app.RemoveShape app.FindShapeWithKey1(\"pump1\") : app.Undo : app.Undo\n"
     "z.Value = z.Value + app.GetCompositeShapeChildCount(app.FindShapeWithKey1(\"group\"))\n"
     "If app.FindShapeWithKey1(\"pump1\") <> 0 Then z.Value = z.Value + 100",
     110, 101, 101,  // the last Undo had nothing left to undo
     [](CQuillmarkView* v) {
         // back at its place in the drawing order, and drawn there
         EXPECT_EQ(v->GetModel()->GetShapeAt(0), Key(v, "tank"));
         EXPECT_EQ(v->GetModel()->GetCompsCount(), 5);
         // This is the centre of the tank's original square, so green here shows that the restored
         // shape is painted and not merely listed.
         EXPECT_EQ(v->RenderPage().pixel(35, 35) & 0xFFFFFFu, 0x00A000u);
     }},
    {"ClipboardRoundTrip",
     "var a = app.FindShapeWithKey1('boxa'); app.SelectShape(a);\n"
     "x.Value = app.CanPaste() ? 1 : 0; app.Copy(); app.Paste(); app.Paste();\n"
     "x.Value += (app.CanPaste() ? 10 : 0) + app.GetSelectionCount() * 100;\n"
     "var p = app.GetSelection(0); y.Value = app.GetSnapXPos(p);\n"
     "app.Cut(); z.Value = app.GetShapeType(p) * 1000; app.Undo(); z.Value += app.GetShapeType(p);\n"
     "app.SelectAll();",
     "a = app.FindShapeWithKey1(\"boxa\") : app.SelectShape a\n"
     "x.Value = 0\n"
     "If app.CanPaste() Then x.Value = 1\n"
     "app.Copy : app.Paste : app.Paste\n"
     "If app.CanPaste() Then x.Value = x.Value + 10\n"
     "x.Value = x.Value + app.GetSelectionCount() * 100\n"
     "p = app.GetSelection(0) : y.Value = app.GetSnapXPos(p)\n"
     "app.Cut : z.Value = app.GetShapeType(p) * 1000 : app.Undo : z.Value = z.Value + app.GetShapeType(p)\n"
     "app.SelectAll",
     110, 40, QZ_TYPE_RECT,  // the second paste lies 20 right of the original
     [](CQuillmarkView* v) {
         // Two pastes join the five shapes; Cut took the second copy away and Undo brought it
         // back. x = 110 is CanPaste turning true after Copy plus one selected shape, since a
         // paste selects what it placed. Between Cut and Undo the handle counts as no shape, so z
         // is the type alone.
         EXPECT_EQ(v->GetModel()->GetCompsCount(), 7);
         EXPECT_EQ(v->GetCanvas().GetTotalSelect(), 7);
         // A pasted copy that kept its source's object name would show up as an equal pair after
         // sorting.
         std::vector<std::string> names;
         for (CQZDrawShape* s : v->GetModel()->GetShapes())
             names.push_back(s->GetObjectName().GetString());
         std::sort(names.begin(), names.end());
         EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
     }},
    {"ViewLinksAndTheShapeCache",
     "var a = app.FindShapeWithKey1('boxa'), b = app.FindShapeWithKey1('boxb'), t = app.FindShapeWithKey1('tank');\n"
     "app.InitLinkTypeAndArrow(1, 3); var l = app.ConnectTwoShapes(a, t);\n"
     "var none = app.ConnectTwoShapes(app.GetShapeCenterPort(a), t) + app.ConnectWithTwoPorts(a, b) + app.AddLinkShapeNoUndo(a, 0, 1, 1);\n"
     "var n = app.AddLinkShapeNoUndo(t, b, 0, 2);\n"
     "x.Value = app.GetShapeLinksCount(a) * 10 + app.GetShapeLinksCount(t) + (none == 0 && n != 0 ? 100 : 0);\n"
     "y.Value = app.GetAllLinkedShapeCount(t); app.Undo();\n"
     "z.Value = app.GetShapeType(l) * 1000 + (app.AddToCache('Tank') ? 1 : 0) + (app.AddToCache('nosuch') ? 10 : 0) + "
     "app.GetCacheShapeCount() * 100;\n"
     "var c = app.GetCacheShapeAt2('TANK'); z.Value += (app.GetCacheShapeAt(0) == c && app.GetCacheShapeAt(1) == 0 && "
     "app.GetShapeType(c) == 0 && app.AddShapeWithoutUndo(c) == c && app.GetCacheShapeCount() == 0) ? 10000 : 0;\n"
     "app.MoveShape(c, 200, 0); app.ConnectWithTwoPorts(app.GetShapeCenterPort(b), app.GetShapeCenterPort(c));\n"
     "app.MPreparePtAry(); app.MAddPtToAry(0, 190); app.MAddPtToAry(40, 190); app.MAddLinkShape(0, app.GetShapeCenterPort(a), t, 1);",
     "a = app.FindShapeWithKey1(\"boxa\") : b = app.FindShapeWithKey1(\"boxb\") : t = app.FindShapeWithKey1(\"tank\")\n"
     "app.InitLinkTypeAndArrow 1, 3 : l = app.ConnectTwoShapes(a, t)\n"
     "none = app.ConnectTwoShapes(app.GetShapeCenterPort(a), t) + app.ConnectWithTwoPorts(a, b) + app.AddLinkShapeNoUndo(a, 0, 1, 1)\n"
     "n = app.AddLinkShapeNoUndo(t, b, 0, 2)\n"
     "x.Value = app.GetShapeLinksCount(a) * 10 + app.GetShapeLinksCount(t)\n"
     "If none = 0 And n <> 0 Then x.Value = x.Value + 100\n"
     "y.Value = app.GetAllLinkedShapeCount(t) : app.Undo\n"
     "z.Value = app.GetShapeType(l) * 1000 + app.GetCacheShapeCount() * 100\n"
     "If app.AddToCache(\"Tank\") Then z.Value = z.Value + 1\n"
     "If app.AddToCache(\"nosuch\") Then z.Value = z.Value + 10\n"
     "z.Value = z.Value + app.GetCacheShapeCount() * 100\n"
     "c = app.GetCacheShapeAt2(\"TANK\")\n"
     "If app.GetCacheShapeAt(0) = c And app.GetCacheShapeAt(1) = 0 And app.GetShapeType(c) = 0 Then\n"
     "  If app.AddShapeWithoutUndo(c) = c And app.GetCacheShapeCount() = 0 Then z.Value = z.Value + 10000\n"
     "End If\n"
     "app.MoveShape c, 200, 0 : app.ConnectWithTwoPorts app.GetShapeCenterPort(b), app.GetShapeCenterPort(c)\n"
     "app.MPreparePtAry : app.MAddPtToAry 0, 190 : app.MAddPtToAry 40, 190 : app.MAddLinkShape 0, app.GetShapeCenterPort(a), t, 1",
     122, 2, 10101,
     [](CQuillmarkView* v) {
         // the cached copy placed and linked from b with the view's link settings; the point
         // link leaves a and is open at its end (the tank is no port)
         auto* shapes = &v->GetModel()->GetShapes();
         // x = 122: box a and the tank have two links each, and the three calls with unfit ends
         // give 0. Undo removes the link of ConnectTwoShapes but not those added without undo, so
         // l has type 0. z = 10101 stands for one name accepted, one shape cached, and that shape
         // leaving the cache when it is placed.
         ASSERT_GE(shapes->size(), 3u);
         // These are the script's last two additions in their order: the link to the cached copy,
         // then the link along the point list. A shape added after them in the script would shift
         // both indexes.
         auto* toCopy = dynamic_cast<CQZLinkShape*>((*shapes)[shapes->size() - 2]);
         auto* along = dynamic_cast<CQZLinkShape*>(shapes->back());
         ASSERT_NE(toCopy, nullptr);
         ASSERT_NE(along, nullptr);
         EXPECT_EQ(toCopy->GetLinkStyle(), 1);
         EXPECT_EQ(toCopy->GetEndArrowType(), 3);
         // The cached copy starts at the tank's own place and is moved 200 to the right: 10 + 200
         // = 210 and 60 + 200 = 260.
         EXPECT_EQ(toCopy->GetToPort()->GetParentComp()->GetDrawRect(), QZPRect(210, 10, 260, 60));
         EXPECT_EQ(along->GetFromPort()->GetParentComp(), Key(v, "boxa"));
         EXPECT_EQ(along->GetToPort(), nullptr);
         // This link takes the arrow of its own call, 1, and not the 3 that InitLinkTypeAndArrow
         // gave the view.
         EXPECT_EQ(along->GetEndArrowType(), 1);
         const QImage img = v->RenderPage();
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             img.save(QString(keep) + "/app_view_links.png");
         EXPECT_EQ(img.pixel(252, 16) & 0xFFFFFFu, 0x00A000u);  // the placed copy of the tank
     }},
    {"RemovedKeyedShapeIsGoneEverywhere",
     "var h = app.FindShapeWithKey1('tank'), p = app.FindShapeWithKey1('pump1');\n"
     "app.RemoveShapeWithoutUndo(h); app.RemoveShapeWithoutUndo(p);\n"
     "x.Value = app.GetShapeType(h) + app.GetShapeType(p); y.Value = app.FindShapeWithKey1('tank') + app.FindShapeWithKey1('pump1');\n"
     "z.Value = app.GetCompositeShapeChildCount(app.FindShapeWithKey1('group'));",
     "h = app.FindShapeWithKey1(\"tank\") : p = app.FindShapeWithKey1(\"pump1\")\n"
     "app.RemoveShapeWithoutUndo h : app.RemoveShapeWithoutUndo p\n"
     "x.Value = app.GetShapeType(h) + app.GetShapeType(p) : y.Value = app.FindShapeWithKey1(\"tank\") + app.FindShapeWithKey1(\"pump1\")\n"
     "z.Value = app.GetCompositeShapeChildCount(app.FindShapeWithKey1(\"group\"))",
     0, 0, 0,
     [](CQuillmarkView* v) {
         // the next refresh and paint run over what is left
         v->RefreshFromData();
         const QImage img = v->RenderPage();
         EXPECT_NE(img.pixel(35, 35) & 0xFFFFFFu, 0x00A000u);
         // Five less the tank. The pump was a child of the group, so its removal does not change
         // this count.
         EXPECT_EQ(v->GetModel()->GetCompsCount(), 4);
     }},
};

// Runs the rows of the table in both languages; the bool is true for VBScript. ScreenScriptFixture
// brings the script host, the variables x and y and the opening of views, and TestWithParam brings
// the row.
class AppShapeEntries : public ::testing::TestWithParam<std::tuple<Case, bool>>,
                        protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        SetUpScreens(std::get<1>(GetParam()));
        // Added once the screens are set up, but before the test body opens the view, so that the
        // script can name z beside x and y.
        z = AddVar("z");
    }
    void TearDown() override { TearDownScreens(); }
    CParamObj* z = nullptr;
};

} // namespace

// Opens a fresh screen, runs one script, then compares the numbers and last the screen. The
// comparisons of the numbers do not stop the test, so a wrong number and a wrong screen are
// reported together.
TEST_P(AppShapeEntries, ScriptLeavesTheScreenInItsState)
{
    const Case& c = std::get<0>(GetParam());
    const bool vb = std::get<1>(GetParam());
    CExtDataModel m;
    CQuillmarkView* v = Open(*BuildScreen(m));
    ASSERT_NE(v, nullptr);
    // With the flag cleared here, GetModifiedFlag in a script reports that script's own changes
    // and not those of filling the screen.
    v->GetModel()->SetModifiedFlag(FALSE);
    v->RunShapeScript(1009, "k", nullptr, vb ? c.vb : c.js, FALSE);
    // Script errors arrive as messages of the host. The test stops here before the numbers are
    // read, since a script that broke off halfway would leave them half set. front() is evaluated
    // only if the assertion fails, when there is a message to show.
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), c.x);
    EXPECT_DOUBLE_EQ(Value(y), c.y);
    EXPECT_DOUBLE_EQ(Value(z), c.z);
    // Rows with nullptr hold an empty function, and calling that would throw. An ASSERT inside a
    // check leaves the check and not this test body.
    if (c.check)
        c.check(v);
}

// Combine pairs each row with false and true, so a row yields two tests, for example
// LinkGraph_JScript and LinkGraph_VBScript. Either can be picked by its name.
INSTANTIATE_TEST_SUITE_P(Scripts, AppShapeEntries,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_VBScript" : "_JScript");
                         });

// What a script changes shows on the next paint: the tank moved and recoloured through its
// typed property, the page sampled where it went and where it was.
class AppShapeEntriesRender : public ::testing::TestWithParam<bool>, protected screentest::ScreenScriptFixture {
protected:
    // The parameter is just the language, true for VBScript, so these tests carry their scripts in
    // the body. This fixture adds no z; a test that needs it does so before opening the view.
    void SetUp() override { SetUpScreens(GetParam()); }
    void TearDown() override { TearDownScreens(); }
};

TEST_P(AppShapeEntriesRender, MovedShapeShowsAtItsNewPlace)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(*BuildScreen(m));
    ASSERT_NE(v, nullptr);
    // PositionShape takes left, top, right and bottom, so the 50 by 50 tank also becomes 80 by 40,
    // with its centre at (240,170).
    const char* script = GetParam() ? "h = app.FindShapeWithKey1(\"tank\")\napp.PositionShape h, 200, 150, 280, 190"
                                    : "var h = app.FindShapeWithKey1('tank');\napp.PositionShape(h, 200, 150, 280, 190);";
    v->RunShapeScript(1009, "k", nullptr, script, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    const QImage img = v->RenderPage();
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/app_moved_" + (GetParam() ? "vb" : "js") + ".png");
    EXPECT_EQ(img.pixel(240, 170) & 0xFFFFFFu, 0x00A000u);  // the tank's green at its new place
    EXPECT_NE(img.pixel(35, 35) & 0xFFFFFFu, 0x00A000u);    // and no longer at the old one
}

// Covers the tests of this fixture defined further down as well, since GoogleTest puts
// instantiations and tests together at start-up and not at this point in the source.
INSTANTIATE_TEST_SUITE_P(Languages, AppShapeEntriesRender, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "VBScript" : "JScript"); });

// The export command writes the screen's SVG beside its screen file when the file dialog
// takes its default answer.
TEST_P(AppShapeEntriesRender, ExportWritesTheScreenAsSvg)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(*BuildScreen(m));
    ASSERT_NE(v, nullptr);
    // Kept so that it can be put back after the run. qgetenv gives a null array for a variable
    // that is not set, which the code below tells apart from one set to an empty text.
    const QByteArray answer = qgetenv("QUILLMARK_ANSWER");
    qputenv("QUILLMARK_ANSWER", "default");
    // The preview page goes into the test's folder, not the system's temporary one
    CExtDataModel::SetPreviewFolder(dir.path().toUtf8().constData());
    v->RunShapeScript(1009, "k", nullptr, GetParam() ? "app.Export" : "app.Export();", FALSE);
    // The preview folder and the environment variable belong to the process and not to this test,
    // so both are put back before the assertions, which could leave the function early.
    CExtDataModel::SetPreviewFolder("");
    if (answer.isNull())
        qunsetenv("QUILLMARK_ANSWER");
    else
        qputenv("QUILLMARK_ANSWER", answer);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    QFile svg(QDir(dir.path()).filePath("YjgFiles/main.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.startsWith("<?xml"));
    // The size in the root element is that of the screen's page, 300 by 200.
    EXPECT_TRUE(text.contains("<svg width=\"300\" height=\"200\""));
}

// A template of a toolbox page file placed by its first key: the empty and the failed load,
// the key compared without regard to case, the copy drawn where it was put.
TEST_P(AppShapeEntriesRender, ToolBoxTemplatePlacedByKey)
{
    CParamObj* z = AddVar("z");
    {
        CQZToolBoxPage page;
        auto* comp = new CQZCompositeShape;
        comp->Create(QZPRect(0, 0, 40, 40), "Pump");
        comp->SetKeyId1("PUMP");
        auto* r = new CQZRectShape;
        r->Create(QZPRect(0, 0, 40, 40), "");
        r->SetBkColor(RGB(220, 0, 0));
        comp->AddShape(r);
        // An item without a shape stands before the wanted one, so the search by key has to get
        // past it.
        page.AddItem("Nothing", nullptr);
        page.AddItem("Pump", comp);
        ASSERT_TRUE(page.SaveDocument(QDir(dir.path()).filePath("pumps.tbx").toUtf8().constData()));
    }
    CExtDataModel m;
    CQuillmarkView* v = Open(*BuildScreen(m));
    ASSERT_NE(v, nullptr);
    // There is no template before a page is loaded, nor after a load that failed: both calls for
    // pump then give 0, the second one although pumps.tbx had been loaded before. So x = 0, y = 1
    // as valve is not on the page, and z = 1 + 10.
    const char* js = "x.Value = (app.LoadNewLmvFile('') ? 1 : 0) + app.AddShapeByLmv(0, 0, 10, 10, 'pump');\n"
                     "y.Value = (app.LoadNewLmvFile('pumps.tbx') ? 1 : 0) + (app.AddShapeByLmv(0, 0, 9, 9, 'valve') ? 10 : 0);\n"
                     "var p = app.AddShapeByLmv(200, 150, 60, 40, 'pump'); z.Value = app.GetShapeType(p) ? 1 : 0;\n"
                     "if (!app.LoadNewLmvFile('missing.tbx') && !app.AddShapeByLmv(0, 0, 9, 9, 'pump')) z.Value += 10;";
    const char* vb = "x.Value = app.AddShapeByLmv(0, 0, 10, 10, \"pump\")\n"
                     "If app.LoadNewLmvFile(\"\") Then x.Value = x.Value + 1\n"
                     "y.Value = 0\n"
                     "If app.LoadNewLmvFile(\"pumps.tbx\") Then y.Value = 1\n"
                     "If app.AddShapeByLmv(0, 0, 9, 9, \"valve\") <> 0 Then y.Value = y.Value + 10\n"
                     "p = app.AddShapeByLmv(200, 150, 60, 40, \"pump\") : z.Value = 0\n"
                     "If app.GetShapeType(p) <> 0 Then z.Value = 1\n"
                     "If Not app.LoadNewLmvFile(\"missing.tbx\") And app.AddShapeByLmv(0, 0, 9, 9, \"pump\") = 0 Then z.Value = z.Value + 10";
    v->RunShapeScript(1009, "k", nullptr, GetParam() ? vb : js, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), 0);
    EXPECT_DOUBLE_EQ(Value(y), 1);
    EXPECT_DOUBLE_EQ(Value(z), 11);
    const QImage img = v->RenderPage();
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/app_toolbox_" + (GetParam() ? "vb" : "js") + ".png");
    // The last two numbers of AddShapeByLmv are a width and a height: from (200,150), 60 by 40
    // ends at (260,190), and this is the centre.
    EXPECT_EQ(img.pixel(230, 170) & 0xFFFFFFu, 0xDC0000u);  // the template's red where it was put
}

// Composite templates from a file of the program folder and from the resource lookup, placed
// by the rule: a point or a rectangle too small to be meant keeps the template's own size
// about its first corner, any other rectangle is filled. A template that does not load still
// gives an (empty) composite.
TEST_P(AppShapeEntriesRender, CompositeTemplatesPlacedByTheRule)
{
    CQZCompositeShape tmpl;
    tmpl.Create(QZPRect(0, 0, 60, 40), "");
    // Two halves of a 60 by 40 template, red on the left and blue on the right, so that a sampled
    // pixel shows where a copy was put and how far it was stretched. The keys allow a search
    // inside a placed copy.
    for (const auto& [rc, cr, key] : {std::tuple{QZPRect(0, 0, 30, 40), RGB(220, 0, 0), "RR"},
                                      std::tuple{QZPRect(30, 0, 60, 40), RGB(0, 0, 220), "BB"}}) {
        auto* part = new CQZRectShape;
        part->Create(rc, "");
        part->SetBkColor(cr);
        part->SetKeyId1(key);
        tmpl.AddShape(part);
    }
    CMemFile mem;
    {
        // The archive buffers what it writes, so it must be closed before Detach takes the bytes.
        CArchive ar(&mem, CArchive::store);
        ar.WriteObject(&tmpl);
        ar.Close();
    }
    const std::vector<BYTE> bytes = mem.Detach();
    {
        // The same bytes serve as the template file and as the resource. The end of the block
        // closes the file, and so flushes it, before the script reads it.
        QFile f(QDir(dir.path()).filePath("motor.tpl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    // Answers for number 131 of type CompsRes and refuses the rest, so 999 in the script is a
    // template that does not load. The lambda refers to the local vector, so it has to be taken
    // out again once the script has run.
    QZSetCompositeResourceLoader([&](UINT id, const char* type, std::vector<BYTE>& out) {
        if (id != 131 || std::string(type) != "CompsRes")
            return FALSE;
        out = bytes;
        return TRUE;
    });
    CParamObj* z = AddVar("z");
    CExtDataModel m;
    CQuillmarkView* v = Open(*BuildScreen(m));
    ASSERT_NE(v, nullptr);
    v->GetModel()->SetModifiedFlag(FALSE);
    const size_t before = v->GetModel()->GetShapes().size();
    // x strings the child counts together as digits: 2 for each of the four loaded templates and 0
    // for the two that fail give 222200. z asks that the failed calls still returned a handle and
    // that rr finds the part keyed RR in the second composite.
    const char* js =
        "var h = [app.AddCompositeShapeByID(100, 100, 100, 100, 131, 'M1'), app.AddCompositeShapeByID(150, 20, 250, 120, 131, 'M2'),\n"
        "  app.AddCompositeShapeByFile(20, 150, 25, 180, 'motor.tpl', 'F1'), app.AddCompositeShapeByFile(250, 160, 258, 175, 'motor.tpl', 'F2'),\n"
        "  app.AddCompositeShapeByID(10, 10, 40, 40, 999, 'none'), app.AddCompositeShapeByFile(10, 10, 40, 40, 'nosuch.tpl', 'none')];\n"
        "x.Value = 0; for (var i = 0; i < 6; i++) x.Value = x.Value * 10 + app.GetCompositeShapeChildCount(h[i]);\n"
        "y.Value = app.GetModifiedFlag() ? 1 : 0;\n"
        "z.Value = (h[4] != 0 && h[5] != 0 && app.FindShapeWithKeyInComp1(h[1], 'rr') != 0) ? 1 : 0;";
    const char* vb =
        "Dim h(5)\n"
        "h(0) = app.AddCompositeShapeByID(100, 100, 100, 100, 131, \"M1\") : h(1) = app.AddCompositeShapeByID(150, 20, 250, 120, 131, \"M2\")\n"
        "h(2) = app.AddCompositeShapeByFile(20, 150, 25, 180, \"motor.tpl\", \"F1\")\n"
        "h(3) = app.AddCompositeShapeByFile(250, 160, 258, 175, \"motor.tpl\", \"F2\")\n"
        "h(4) = app.AddCompositeShapeByID(10, 10, 40, 40, 999, \"none\") : h(5) = app.AddCompositeShapeByFile(10, 10, 40, 40, \"nosuch.tpl\", \"none\")\n"
        "x.Value = 0\n"
        "For i = 0 To 5 : x.Value = x.Value * 10 + app.GetCompositeShapeChildCount(h(i)) : Next\n"
        "y.Value = 0\n"
        "If app.GetModifiedFlag() Then y.Value = 1\n"
        "z.Value = 0\n"
        "If h(4) <> 0 And h(5) <> 0 And app.FindShapeWithKeyInComp1(h(1), \"rr\") <> 0 Then z.Value = 1";
    v->RunShapeScript(1009, "k", nullptr, GetParam() ? vb : js, FALSE);
    QZSetCompositeResourceLoader(nullptr);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), 222200);
    EXPECT_DOUBLE_EQ(Value(y), 1);
    EXPECT_DOUBLE_EQ(Value(z), 1);
    const auto& shapes = v->GetModel()->GetShapes();
    // All six calls added a shape, the two empty composites included. The new ones follow the old,
    // so the first of them has the index before.
    ASSERT_EQ(shapes.size(), before + 6);
    // M1 was given a point, so 60 by 40 goes about (100,100): 70 to 130 and 80 to 120. F2 is 8 by
    // 15, too small, and goes about (250,160) in the same way. M2 fills its 100 by 100. F1 is 5
    // wide but 30 high and is filled as given, so being narrow in one direction does not make a
    // rectangle too small.
    const QZPRect expected[] = {{70, 80, 130, 120}, {150, 20, 250, 120}, {20, 150, 25, 180}, {220, 140, 280, 180}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(shapes[before + i]->GetDrawRect(), expected[i]) << i;
        EXPECT_FALSE(shapes[before + i]->GetObjectName().IsEmpty());
    }
    const QImage img = v->RenderPage();
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/app_templates_" + (GetParam() ? "vb" : "js") + ".png");
    // The samples are the middles of halves: M1's red part spans 70 to 100, M2's blue part 200 to
    // 250 after stretching, and F2's blue part 250 to 280.
    EXPECT_EQ(img.pixel(85, 100) & 0xFFFFFFu, 0xDC0000u);   // M1's left half
    EXPECT_EQ(img.pixel(225, 70) & 0xFFFFFFu, 0x0000DCu);   // M2's right half, stretched
    EXPECT_EQ(img.pixel(265, 160) & 0xFFFFFFu, 0x0000DCu);  // F2 at its own size
}

namespace {

// A small enhanced metafile: a red and a blue square side by side, each 50 x 50 pixels
std::vector<BYTE> TwoSquaresEmf()
{
    // Built record by record: a header, three records for each square and an end, which makes
    // eight records and 88 + 2 * 60 + 20 = 228 bytes.
    std::vector<BYTE> out;
    // Writes the lowest byte first whatever the byte order of the machine, as the format is
    // little-endian.
    auto dword = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(BYTE(v >> (8 * i)));
    };
    auto rect = [&](int l, int t, int r, int b) {
        for (int v : {l, t, r, b})
            dword(std::uint32_t(v));
    };
    // The file size and the record count in the header are known only at the end, so its start is
    // remembered for filling them in.
    const size_t headerAt = out.size();
    dword(1);   // EMR_HEADER
    dword(88);  // its size
    rect(0, 0, 99, 49);       // bounds, pixels
    // 1000 hundredths of a millimetre are 10 mm, which at 1000 pixels over 100 mm is 100 pixels,
    // and 500 gives 50. The frame thus matches the two squares exactly.
    rect(0, 0, 1000, 500);    // frame, 0.01 mm (10 pixels a millimetre)
    dword(0x464D4520);        // " EMF"
    dword(0x10000);           // version
    dword(0);                 // file size, set below
    dword(0);                 // record count, set below
    dword(3);                 // handles (2 brushes + 1) and the reserved word
    dword(0);                 // description length
    dword(0);                 // its offset
    dword(0);                 // palette entries
    dword(1000), dword(1000);  // device size, pixels
    dword(100), dword(100);    // device size, millimetres
    int records = 1;
    // Colours in a metafile run blue, green, red from the high byte down, so 0x0000DC is red and
    // 0xDC0000 is blue, the reverse of the pixel values read from the image. The handles are 1 and
    // 2 because 0 stands for the metafile itself.
    for (const auto& [ih, colour, box] : {std::tuple{1u, 0x0000DCu, std::array{0, 0, 50, 50}},
                                           std::tuple{2u, 0xDC0000u, std::array{50, 0, 100, 50}}}) {
        // The second number of a record is its length in bytes and must match what is written: six
        // numbers make 24 here, three make 12 in the next. A reader steps from record to record by
        // it. The brush has to be created and selected before the rectangle that it fills.
        dword(39), dword(24), dword(ih), dword(0), dword(colour), dword(0);  // EMR_CREATEBRUSHINDIRECT
        dword(37), dword(12), dword(ih);                                      // EMR_SELECTOBJECT
        dword(43), dword(24), rect(box[0], box[1], box[2], box[3]);           // EMR_RECTANGLE
        records += 3;
    }
    dword(14), dword(20), dword(0), dword(16), dword(20);  // EMR_EOF
    ++records;
    auto put = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = BYTE(v >> (8 * i));
    };
    // The two zeros of the header lie behind 8 bytes of type and size, 32 of rectangles and 8 of
    // signature and version, hence the offsets 48 and 52.
    put(headerAt + 48, std::uint32_t(out.size()));
    put(headerAt + 52, std::uint32_t(records));
    return out;
}

} // namespace

// Metafile pictures of the media folder: an EMF drawn stretched into its box, and stored by
// name; a damaged or missing EMF and any WMF keep their frame (the WMF saying that its format
// is not supported). Names outside the media folder do not load.
TEST_P(AppShapeEntriesRender, MetaFilePicturesDrawnOrFramed)
{
    const QString media = QDir(dir.path()).filePath("MediaFiles");
    QDir().mkpath(media);
    const std::vector<BYTE> emf = TwoSquaresEmf();
    auto write = [&](const char* name, const std::vector<BYTE>& bytes) {
        QFile f(QDir(media).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    write("squares.emf", emf);
    // Of the 228 bytes 100 are kept: the 88-byte header is whole and the first brush record breaks
    // off after 12 of its 24 bytes. The signature is still right and the damage lies further in.
    write("cut.emf", std::vector<BYTE>(emf.begin(), emf.begin() + 100));
    // The same sound EMF bytes under the other extension, so the refusal cannot come from damaged
    // content.
    write("squares.wmf", emf);
    // gfxData is shared by the whole program, so the old path is kept to be put back at the end.
    // The change must last through the reload below, where the picture is loaded again by its
    // name.
    const CString savedMedia = gfxData.m_strMediaPath;
    gfxData.m_strMediaPath = media.toUtf8().constData();
    CExtDataModel m;
    CQuillmarkView* v = Open(*BuildScreen(m));
    ASSERT_NE(v, nullptr);
    // The last name leads out of the media folder and back to a file that exists, so its failure
    // to load comes from the path and not from a missing file. The call still makes a shape of the
    // EMF type.
    const char* js = "app.AddEmfFileShape(20, 70, 220, 170, 'squares.emf', 'E'); app.AddEmfFileShape(230, 10, 290, 60, 'cut.emf', 'C');\n"
                     "app.AddEmfFileShape(230, 70, 290, 120, 'nosuch.emf', 'N'); app.AddWmfFileShape(150, 10, 220, 60, 'squares.wmf', 'W');\n"
                     "x.Value = app.GetShapeType(app.AddEmfFileShape(230, 130, 290, 190, '../MediaFiles/squares.emf', 'Up'));";
    const char* vb = "app.AddEmfFileShape 20, 70, 220, 170, \"squares.emf\", \"E\" : app.AddEmfFileShape 230, 10, 290, 60, \"cut.emf\", \"C\"\n"
                     "app.AddEmfFileShape 230, 70, 290, 120, \"nosuch.emf\", \"N\" : app.AddWmfFileShape 150, 10, 220, 60, \"squares.wmf\", \"W\"\n"
                     "x.Value = app.GetShapeType(app.AddEmfFileShape(230, 130, 290, 190, \"../MediaFiles/squares.emf\", \"Up\"))";
    v->RunShapeScript(1009, "k", nullptr, GetParam() ? vb : js, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), QZ_TYPE_EMF);
    std::vector<CQZEMFShape*> pictures;
    // The WMF shape passes the cast to CQZEMFShape too, so this gathers the five new shapes in the
    // order of the calls: whole, cut, missing, WMF and the path from outside.
    for (CQZDrawShape* s : v->GetModel()->GetShapes())
        if (auto* p = dynamic_cast<CQZEMFShape*>(s))
            pictures.push_back(p);
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_TRUE(pictures[0]->IsPictureLoaded()) << pictures[0]->GetLoadError().GetString();
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_FALSE(pictures[i]->IsPictureLoaded()) << i;
    EXPECT_NE(dynamic_cast<CQZWMFShape*>(pictures[3]), nullptr);
    EXPECT_STREQ(pictures[3]->GetLoadError().GetString(), "picture format not supported");
    const QImage img = v->RenderPage();
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/app_metafiles_" + (GetParam() ? "vb" : "js") + ".png");
    // The 100 by 50 picture fills (20,70)-(220,170) at twice its size, so red covers x = 20 to 120
    // and blue 120 to 220. It was added after box a and the link ab, which lie beneath it.
    EXPECT_EQ(img.pixel(60, 120) & 0xFFFFFFu, 0xDC0000u);   // the red square, stretched
    EXPECT_EQ(img.pixel(180, 120) & 0xFFFFFFu, 0x0000DCu);  // the blue one
    // The picture comes back from the screen file by its name
    const CString path = (dir.path() + "/YjgFiles/pictures.yjg").toUtf8().constData();
    ASSERT_TRUE(v->GetModel()->SaveDocument(path)) << v->GetModel()->GetLastError().GetString();
    CExtDataModel back;
    ASSERT_TRUE(back.OpenDocument(path)) << back.GetLastError().GetString();
    int loaded = 0, wmf = 0;
    for (CQZDrawShape* s : back.GetShapes())
        if (auto* p = dynamic_cast<CQZEMFShape*>(s)) {
            // Adds 1 for a loaded picture. The whole EMF is the one that counts; the others must
            // still be without a picture after the reload.
            loaded += p->IsPictureLoaded();
            // The WMF's file name has to survive the save although its picture never loaded.
            wmf += dynamic_cast<CQZWMFShape*>(p) && p->GetImageName() == "squares.wmf";
        }
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(wmf, 1);
    gfxData.m_strMediaPath = savedMedia;
}

// What a geometry entry hands the canvas to repaint: a move or a new position repaints the old
// and the new place apart when they do not overlap and together when they do; a resize or a
// turn always repaints one rectangle holding both. A missing shape repaints nothing.
TEST_P(AppShapeEntriesRender, RepaintRulesByRectangleCount)
{
    // One call in both languages and the number of rectangles the canvas must be told to repaint.
    // The line that finds the tank as h is put in front of the call when it runs.
    struct Repaint {
        const char* js;
        const char* vb;
        size_t rects;
    };
    // The tank starts at (10,10)-(60,60). A move by 200, 100 puts it at (210,110), clear of the
    // old place, while one by 10, 10 leaves 20 to 60 in common. The turn by 180 about (150,100)
    // carries (10,10) to (290,190), far off, and still expects one rectangle. In the last row h +
    // 99999 is no handle.
    const Repaint cases[] = {
        {"app.MoveShape(h, 200, 100);", "app.MoveShape h, 200, 100", 2},
        {"app.MoveShape(h, 10, 10);", "app.MoveShape h, 10, 10", 1},
        {"app.PositionShape(h, 200, 120, 240, 160);", "app.PositionShape h, 200, 120, 240, 160", 2},
        {"app.PositionShape(h, 30, 30, 90, 90);", "app.PositionShape h, 30, 30, 90, 90", 1},
        {"app.ResizeShape(h, 0.1, 0.1, 280, 180);", "app.ResizeShape h, 0.1, 0.1, 280, 180", 1},
        {"app.RotateShape(h, 180, 150, 100);", "app.RotateShape h, 180, 150, 100", 1},
        {"app.MoveShape(0, 200, 100); app.ResizeShape(h + 99999, 2, 2, 0, 0);",
         "app.MoveShape 0, 200, 100 : app.ResizeShape h + 99999, 2, 2, 0, 0", 0},
    };
    int n = 0;
    for (const Repaint& c : cases) {
        CExtDataModel m;
        // A new model, view and file for each row, since a tank moved by one row would change the
        // starting place of the next. The counter keeps the files apart: repaint0.yjg,
        // repaint1.yjg and so on.
        CQuillmarkView* v = Open(*BuildScreen(m), ("repaint" + std::to_string(n++) + ".yjg").c_str());
        ASSERT_NE(v, nullptr);
        CQZDrawShape* tank = Key(v, "tank");
        const QZPRect before = tank->GetBoundRect();
        std::vector<QZPRect> rects;
        // Set once the view is open, so that repaints caused by opening are not counted. The sink
        // writes into a vector of this round and is therefore removed within the round.
        v->GetCanvas().SetInvalidateSink([&](const QZPRect& rc) { rects.push_back(rc); });
        const std::string script = std::string(GetParam() ? "h = app.FindShapeWithKey1(\"tank\")\n" : "var h = app.FindShapeWithKey1('tank');\n") +
                                   (GetParam() ? c.vb : c.js);
        v->RunShapeScript(1009, "k", nullptr, script.c_str(), FALSE);
        ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
        const QZPRect after = tank->GetBoundRect();
        v->GetCanvas().SetInvalidateSink(nullptr);
        // Asserted before the rectangles are indexed. The row that expects 0 needs no further
        // check.
        ASSERT_EQ(rects.size(), c.rects) << c.js;
        auto holds = [](const QZPRect& outer, const QZPRect& inner) {
            return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right && outer.bottom >= inner.bottom;
        };
        if (c.rects == 2) {
            // The old place comes first and the new one second, and neither rectangle may hold the
            // other place, or splitting the repaint would gain nothing.
            EXPECT_TRUE(holds(rects[0], before) && !holds(rects[0], after)) << c.js;
            EXPECT_TRUE(holds(rects[1], after) && !holds(rects[1], before)) << c.js;
        } else if (c.rects == 1) {
            EXPECT_TRUE(holds(rects[0], before) && holds(rects[0], after)) << c.js;
            // Makes sure that the tank did change; had the call done nothing, one rectangle would
            // hold both places trivially.
            EXPECT_NE(before, after) << c.js;
        }
    }
}
