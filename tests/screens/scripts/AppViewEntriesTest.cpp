// The view entries of app driven by real JScript and VBScript on a real run-time view: one
// table of scripts, each written in both languages, that must leave the view and the
// variables x, y and z in the same state; then what zoom, grid, page colour, alignment and
// design mode change in the picture, the bitmap export read back, and the print preview.
#include "korvane/QZGlobal.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZScriptView.h"
#include "platform/win/DocView.h"
#include "platform/win/ModalLoop.h"
#include "script/HMIScriptMethodHost.h"

#include "ScreenScriptFixture.h"

#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>

#include <cstdlib>
#include <functional>
#include <tuple>

namespace {

// One row of the script table. The same steps are written once per language and run in separate
// tests, so any change to js needs the same change in vb, with the expected values still shared.
struct Case {
    const char* name;
    const char* js;
    const char* vb;
    // Expected values, often several results packed into one number by decimal places. In
    // ZoomLadderAndLimits z is 10 * 1000 + 100 = 10100: a request for 5 percent reads back as 10,
    // and zooming out from 110 lands on 100. In HitTestAfterZoomAndScroll x is 1 + 10 + 100, one
    // digit for each condition that held, so a wrong digit tells which one failed.
    double x, y, z;
    // Looks at what the script's variables can't show, through the open view and after the values
    // have been compared. A row with nothing more to look at gives nullptr, and the test then
    // skips this step.
    std::function<void(CQuillmarkView*)> check;
};

// GoogleTest finds this overload by the argument's namespace and prints the row's name in its
// messages. Without it the struct would be dumped as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The screen (300 x 200): the green "tank" (10, 10)-(60, 60) with a port on the middle of its
// right side, the blue "b" (100, 20)-(140, 60) and the red "c" (200, 100)-(260, 160).
CExtDataModel& BuildScreen(CExtDataModel& m)
{
    // The key goes in twice, as the name given to Create and as key id 1, which is what the
    // scripts look up with FindShapeWithKey1. The shape is returned so that the caller can go on
    // with it after the insertion, as the tank does to get its port.
    auto add = [&m](const char* key, const QZPRect& rc, COLORREF cr) {
        auto* s = new CQZRectShape;
        s->Create(rc, key);
        s->SetKeyId1(key);
        s->SetBkColor(cr);
        m.InsertShape(s);
        return s;
    };
    // The port's place is given as fractions of the rectangle: 1.0 of the width and 0.5 of the
    // height put it at (60, 35). The hit test at (61, 36) in the first row is therefore one unit
    // off in each direction and must still find it.
    add("tank", QZPRect(10, 10, 60, 60), RGB(0, 160, 0))->CreateDefaultPort(1.0, 0.5);
    add("b", QZPRect(100, 20, 140, 60), RGB(0, 0, 200));
    add("c", QZPRect(200, 100, 260, 160), RGB(200, 0, 0));
    return m;
}

// Looks the shape up anew on each call, in the model the view holds, so the checks don't depend on
// pointers taken while the screen was built.
CQZDrawShape* Key(CQuillmarkView* v, const char* key) { return v->GetModel()->FindRuntimeShape(key); }

// The scripts assign x, y and z outright or start them from 0, and don't rely on earlier values.
// The JScript rows add flags with ?:, while the VBScript rows use If, since True counts as -1 in
// VBScript arithmetic and adding the flags directly would subtract. Strings that run on without a
// line break in the script are one statement split over several literals.
const Case kCases[] = {
    {"HitTestAfterZoomAndScroll",
     "var ht = app.FindShapeWithKey1('tank'), hb = app.FindShapeWithKey1('b');\n"
     "x.Value = (app.HitTest(150, 150) == 0 ? 1 : 0) + (app.HitTestPort(61, 36) != 0 ? 10 : 0) + "
     "(app.HitTestPort(150, 150) == 0 ? 100 : 0);\n"
     "app.SetZoomPercent(200); y.Value = (app.HitTest(70, 70) == ht ? 1 : 0) + (app.HitTest(150, 150) == 0 ? 10 : 0);\n"
     "app.ZoomToRect(100, 20, 140, 60);\n"
     "z.Value = (app.HitTest(10, 10) == hb ? 1 : 0) + (app.GetZoomPercent() > 200 ? 10 : 0);",
     "ht = app.FindShapeWithKey1(\"tank\") : hb = app.FindShapeWithKey1(\"b\")\n"
     "x.Value = 0\n"
     "If app.HitTest(150, 150) = 0 Then x.Value = x.Value + 1\n"
     "If app.HitTestPort(61, 36) <> 0 Then x.Value = x.Value + 10\n"
     "If app.HitTestPort(150, 150) = 0 Then x.Value = x.Value + 100\n"
     "app.SetZoomPercent 200 : y.Value = 0\n"
     "If app.HitTest(70, 70) = ht Then y.Value = 1\n"
     "If app.HitTest(150, 150) = 0 Then y.Value = y.Value + 10\n"
     "app.ZoomToRect 100, 20, 140, 60 : z.Value = 0\n"
     "If app.HitTest(10, 10) = hb Then z.Value = 1\n"
     "If app.GetZoomPercent() > 200 Then z.Value = z.Value + 10",
     111, 11, 11,
     [](CQuillmarkView* v) {
         // the rectangle's corner is scrolled to the window's
         CRuntimeCanvas& c = v->GetCanvas();
         // The zoom that ZoomToRect settles on isn't fixed here, only that it is above 200, so the
         // expected scroll is worked out from it in whole numbers: at 300 percent it would be
         // (300, 60). The script's HitTest(10, 10) then falls less than 5 units inside the corner
         // of b, which is why it must hit b.
         EXPECT_EQ(c.GetScrollPosition(), CPoint(100 * c.GetZoomPercent() / 100, 20 * c.GetZoomPercent() / 100));
     }},
    {"ZoomLadderAndLimits",
     "app.ZoomIn(); app.ZoomIn(); x.Value = app.GetZoomPercent(); app.ZoomOut(); y.Value = app.GetZoomPercent();\n"
     "app.SetZoomPercent(5); z.Value = app.GetZoomPercent(); app.SetZoomPercent(110); app.ZoomOut();\n"
     "z.Value = z.Value * 1000 + app.GetZoomPercent();",
     "app.ZoomIn : app.ZoomIn : x.Value = app.GetZoomPercent() : app.ZoomOut : y.Value = app.GetZoomPercent()\n"
     "app.SetZoomPercent 5 : z.Value = app.GetZoomPercent() : app.SetZoomPercent 110 : app.ZoomOut\n"
     "z.Value = z.Value * 1000 + app.GetZoomPercent()",
     150, 125, 10100, nullptr},
    {"DrawToolsOnlySetTheDrawingType",
     "app.DoDrawRectangle(); x.Value = app.GetDrawType(); app.DoDrawSelect();\n"
     "y.Value = app.GetDrawType() + (app.IsAllowInsertPoint() ? 1 : 0) + (app.IsAllowShapeMergeMerge() ? 1 : 0) + "
     "(app.IsAllowBendFree() ? 1 : 0) + (app.IsPanWndShow() ? 1 : 0);\n"
     "app.DoShowProtDlg(); app.DoShowPagePropDlg(); app.DoQzPolyInsertpoint(); app.DoShapesMergeMerge();\n"
     "app.DoDrawArcLine(); z.Value = app.GetDrawType() * 100; app.DoDrawArcLine2(); z.Value = z.Value + app.GetDrawType();",
     "app.DoDrawRectangle : x.Value = app.GetDrawType() : app.DoDrawSelect\n"
     "y.Value = app.GetDrawType()\n"
     "If app.IsAllowInsertPoint() Or app.IsAllowShapeMergeMerge() Or app.IsAllowBendFree() Or app.IsPanWndShow() "
     "Then y.Value = 1\n"
     "app.DoShowProtDlg : app.DoShowPagePropDlg : app.DoQzPolyInsertpoint : app.DoShapesMergeMerge\n"
     "app.DoDrawArcLine : z.Value = app.GetDrawType() * 100 : app.DoDrawArcLine2 : z.Value = z.Value + app.GetDrawType()",
     QZ_DRAW_RECTANGLE, 0, QZ_DRAW_ARC * 100 + QZ_DRAW_ARCLINE2,
     [](CQuillmarkView* v) { EXPECT_EQ(v->GetModel()->GetCompsCount(), 3); }},
    {"AlignGroupAndUngroup",
     "var ht = app.FindShapeWithKey1('tank'), hb = app.FindShapeWithKey1('b'), hc = app.FindShapeWithKey1('c');\n"
     "app.AddToSelection(hb); app.AddToSelection(hc); app.AddToSelection(ht); app.DoAlignLeft();\n"
     "x.Value = app.GetSnapXPos(hb) + app.GetSnapXPos(hc) + app.GetTotalSelect() * 1000;\n"
     "var n = app.GetCompsCount(); app.Group(); y.Value = n * 10 + app.GetCompsCount();\n"
     "z.Value = (app.EnableUnGroup() ? 1 : 0) + app.GetTotalGroupShapes() * 10; app.UnGroup();\n"
     "z.Value = z.Value + app.GetCompsCount() * 100 + (app.EnableUnGroup() ? 1000 : 0);",
     "ht = app.FindShapeWithKey1(\"tank\") : hb = app.FindShapeWithKey1(\"b\") : hc = app.FindShapeWithKey1(\"c\")\n"
     "app.AddToSelection hb : app.AddToSelection hc : app.AddToSelection ht : app.DoAlignLeft\n"
     "x.Value = app.GetSnapXPos(hb) + app.GetSnapXPos(hc) + app.GetTotalSelect() * 1000\n"
     "n = app.GetCompsCount() : app.Group : y.Value = n * 10 + app.GetCompsCount()\n"
     "z.Value = app.GetTotalGroupShapes() * 10\n"
     "If app.EnableUnGroup() Then z.Value = z.Value + 1\n"
     "app.UnGroup : z.Value = z.Value + app.GetCompsCount() * 100\n"
     "If app.EnableUnGroup() Then z.Value = z.Value + 1000",
     3020, 31, 311,
     [](CQuillmarkView* v) {
         // the children are back in their order, with their keys
         const CQZCompList& s = v->GetModel()->GetShapes();
         // Must stop here on a wrong count, as the lines below index the list. The script's
         // numbers fit the same story: x is 10 + 10 + 3 * 1000 with both left edges moved to the
         // tank's, y is 3 * 10 + 1 as three shapes become one group, and z is 1 + 10 + 300, with
         // no group left to undo at the end.
         ASSERT_EQ(s.size(), 3u);
         EXPECT_EQ(s[0], Key(v, "tank"));
         EXPECT_EQ(s[2], Key(v, "c"));
         // Aligning left changes only the horizontal place: c keeps its 60 x 60 size and its top
         // at 100, and its left edge goes from 200 to 10. The tank was selected last and is the
         // shape the others line up with.
         EXPECT_EQ(Key(v, "c")->GetDrawRect(), QZPRect(10, 100, 70, 160));
     }},
    {"RotateFlipOrderAndNudge",
     "var ht = app.FindShapeWithKey1('tank'), hc = app.FindShapeWithKey1('c');\n"
     "app.SelectShape(ht); app.RotateAngle(90); app.DoRotateRight(); x.Value = app.GetRotateShapeCount();\n"
     "app.DoLockcomp(); app.DoCmdNudgeright(); app.DoUnlockcomp(); app.DoCmdNudgeright(); app.DoCmdNudgebottom();\n"
     "y.Value = app.GetSnapXPos(ht) * 100 + app.GetSnapYPos(ht);\n"
     "app.DoMoveFront(); app.AddToSelection(hc); app.DoFlipHorz(); z.Value = app.GetSnapXPos(hc);",
     "ht = app.FindShapeWithKey1(\"tank\") : hc = app.FindShapeWithKey1(\"c\")\n"
     "app.SelectShape ht : app.RotateAngle 90 : app.DoRotateRight : x.Value = app.GetRotateShapeCount()\n"
     "app.DoLockcomp : app.DoCmdNudgeright : app.DoUnlockcomp : app.DoCmdNudgeright : app.DoCmdNudgebottom\n"
     "y.Value = app.GetSnapXPos(ht) * 100 + app.GetSnapYPos(ht)\n"
     "app.DoMoveFront : app.AddToSelection hc : app.DoFlipHorz : z.Value = app.GetSnapXPos(hc)",
     1, 1111, 11,
     [](CQuillmarkView* v) {
         // The script's y of 1111 is 11 * 100 + 11: the tank started at (10, 10), the nudge made
         // while it was locked did not count, and the two after unlocking moved it one unit right
         // and one unit down.
         CQZDrawShape* t = Key(v, "tank");
         // The angle is held in tenths of a degree: RotateAngle(90) and DoRotateRight add up to
         // 180 degrees, which reads 1800.
         EXPECT_EQ(t->GetRotateAngle(), 1800);
         // tank went to the top of the order, then both were mirrored in their box (11..260)
         EXPECT_EQ(v->GetModel()->GetShapes().back(), t);
         // Mirroring swaps the distances to the box's two sides: the tank's 11..61 becomes 11 +
         // 260 - 61 = 210 to 11 + 260 - 11 = 260. In the same way c goes from 200..260 to 11..71,
         // which gives the script's z of 11. The vertical extent stays at 11..61.
         EXPECT_EQ(t->GetDrawRect(), QZPRect(210, 11, 260, 61));
     }},
    {"CanvasAndViewSettingsReadBack",
     "app.SetGlueToHandle(true); app.EnableAngleSnap(true); app.SetSnapAngle(45); app.ShowRulers(true);\n"
     "app.EnableCenterDraw(true); app.EnableFreeFormDrawing(true); app.EnableDisappearHandle(true);\n"
     "x.Value = (app.IsEnablePickNearest() ? 1 : 0) + (app.IsAngleSnapEnabled() ? 10 : 0) + app.GetSnapAngle() * 100 + "
     "(app.IsRulerVisible() ? 10000 : 0);\n"
     "y.Value = (app.IsCenterDrawAllowed() ? 1 : 0) + (app.IsFreeFormDrawing() ? 10 : 0) + (app.GetShowGrid() ? 100 : 0);\n"
     "app.SetGridX(20); app.SetGridY(25); app.SetShowGrid(true); app.SetBrushType(-1);\n"
     "z.Value = app.GetGridX() * 100 + app.GetGridY() + (app.GetShowGrid() ? 10000 : 0);",
     "app.SetGlueToHandle True : app.EnableAngleSnap True : app.SetSnapAngle 45 : app.ShowRulers True\n"
     "app.EnableCenterDraw True : app.EnableFreeFormDrawing True : app.EnableDisappearHandle True\n"
     "x.Value = app.GetSnapAngle() * 100\n"
     "If app.IsEnablePickNearest() Then x.Value = x.Value + 1\n"
     "If app.IsAngleSnapEnabled() Then x.Value = x.Value + 10\n"
     "If app.IsRulerVisible() Then x.Value = x.Value + 10000\n"
     "y.Value = 0\n"
     "If app.IsCenterDrawAllowed() Then y.Value = 1\n"
     "If app.IsFreeFormDrawing() Then y.Value = y.Value + 10\n"
     "If app.GetShowGrid() Then y.Value = y.Value + 100\n"
     "app.SetGridX 20 : app.SetGridY 25 : app.SetShowGrid True : app.SetBrushType -1\n"
     "z.Value = app.GetGridX() * 100 + app.GetGridY()\n"
     "If app.GetShowGrid() Then z.Value = z.Value + 10000",
     14511, 11, 12025,
     [](CQuillmarkView* v) {
         // The script turns this on but doesn't read it back, so it is read from the canvas here.
         // The x the script leaves is 45 * 100 + 10000 + 10 + 1 = 14511, and y stays at 11 because
         // the grid is still hidden when it is first asked.
         EXPECT_TRUE(v->GetCanvas().IsDisappearHandle());
         // -1 reaches the model as the same 32 bits
         EXPECT_EQ(int(v->GetModel()->GetBrushType()), -1);
     }},
    {"ModelSettingsReadBack",
     "app.SetSnapToGrid(true); app.SetGridColor(1122867); app.SetGridLineType(3); app.SetFormMode(true);\n"
     "app.SetLockWithPages(true); app.SetPointLimitWithPage(true);\n"
     "x.Value = (app.GetSnapToGrid() ? 1 : 0) + (app.IsFormMode() ? 10 : 0) + app.GetGridStyle() * 100;\n"
     "y.Value = app.GetGridColor();\n"
     "app.SetHlpLineVisible(true); app.EnableSnapToHelpLine(true); app.EnableSnapToControlHandle(true);\n"
     "app.EnableSnapToSpot(true); app.EnableSnapToIntersectPoint(true); app.EnableSnapDynGrid(true);\n"
     "app.EnableSnapDynGrid(true); app.EnableSnapAidLine(true); app.EnableSnapAidLine(false);\n"
     "z.Value = (app.IsHlpLineVisible() ? 1 : 0) + (app.IsEnableSnapToHelpLine() ? 2 : 0) + "
     "(app.IsEnableSnapToControlHandle() ? 4 : 0) + (app.IsEnableSnapToSpot() ? 8 : 0) + "
     "(app.IsEnableSnapToIntersectPoint() ? 16 : 0) + (app.IsEnableSnapDynGrid() ? 32 : 0) + "
     "(app.IsEnableSnapAidLine() ? 64 : 0);",
     "app.SetSnapToGrid True : app.SetGridColor 1122867 : app.SetGridLineType 3 : app.SetFormMode True\n"
     "app.SetLockWithPages True : app.SetPointLimitWithPage True\n"
     "x.Value = app.GetGridStyle() * 100\n"
     "If app.GetSnapToGrid() Then x.Value = x.Value + 1\n"
     "If app.IsFormMode() Then x.Value = x.Value + 10\n"
     "y.Value = app.GetGridColor()\n"
     "app.SetHlpLineVisible True : app.EnableSnapToHelpLine True : app.EnableSnapToControlHandle True\n"
     "app.EnableSnapToSpot True : app.EnableSnapToIntersectPoint True : app.EnableSnapDynGrid True\n"
     "app.EnableSnapDynGrid True : app.EnableSnapAidLine True : app.EnableSnapAidLine False\n"
     "z.Value = 0\n"
     "If app.IsHlpLineVisible() Then z.Value = z.Value + 1\n"
     "If app.IsEnableSnapToHelpLine() Then z.Value = z.Value + 2\n"
     "If app.IsEnableSnapToControlHandle() Then z.Value = z.Value + 4\n"
     "If app.IsEnableSnapToSpot() Then z.Value = z.Value + 8\n"
     "If app.IsEnableSnapToIntersectPoint() Then z.Value = z.Value + 16\n"
     "If app.IsEnableSnapDynGrid() Then z.Value = z.Value + 32\n"
     "If app.IsEnableSnapAidLine() Then z.Value = z.Value + 64",
     311, 0x112233, 63,
     [](CQuillmarkView* v) {
         // Neither of these two is part of the script's numbers. In those, z gives each snap
         // setting its own bit: 1 + 2 + 4 + 8 + 16 + 32 = 63. The dynamic grid is enabled twice
         // and must stay on, so the entry sets rather than toggles, and the aid line's 64 is
         // missing because it was switched off again.
         EXPECT_TRUE(v->GetModel()->IsLockWithPages());
         EXPECT_TRUE(v->GetModel()->IsPointLimitWithPage());
     }},
    {"PagePositionUndoLimitsUnitsAndBackground",
     "app.SetLockWithPages(true); app.SetPagePosition(100, 50, 900, 650);\n"
     "app.SetMaxUndoActionCount(-1); app.SetMaxRedoActionCount(7);\n"
     "x.Value = app.GetMaxUndoActionCount(); y.Value = app.GetMaxRedoActionCount();\n"
     "app.ChangeRulerUnit(3); app.SetRulerUnit(5); app.EnterEditingBack(); app.EndEditingBack();\n"
     "app.EnableUniqueName(false); app.EnableUniqueCaption(false); app.SetAllowHoleLink(true);\n"
     "z.Value = app.GetCompsCount();",
     "app.SetLockWithPages True : app.SetPagePosition 100, 50, 900, 650\n"
     "app.SetMaxUndoActionCount -1 : app.SetMaxRedoActionCount 7\n"
     "x.Value = app.GetMaxUndoActionCount() : y.Value = app.GetMaxRedoActionCount()\n"
     "app.ChangeRulerUnit 3 : app.SetRulerUnit 5 : app.EnterEditingBack : app.EndEditingBack\n"
     "app.EnableUniqueName False : app.EnableUniqueCaption False : app.SetAllowHoleLink True\n"
     "z.Value = app.GetCompsCount()",
     -1, 7, 3,
     [](CQuillmarkView* v) {
         CExtDataModel* m = v->GetModel();
         CRuntimeCanvas& c = v->GetCanvas();
         // the canvas reaches the rectangle's far corner; the view shows the rectangle itself
         EXPECT_EQ(m->GetCanvasSize(), CSize(900, 650));
         // The size is the distance between the two corners passed to SetPagePosition: 900 - 100
         // by 650 - 50. The model's canvas above keeps the full 900 x 650, measured from zero.
         EXPECT_EQ(c.GetVirtualSize(), CSize(800, 600));
         EXPECT_EQ(c.GetVirtualOrigin(), CPoint(100, 50));
         // The script switched the lock on just before SetPagePosition, so reading it as off shows
         // that the lock doesn't survive the steps that follow.
         EXPECT_FALSE(m->IsLockWithPages());
         // the rulers and the model's unit change together; the view's own unit apart
         EXPECT_EQ(c.GetRulerUnit(), 3);
         // ChangeRulerUnit(3) has to reach both canvas and model. The later SetRulerUnit(5) must
         // leave these two at 3 and show up only in the view's own unit.
         EXPECT_EQ(m->GetUIUnit(), 3);
         EXPECT_EQ(c.GetViewRulerUnit(), 5);
         // The script enters background editing and ends it again, so this shows that the pair
         // leaves no mode behind.
         EXPECT_FALSE(m->IsEditingBack());
         EXPECT_FALSE(m->IsEnableUniqueName());
         EXPECT_FALSE(m->IsEnableUnqueCaption());
         EXPECT_TRUE(m->IsAllowHoleLink());
     }},
    // Kept as scripts have always seen it: the port setter reaches the view (the library-wide
    // port switch), the getter reads the model's own flag
    {"ShowPortSetsTheViewAndReadsTheModel",
     "var before = app.GetShowPort(); app.SetShowPort(true); x.Value = (app.GetShowPort() == before) ? 1 : 0;",
     "before = app.GetShowPort() : app.SetShowPort True : x.Value = 0\n"
     "If app.GetShowPort() = before Then x.Value = 1",
     1, 0, 0,
     [](CQuillmarkView*) {
         // The flag is a global that outlives the view, so it is put back to FALSE after the
         // check. Otherwise later tests in the same process would start with ports switched on.
         EXPECT_TRUE(gfxData.m_bWithPort);
         gfxData.m_bWithPort = FALSE;
     }},
    // Kept as scripts have always seen it: the page-break getter reads the model's margin state
    {"PageBreakLinesReadBackTheMarginState",
     "app.SetShowPageBreakLine(true); x.Value = app.GetShowPageBreakLine() ? 1 : 0;",
     "app.SetShowPageBreakLine True : x.Value = 0\n"
     "If app.GetShowPageBreakLine() Then x.Value = 1",
     0, 0, 0, [](CQuillmarkView* v) { EXPECT_TRUE(v->GetCanvas().IsShowPageBreakLine()); }},
    {"DesignModeResetsTheSelectMode",
     "app.SetDesignMode(true); x.Value = app.GetDesignMode() ? 1 : 0; app.SetDesignMode(false);\n"
     "y.Value = app.GetDesignMode() ? 1 : 0; app.DoEditSpot(); app.DoTabOrder(); app.DoTabOrder();\n"
     "z.Value = (app.IsEditSpots() ? 1 : 0) + (app.IsTabOrder() ? 10 : 0);",
     "app.SetDesignMode True : x.Value = 0\n"
     "If app.GetDesignMode() Then x.Value = 1\n"
     "app.SetDesignMode False : y.Value = 0\n"
     "If app.GetDesignMode() Then y.Value = 1\n"
     "app.DoEditSpot : app.DoTabOrder : app.DoTabOrder : z.Value = 0\n"
     "If app.IsEditSpots() Then z.Value = 1\n"
     "If app.IsTabOrder() Then z.Value = z.Value + 10",
     1, 0, 1, [](CQuillmarkView* v) { EXPECT_EQ(v->GetCanvas().GetSelectMode(), 0); }},
};

// Runs one row of kCases in one language; the bool is true for VBScript. The script host, the
// variables x and y and the opening of a view come from the fixture base, and only z is added
// here.
class AppViewEntries : public ::testing::TestWithParam<std::tuple<Case, bool>>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        // The language flag goes to the fixture before z is added, so the screens are set up for
        // the language in which the row's script is written.
        SetUpScreens(std::get<1>(GetParam()));
        z = AddVar("z");
    }
    void TearDown() override { TearDownScreens(); }
    // Null until SetUp has run, then the variable the scripts know as z. Nothing here deletes it.
    CParamObj* z = nullptr;
};

} // namespace

// Each test builds its own model and opens its own view, so a row can change zoom, selection or
// modes without touching another row. The script has finished when RunShapeScript returns, and the
// variables and the view are read straight after it.
TEST_P(AppViewEntries, ScriptLeavesTheViewInItsState)
{
    const Case& c = std::get<0>(GetParam());
    CExtDataModel m;
    CQuillmarkView* v = Open(BuildScreen(m));
    ASSERT_NE(v, nullptr);
    v->RunShapeScript(1009, "k", nullptr, std::get<1>(GetParam()) ? c.vb : c.js, FALSE);
    // A script error must end the test here, with its text, or it would show up only as wrong
    // values further down. The message after << is evaluated only on failure, when the list is
    // known to have an entry, so front() is valid.
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    // These comparisons don't stop the test, so one run reports all three variables as well as
    // what the row's check finds.
    EXPECT_DOUBLE_EQ(Value(x), c.x);
    EXPECT_DOUBLE_EQ(Value(y), c.y);
    EXPECT_DOUBLE_EQ(Value(z), c.z);
    if (c.check)
        c.check(v);
}

// Combines every row with both languages, so a new row in kCases gives two more tests without any
// change here.
INSTANTIATE_TEST_SUITE_P(Scripts, AppViewEntries, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             // The row's name becomes part of the test's name, as in
                             // ZoomLadderAndLimits_VBScript. GoogleTest accepts only letters,
                             // digits and underscores there and refuses duplicates, so row names
                             // must keep to that.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_VBScript" : "_JScript");
                         });

namespace {

// One script per picture, both languages; the page is sampled where the change shows
struct Picture {
    // Used both in the test's name and in the name of the saved picture, so it has to suit both.
    const char* name;
    const char* js;
    const char* vb;
    // Unlike the check in Case, this one is called without a test for null, so each row needs one:
    // calling an empty std::function throws.
    std::function<void(const QImage&)> check;
};

// Drops the alpha byte and leaves 0xRRGGBB. The scripts and RGB() use the COLORREF order, with red
// in the lowest byte, so a colour of 255 set by a script is looked for here as 0xFF0000. The point
// must lie inside the image.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

const Picture kPictures[] = {
    {"zoom", "app.SetZoomPercent(200);", "app.SetZoomPercent 200",
     [](const QImage& img) {
         // At 200 percent the 300 x 200 page comes out as 600 x 400. The size is asserted first
         // because the samples that follow are chosen for that scale.
         ASSERT_EQ(img.size(), QSize(600, 400));
         // Pixel (110, 110) is page point (55, 55), inside the tank, whose edge is now at pixel
         // 120. Without the zoom this pixel would lie outside the tank, whose edge is at 60.
         EXPECT_EQ(At(img, 110, 110), 0x00A000u);  // the tank, twice its size
         // Page point (65, 65), just past the tank's corner, which shows that the shape grew to
         // twice its size and no further.
         EXPECT_NE(At(img, 130, 130), 0x00A000u);
     }},
    // In design mode the page shows the grid in the model's colour and line type
    {"grid_lines",
     "app.SetGridX(20); app.SetGridY(20); app.SetGridColor(255); app.SetGridLineType(0); app.SetShowGrid(true);"
     " app.SetDesignMode(true);",
     "app.SetGridX 20 : app.SetGridY 20 : app.SetGridColor 255 : app.SetGridLineType 0 : app.SetShowGrid True : "
     "app.SetDesignMode True",
     [](const QImage& img) {
         // 100 is a multiple of 20 and 175 is not, so only a vertical line can colour this pixel.
         // All the grid samples lie clear of the three shapes.
         EXPECT_EQ(At(img, 100, 175), 0xFF0000u);  // a vertical line every 20 units, in the colour set
         EXPECT_EQ(At(img, 110, 180), 0xFF0000u);  // and a horizontal one
         EXPECT_EQ(At(img, 160, 75), 0xFF0000u);
         // Neither coordinate is a multiple of 20, so this is the inside of a grid cell and must
         // keep the white of the page.
         EXPECT_EQ(At(img, 110, 170), 0xFFFFFFu);
     }},
    {"grid_dots",
     "app.SetGridX(20); app.SetGridY(20); app.SetGridLineType(1); app.SetShowGrid(true); app.SetDesignMode(true);",
     "app.SetGridX 20 : app.SetGridY 20 : app.SetGridLineType 1 : app.SetShowGrid True : app.SetDesignMode True",
     [](const QImage& img) {
         // Both coordinates are multiples of 20. The row sets no grid colour, so the test asks
         // only that the point isn't white.
         EXPECT_NE(At(img, 100, 180), 0xFFFFFFu);  // a dot on each grid point
         // On a grid column but between two points: with line type 0 this pixel was coloured, with
         // type 1 it must stay white.
         EXPECT_EQ(At(img, 100, 175), 0xFFFFFFu);
     }},
    {"page_colour", "app.SetPageBkColor(0x00FFFF);", "app.SetPageBkColor 65535",
     [](const QImage& img) {
         // 0x00FFFF as a COLORREF has red and green full and blue zero, hence 0xFFFF00 in the
         // image; the VBScript row writes the same number as 65535. The point is near the page's
         // bottom right corner, away from the shapes.
         EXPECT_EQ(At(img, 290, 190), 0xFFFF00u);  // the colour's red and green
         EXPECT_EQ(At(img, 35, 35), 0x00A000u);
     }},
    {"align_top",
     "app.AddToSelection(app.FindShapeWithKey1('c')); app.AddToSelection(app.FindShapeWithKey1('tank')); "
     "app.DoAlignTop();",
     "app.AddToSelection app.FindShapeWithKey1(\"c\") : app.AddToSelection app.FindShapeWithKey1(\"tank\") : "
     "app.DoAlignTop",
     [](const QImage& img) {
         // The tank is selected last and gives the line to align to, so c moves from 100..160 to
         // 10..70 and covers y = 40.
         EXPECT_EQ(At(img, 230, 40), 0xC80000u);  // c now from the tank's top
         // The middle of the place c had before, which must be empty now; a copy left behind would
         // be caught here.
         EXPECT_NE(At(img, 230, 130), 0xC80000u);
     }},
    {"design_handles",
     "app.SetDesignMode(true); app.SelectShape(app.FindShapeWithKey1('tank')); "
     "app.SetPrimarySelectionColor(0xFF0000);",
     "app.SetDesignMode True : app.SelectShape app.FindShapeWithKey1(\"tank\") : app.SetPrimarySelectionColor 16711680",
     [](const QImage& img) {
         // the handles round the tank's corner, in the colour set
         int marks = 0;
         // Counts over the 20 x 20 pixels round the tank's corner at (10, 10) rather than at one
         // point, so the exact shape of a handle doesn't matter. The script's 0xFF0000 is blue in
         // COLORREF order, so 0x0000FF is counted.
         for (int y = 0; y < 20; ++y)
             for (int x = 0; x < 20; ++x)
                 marks += At(img, x, y) == 0x0000FFu;
         EXPECT_GT(marks, 10);
         EXPECT_EQ(At(img, 35, 35), 0x00A000u);
     }},
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

// Runs one row of kPictures in one language. It needs no z, as these scripts are judged by the
// rendered page alone.
class AppViewPictures : public ::testing::TestWithParam<std::tuple<Picture, bool>>,
                        protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(std::get<1>(GetParam())); }
    void TearDown() override { TearDownScreens(); }
};

} // namespace

TEST_P(AppViewPictures, ScriptChangesWhatThePageShows)
{
    const Picture& p = std::get<0>(GetParam());
    const bool vb = std::get<1>(GetParam());
    CExtDataModel m;
    CQuillmarkView* v = Open(BuildScreen(m));
    ASSERT_NE(v, nullptr);
    // Rendered before the script runs, to have something to compare with.
    const QImage before = v->RenderPage();
    v->RunShapeScript(1009, "k", nullptr, vb ? p.vb : p.js, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    const QImage img = v->RenderPage();
    // Saves the picture for a person to look at when the variable names a folder. The result of
    // save isn't checked, so a folder that can't be written to doesn't fail the test.
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/app_view_" + p.name + (vb ? "_vb" : "_js") + ".png");
    // Makes sure the script changed the picture at all, as some samples, such as the tank's own
    // green, would also pass on an untouched page.
    EXPECT_NE(img, before);
    p.check(img);
    // The grid and handle rows leave design mode on, so it is switched off here for all rows
    // before the fixture is torn down.
    v->GetModel()->SetDesignMode(FALSE);
}

INSTANTIATE_TEST_SUITE_P(Scripts, AppViewPictures, ::testing::Combine(::testing::ValuesIn(kPictures), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_VBScript" : "_JScript");
                         });

namespace {

// Needs only the language as parameter, since each test below carries its own script in both
// forms.
class AppViewFiles : public ::testing::TestWithParam<bool>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(GetParam()); }
    void TearDown() override
    {
        // Drops a callback that was registered but never called because no dialog opened. It would
        // otherwise wait for the next test's dialog and write to a local variable of a test that
        // has ended.
        win::ClearModalCallbacks();
        TearDownScreens();
    }
};

} // namespace

// The page written as a bitmap, read back; a relative name is a file of the program folder, and
// the EMF entry writes nothing
TEST_P(AppViewFiles, BitmapExportReadsBackAsThePage)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(BuildScreen(m));
    ASSERT_NE(v, nullptr);
    const char* script = GetParam() ? "app.SetZoomPercent 200 : app.ExportAsBitmapFile \"page.bmp\" : "
                                      "app.ExportAsEMFFile \"page.emf\""
                                    : "app.SetZoomPercent(200); app.ExportAsBitmapFile('page.bmp'); "
                                      "app.ExportAsEMFFile('page.emf');";
    v->RunShapeScript(1009, "k", nullptr, script, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    // The script passes a bare file name and the test looks for it in the fixture's folder, so
    // this also checks where a relative name leads. A missing file and an unreadable one both give
    // a null image, which the next line catches.
    QImage img(QDir(dir.path()).filePath("page.bmp"));
    ASSERT_FALSE(img.isNull());
    // The script zoomed to 200 percent first; an export that followed the zoom would be 600 x 400,
    // and the two samples below would miss the middles of the tank and c.
    EXPECT_EQ(img.size(), QSize(300, 200));  // the page itself, whatever the zoom
    EXPECT_EQ(At(img, 35, 35), 0x00A000u);
    EXPECT_EQ(At(img, 230, 130), 0xC80000u);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("page.emf")));
}

// The preview shows the page as it prints; under QUILLMARK_ANSWER=default the script's
// preview closes at once
TEST_P(AppViewFiles, PrintPreviewShowsThePageAndDefaultAnswersCloseIt)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(BuildScreen(m));
    ASSERT_NE(v, nullptr);
    QImage shot;
    // Has to be registered before the command is sent, because the preview holds the call until it
    // is closed and no later line of the test could reach it. The callback looks for the visible
    // preview among the top-level windows; if there is none, shot stays null and the assertion
    // after the command fails.
    win::OnNextModal([&shot](CWnd*) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QPrintPreviewDialog*>(w); dlg && dlg->isVisible()) {
                // Lets pending layout and paint events through, so that the picture taken next has
                // the page on it.
                QApplication::processEvents();
                shot = dlg->grab().toImage();
                // Closes the preview, which lets OnCmdMsg return and the test go on.
                dlg->reject();
            }
    });
    v->OnCmdMsg(ID_FILE_PRINT_PREVIEW, 0, nullptr, nullptr);
    ASSERT_FALSE(shot.isNull());
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        shot.save(QString(keep) + "/app_view_preview.png");
    // the green of the tank shows somewhere on the previewed page
    bool green = false;
    for (int y = 0; y < shot.height() && !green; ++y)
        for (int x = 0; x < shot.width() && !green; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Wide limits round the tank's (0, 160, 0), as the preview scales the page and may
            // blend its edges. The loops stop at the first pixel that fits.
            green = c.green() > 120 && c.red() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(green);

    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so the earlier state can be restored exactly.
    const QByteArray answer = qgetenv("QUILLMARK_ANSWER");
    qputenv("QUILLMARK_ANSWER", "default");
    // No callback is waiting this time, so only the default answer can close the preview. The
    // script sets x after the call, and the value 5 therefore shows that the call came back and
    // the script ran on.
    v->RunShapeScript(1009, "k", nullptr, GetParam() ? "app.DoVCPrintPreview : x.Value = 5" : "app.DoVCPrintPreview(); x.Value = 5;",
                      FALSE);
    // Restored before the assertions, since a failing ASSERT leaves the function at once and the
    // variable would stay set for the tests that follow.
    if (answer.isNull())
        qunsetenv("QUILLMARK_ANSWER");
    else
        qputenv("QUILLMARK_ANSWER", answer);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_EQ(Value(x), 5.0);
}

// Gives both AppViewFiles tests a run in each language.
INSTANTIATE_TEST_SUITE_P(Languages, AppViewFiles, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "VBScript" : "JScript"); });
