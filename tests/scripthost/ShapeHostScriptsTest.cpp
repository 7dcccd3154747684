// The shape hosts driven by real JScript and VBScript on a real run-time view whose screen comes
// from a file: one table of scripts, each written in both languages, that must leave the
// screen and the variables x, y and z in the same state. A host whose shape was removed, or
// whose view built its script objects again, acts as a host without a shape.
#include "charts/HMIBarChart.h"
#include "charts/HMIChartWnd.h"
#include "charts/HMIExtendChartShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZPChartData.h"
#include "korvane/QZPChartShape.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZTabShape.h"
#include "korvane/QZXNewTableShape.h"
#include "korvane/QZRectShape.h"
#include "screens/scripts/ViewScripts.h"

#include "../screens/scripts/ScreenScriptFixture.h"

#include <QImage>

#include <cstdlib>
#include <functional>

namespace {

// One row of the script table. The same effect is written once in JScript and once in VBScript,
// and both texts are held to the same x, y, z and check, so a change to one text needs the
// matching change in the other. The name becomes part of the test name, so it must be unique in
// the table and use only letters, digits and underscores.
struct Case {
    const char* name;
    const char* js;
    const char* vb;
    // Expected values of the script variables after the run. A script that doesn't write one of
    // them leaves 0 there, as the chart case does with y and z.
    double x, y, z;
    // Looks at the shapes in the view's own model after the script has run. It may be nullptr when
    // x, y and z already tell everything, as in CompositeSearchedByKeyAtDepth.
    std::function<void(CQuillmarkView*)> check;
};

// "pipe" and "duct": two lines (fallback hosts); "tank": a rectangle; "chart": the bar and
// pie chart (a fallback host too); "plant": a composite of "pump1" and the composite "skid"
// holding "valve"; "lib": the library's chart
template <class S>
S* Make(const QZPRect& rc, const char* caption, const char* key)
{
    // The shape comes back belonging to no model or composite. The caller must hand it to
    // InsertShape or AddShape, since nothing here deletes it.
    auto* s = new S;
    s->Create(rc, caption);
    s->SetKeyId1(key);
    return s;
}

// Makes a shape and puts it straight on the top level of the screen. The pointer stays usable for
// further setup after the insertion, which BuildScreen relies on for the first tab, the chart
// title and the link's ports. Children of a composite go through Make instead, because they must
// not be top-level shapes.
template <class S>
S* Place(CExtDataModel& m, const QZPRect& rc, const char* caption, const char* key)
{
    S* s = Make<S>(rc, caption, key);
    m.InsertShape(s);
    return s;
}

// Lays out the one screen that every test here starts from. The expected numbers and sampled
// pixels are worked out from these rectangles, so moving a shape means recalculating them: "pipe"
// with its left edge at 10 and width 190, for instance, gives the 200010 of the first case.
void BuildScreen(CExtDataModel& m)
{
    Place<CHMIExtendChartShape>(m, QZPRect(110, 120, 290, 198), "Chart", "chart");
    // The key has a capital and blanks around it on purpose. Scripts still reach the shape as pipe
    // and look it up as 'pipe', while the stored key keeps its blanks, which the clone check in
    // CompositeChildrenAddedAndRemoved compares exactly.
    Place<CQZLineShape>(m, QZPRect(10, 100, 200, 100), "Pipe", " Pipe ");
    Place<CQZLineShape>(m, QZPRect(10, 150, 100, 190), "Duct", "duct");
    // Starts with one tab, so that the tabs case has something to remove that the script did not
    // add itself.
    Place<CQZTabShape>(m, QZPRect(220, 90, 290, 110), "Tabs", "tabs")->AddTab("Main");
    Place<CQZPOstrelBaseShape>(m, QZPRect(10, 10, 90, 30), "Form", "form");
    Place<CQZRectShape>(m, QZPRect(220, 20, 280, 80), "Tank", "tank");

    // Builds the nested composite from the inside and inserts it last, so only "plant" is a
    // top-level shape. It has 2 direct children but 3 shapes at all depths: pump1, skid and valve.
    // In CompositeSearchedByKeyAtDepth the 3 gives the thousands of x = 3211 and the 2 gives the
    // hundreds of y = 211.
    auto* plant = Make<CQZCompositeShape>(QZPRect(150, 10, 210, 60), "Plant", "plant");
    plant->AddShape(Make<CQZRectShape>(QZPRect(150, 10, 175, 35), "Pump", "pump1"));
    auto* skid = Make<CQZCompositeShape>(QZPRect(180, 35, 210, 60), "Skid", "skid");
    // The valve has an empty first key, so the cases find it by its other marks: object name
    // "valve", caption "Valve" or third key "V-3". It sits two levels down, which makes each of
    // those searches prove that it goes below the direct children.
    auto* valve = Make<CQZRectShape>(QZPRect(180, 35, 210, 60), "Valve", "");
    valve->SetObjectName("valve");
    valve->SetKeyId3("V-3");
    skid->AddShape(valve);
    plant->AddShape(skid);
    m.InsertShape(plant);

    // Lies partly over "chart", whose right side it shares from x = 215 to 290. It is inserted
    // later than that chart.
    Place<CQZPChartShape>(m, QZPRect(215, 112, 298, 198), "Levels", "lib")->GetChartData()->SetMainTitle("Levels");

    // "ab" joins the centre ports of "boxa" and "boxb"; "boxc" stands apart
    CQZPortShape* centre[3];
    // Three boxes of 20 by 20 in a row, 50 apart: boxa spans x 10 to 30, boxb 60 to 80 and boxc
    // 110 to 130, all at y 40 to 60. Key and caption are the same text.
    const char* boxes[] = {"boxa", "boxb", "boxc"};
    for (int i = 0; i < 3; ++i) {
        auto* box = Place<CQZRectShape>(m, QZPRect(10 + 50 * i, 40, 30 + 50 * i, 60), boxes[i], boxes[i]);
        // Takes the centre port a box already has and makes one only if there is none, so a box
        // does not end up with two. The position is given as fractions of the box: 0.5, 0.5 on
        // boxa is the point (20, 50).
        centre[i] = box->GetCenterPort() ? box->GetCenterPort() : box->CreateDefaultPort(0.5, 0.5);
    }
    // Runs from the centre of boxa at (20, 50) to that of boxb at (70, 50), so it is 50 long. The
    // link case multiplies that length by 100000, which is the 5000000 in its expected x.
    Place<CQZLinkShape>(m, QZPRect(20, 50, 70, 50), "ab", "ab")->ConnectPorts(centre[0], centre[1]);
    Place<QZXNewTableShape>(m, QZPRect(10, 64, 96, 96), "Grid", "grid");
}

// Looks in the model the view is showing, not in the one BuildScreen filled. It returns null when
// no shape has the key, which is how RemovedShapeActsAsMissing sees that "pipe" is gone.
CQZDrawShape* Key(CQuillmarkView* v, const char* key) { return v->GetModel()->FindRuntimeShape(key); }
// The cast is unchecked: the key must be that of a composite on the screen.
CQZCompositeShape* Comp(CQuillmarkView* v, const char* key) { return static_cast<CQZCompositeShape*>(Key(v, key)); }

// Many scripts pack several yes-or-no answers into one number by giving each its own power of ten,
// so the digit that differs in a failure names the condition that went wrong. In y = 211 for the
// composite search, 200 is two children, 10 is index 1 and the last 1 says that index 7 has no
// shape. A new condition needs a digit of its own.
const Case kCases[] = {
    {"EdgesAndReadOnlyNames",
     "pipe.Right = pipe.Right + 10; x.Value = pipe.GetWidth() * 1000 + pipe.LEFT;\n"
     "y.Value = pipe.Type; pipe.Caption = 'Main pipe'; pipe.KeyId2 = 'P-2';\n"
     "try { pipe.ObjType = 5; z.Value = 1; } catch (e) { z.Value = (pipe.ObjType == app.FindShapeWithKey1('pipe')) ? 2 : 3; }",
     "pipe.Right = pipe.Right + 10 : x.Value = pipe.GetWidth() * 1000 + pipe.LEFT\n"
     "y.Value = pipe.Type : pipe.Caption = \"Main pipe\" : pipe.KeyId2 = \"P-2\"\n"
     "On Error Resume Next\n"
     "pipe.ObjType = 5\n"
     "If Err.Number <> 0 Then\n"
     "  If pipe.ObjType = app.FindShapeWithKey1(\"pipe\") Then z.Value = 2 Else z.Value = 3\n"
     "Else\n"
     "  z.Value = 1\n"
     "End If",
     200010, QZ_TYPE_LINE, 2,
     [](CQuillmarkView* v) {
         // The right edge goes from 200 to 210, so the width is 200 and x = 200 * 1000 + 10 =
         // 200010. Reading pipe.LEFT shows that member names ignore case even in JScript. Writing
         // ObjType must raise an error; the script catches it itself, so no message is left, and z
         // is 2 only if the handle still equals the one app finds.
         EXPECT_EQ(Key(v, "pipe")->GetSnapRect(), QZPRect(10, 100, 210, 100));
         EXPECT_EQ(Key(v, "pipe")->GetObjectCaption(), "Main pipe");
         EXPECT_EQ(Key(v, "pipe")->GetKeyId2(), "P-2");
     }},
    {"MovesScalesAndRotations",
     "duct.MoveTo(20, 120); x.Value = duct.Left * 1000 + duct.Top;\n"
     "duct.Move(5, 5); duct.MoveShape(-5, -5); duct.ScaleFromCenter(2, 1);\n"
     "y.Value = duct.GetWidth(); duct.RotateFromCenter(90); z.Value = duct.GetHeight();\n"
     "duct.SetW(30); duct.SetX(0);",
     "duct.MoveTo 20, 120 : x.Value = duct.Left * 1000 + duct.Top\n"
     "duct.Move 5, 5 : duct.MoveShape -5, -5 : duct.ScaleFromCenter 2, 1\n"
     "y.Value = duct.GetWidth() : duct.RotateFromCenter 90 : z.Value = duct.GetHeight()\n"
     "duct.SetW 30 : duct.SetX 0",
     20120, 180, 180,
     [](CQuillmarkView* v) {
         // MoveTo gives x = 20 * 1000 + 120 = 20120, and the two moves by 5 and -5 cancel out.
         // Doubling the width of 90 about the centre gives y = 180, and the quarter turn makes
         // that the height, so z = 180 too. SetW and SetX come after the readings, so they show
         // only here.
         EXPECT_EQ(Key(v, "duct")->GetSnapRect().left, 0);
         EXPECT_EQ(Key(v, "duct")->GetSnapRect().Width(), 30);
     }},
    {"UserPropertiesOfAllEightTypes",
     "duct.AddBoolUserProperty(10001, true, 'b'); duct.AddStringUserProperty(10002, 'abc', 's');\n"
     "duct.AddIntUserProperty(10003, -7, 'i'); duct.AddFloatUserProperty(10004, 0.5, 'f');\n"
     "duct.AddDoubleUserProperty(10005, 0.001, 'd'); duct.AddColorUserProperty(10007, 255, 'c');\n"
     "duct.AddDWordUserProperty(10008, 70000, 'w'); duct.AddDateUserProperty(10006, 46000.5, 't');\n"
     "x.Value = (duct.GetPropBoolValue(10001) ? 1 : 0) + duct.GetPropStringValue(10002).length * 10 + duct.GetPropIntValue(10003);\n"
     "y.Value = duct.GetPropFloatValue(10004) + duct.GetPropDoubleValue(10005) * 1000 + duct.GetPropColorValue(10007) + duct.GetPropDWordValue(10008);\n"
     "z.Value = duct.GetPropIntValue(4242) + duct.GetPropStringValue(4242).length + (duct.PutPropIntValue(10003, 9) ? 100 : 0) + duct.GetPropIntValue(10003);",
     "duct.AddBoolUserProperty 10001, True, \"b\" : duct.AddStringUserProperty 10002, \"abc\", \"s\"\n"
     "duct.AddIntUserProperty 10003, -7, \"i\" : duct.AddFloatUserProperty 10004, 0.5, \"f\"\n"
     "duct.AddDoubleUserProperty 10005, 0.001, \"d\" : duct.AddColorUserProperty 10007, 255, \"c\"\n"
     "duct.AddDWordUserProperty 10008, 70000, \"w\" : duct.AddDateUserProperty 10006, CDate(46000.5), \"t\"\n"
     "x.Value = Len(duct.GetPropStringValue(10002)) * 10 + duct.GetPropIntValue(10003)\n"
     "If duct.GetPropBoolValue(10001) Then x.Value = x.Value + 1\n"
     "y.Value = duct.GetPropFloatValue(10004) + duct.GetPropDoubleValue(10005) * 1000 + duct.GetPropColorValue(10007) + duct.GetPropDWordValue(10008)\n"
     "z.Value = duct.GetPropIntValue(4242) + Len(duct.GetPropStringValue(4242)) + duct.GetPropIntValue(10003)\n"
     "If duct.PutPropIntValue(10003, 9) Then z.Value = z.Value + 100 + 9 + 7",
     24, 0.5 + 1 + 255 + 70000, 109,
     [](CQuillmarkView* v) {
         // x = 1 + 3 * 10 - 7 = 24. For z, JScript adds 100 for the successful write and then
         // reads back the new 9. VBScript has already read the old -7 before it writes, so it adds
         // 100 + 9 + 7 to reach the same 109. Id 4242 was not added and counts as 0 and an empty
         // string.
         COleDateTime dt;
         EXPECT_TRUE(Key(v, "duct")->GetPropDateValue(dt, 10006));
         // The scripts add the date but don't read it back, so it is read here. JScript passes a
         // plain number and VBScript a real date; both must be stored as day 46000 at noon, the .5
         // being half a day.
         EXPECT_DOUBLE_EQ(DATE(dt), 46000.5);
     }},
    {"ChartTablePushedIntoTheBarChart",
     "chart.SetChartData(0, 0, 7); chart.DefineChartData(2, 3); chart.SetChartData(1, 2, 40); chart.SetChartData(0, 0, 15);\n"
     "chart.SetChartData(5, 0, 99); chart.SetChartRowText(1, 'second'); chart.SetChartColText(2, 'third');\n"
     "chart.UpdateChartData(); chart.UpdateSimpleChart('unused', 0); chart.SetChartData(0, 0, 1); chart.UpdateSimpleChart('', 1);\n"
     "x.Value = 1; pipe.UpdateSimpleChart('', 0);",
     "chart.SetChartData 0, 0, 7 : chart.DefineChartData 2, 3 : chart.SetChartData 1, 2, 40 : chart.SetChartData 0, 0, 15\n"
     "chart.SetChartData 5, 0, 99 : chart.SetChartRowText 1, \"second\" : chart.SetChartColText 2, \"third\"\n"
     "chart.UpdateChartData : chart.UpdateSimpleChart \"unused\", 0 : chart.SetChartData 0, 0, 1 : chart.UpdateSimpleChart \"\", 1\n"
     "x.Value = 1 : pipe.UpdateSimpleChart \"\", 0",
     1, 0, 0,
     [](CQuillmarkView* v) {
         // Bars: a series per row, a segment per column; the second update found no table
         auto* chart = static_cast<CHMIExtendChartShape*>(Key(v, "chart"));
         // Must hold before the bar chart is asked for, since a null window would end the whole
         // test program instead of failing this one case.
         ASSERT_NE(chart->GetChartWnd(), nullptr);
         CHMIBarChart* bars = chart->GetChartWnd()->GetBarChart();
         ASSERT_NE(bars, nullptr);
         // DefineChartData takes rows first, then columns: 2, 3 gives 2 series of 3 segments. The
         // value set before that call and the one for row 5 have no place in the table and must
         // raise no error. The same goes for the chart call on "pipe", a line; x = 1 is written
         // just before it.
         EXPECT_EQ(bars->GetSeriesCount(), 2);
         EXPECT_EQ(bars->GetSegmentCount(), 3);
         // The last update passes 1 where the earlier one passed 0. With no table waiting it must
         // leave the bars in place and make no pie chart.
         EXPECT_EQ(chart->GetChartWnd()->GetPieChart(), nullptr);
         // The page is painted on each run, so the drawing code is exercised even though nothing
         // here looks at the picture. The file is written only when QUILLMARK_TEST_IMAGES names a
         // folder, and a failed save does not fail the test.
         const QImage img = v->RenderPage();
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             img.save(QString(keep) + "/host_chart.png");
     }},
    {"TabsSwitchedAndFormTextsRead",
     "tabs.AddTab('Trend'); tabs.AddTab('Alarms'); tabs.RemoveTab('MAIN'); tabs.RemoveTab('none'); tabs.SetActiveTabPage(1);\n"
     "tabs.SetActiveTabPage(7); x.Value = tabs.GetTabCount();\n"
     "form.SetChoiceList('low;high'); form.SetCurrentText('high'); form.SetEditText('typed');\n"
     "y.Value = form.GetCurrentText().length * 100 + form.GetChoiceList().length;\n"
     "z.Value = (form.IsOstrelShape() ? 1 : 0) + (tabs.IsOstrelShape() ? 10 : 0);",
     "tabs.AddTab \"Trend\" : tabs.AddTab \"Alarms\" : tabs.RemoveTab \"MAIN\" : tabs.RemoveTab \"none\" : tabs.SetActiveTabPage 1\n"
     "tabs.SetActiveTabPage 7 : x.Value = tabs.GetTabCount()\n"
     "form.SetChoiceList \"low;high\" : form.SetCurrentText \"high\" : form.SetEditText \"typed\"\n"
     "y.Value = Len(form.GetCurrentText()) * 100 + Len(form.GetChoiceList())\n"
     "z.Value = 0 : If form.IsOstrelShape() Then z.Value = 1\n"
     "If tabs.IsOstrelShape() Then z.Value = z.Value + 10",
     2, 408, 1,
     [](CQuillmarkView* v) {
         // Main, Trend and Alarms less Main leaves 2 tabs: 'MAIN' matches without regard to case,
         // and 'none' matches nothing. Page 7 does not exist, so the active page stays at 1, which
         // is now Alarms. For y, "high" has 4 letters and "low;high" has 8, so 4 * 100 + 8 = 408.
         auto* tabs = static_cast<CQZTabShape*>(Key(v, "tabs"));
         EXPECT_EQ(tabs->GetActiveTabPage(), 1);
         EXPECT_EQ(tabs->GetTabText(1), "Alarms");
         EXPECT_EQ(static_cast<CQZPOstrelBaseShape*>(Key(v, "form"))->GetEditText(), "typed");
     }},
    {"CompositeSearchedByKeyAtDepth",
     "var v = plant.FindShapeWithKey3InAllDepth('V-3');\n"
     "x.Value = (v != 0 ? 1 : 0) + (plant.IsShapeWithin(v) ? 10 : 0) + plant.SearchShapeWithIn(v) * 100 + plant.GetAllShapesCountInDepth() * 1000;\n"
     "y.Value = plant.GetCompCount() * 100 + plant.IndexOf(plant.GetShapeAt(1)) * 10 + (plant.GetShapeAt(7) == 0 ? 1 : 0);\n"
     "z.Value = (plant.FindShapeWithNameInAllDepth('nothing') == 0 ? 1 : 0) + (plant.FindShapeWithCaptionInAllDepth('Valve') == v ? 10 : 0)\n"
     "  + (plant.FindShapeWithKey1InAllDepth('PUMP1') == plant.GetShapeAt(0) ? 100 : 0) + (plant.IsShapeWithin(pipe.ObjType) ? 0 : 1000)\n"
     "  + plant.GetShapeIndex(v) * 10000 + (plant.FindShapeWithNameInAllDepth('valve') == v ? 100000 : 0);",
     "v = plant.FindShapeWithKey3InAllDepth(\"V-3\")\n"
     "x.Value = plant.SearchShapeWithIn(v) * 100 + plant.GetAllShapesCountInDepth() * 1000\n"
     "If v <> 0 Then x.Value = x.Value + 1\n"
     "If plant.IsShapeWithin(v) Then x.Value = x.Value + 10\n"
     "y.Value = plant.GetCompCount() * 100 + plant.IndexOf(plant.GetShapeAt(1)) * 10\n"
     "If plant.GetShapeAt(7) = 0 Then y.Value = y.Value + 1\n"
     "z.Value = plant.GetShapeIndex(v) * 10000\n"
     "If plant.FindShapeWithNameInAllDepth(\"nothing\") = 0 Then z.Value = z.Value + 1\n"
     "If plant.FindShapeWithCaptionInAllDepth(\"Valve\") = v Then z.Value = z.Value + 10\n"
     "If plant.FindShapeWithKey1InAllDepth(\"PUMP1\") = plant.GetShapeAt(0) Then z.Value = z.Value + 100\n"
     "If Not plant.IsShapeWithin(pipe.ObjType) Then z.Value = z.Value + 1000\n"
     "If plant.FindShapeWithNameInAllDepth(\"valve\") = v Then z.Value = z.Value + 100000",
     3211, 211, 121111, nullptr},
    // A clone is taken in once; a top-level shape, the composite itself, an owned shape and 0
    // are refused; a removed shape dies with its handle; a shape taken in no longer goes onto
    // the screen by itself
    {"CompositeChildrenAddedAndRemoved",
     "var c = app.CloneShape(pipe.ObjType); plant.AddShape(c); plant.AddShape(c);\n"
     "plant.AddShape(pipe.ObjType); plant.AddShape(plant.ObjType); plant.AddShape(0);\n"
     "x.Value = plant.GetCompCount() * 10 + plant.AddShape(app.CloneShape(duct.ObjType));\n"
     "var v = plant.FindShapeWithKey3InAllDepth('V-3'); plant.RemoveShape(v); plant.RemoveShape(pipe.ObjType);\n"
     "y.Value = plant.GetAllShapesCountInDepth() * 10 + (plant.IsShapeWithin(v) ? 1 : 0) + (app.AddShapeWithoutUndo(c) == 0 ? 100 : 0)\n"
     "  + (plant.FindShapeWithKey3InAllDepth('V-3') == 0 ? 1000 : 0);\n"
     "z.Value = (plant.RemoveShape2(0) ? 1 : 0) + (plant.RemoveShape2(9) ? 10 : 0) + plant.GetCompCount() * 100;",
     "c = app.CloneShape(pipe.ObjType) : plant.AddShape c : plant.AddShape c\n"
     "plant.AddShape pipe.ObjType : plant.AddShape plant.ObjType : plant.AddShape 0\n"
     "x.Value = plant.GetCompCount() * 10 + plant.AddShape(app.CloneShape(duct.ObjType))\n"
     "v = plant.FindShapeWithKey3InAllDepth(\"V-3\") : plant.RemoveShape v : plant.RemoveShape pipe.ObjType\n"
     "y.Value = plant.GetAllShapesCountInDepth() * 10\n"
     "If plant.IsShapeWithin(v) Then y.Value = y.Value + 1\n"
     "If app.AddShapeWithoutUndo(c) = 0 Then y.Value = y.Value + 100\n"
     "If plant.FindShapeWithKey3InAllDepth(\"V-3\") = 0 Then y.Value = y.Value + 1000\n"
     "z.Value = 0\n"
     "If plant.RemoveShape2(0) Then z.Value = z.Value + 1\n"
     "If plant.RemoveShape2(9) Then z.Value = z.Value + 10\n"
     "z.Value = z.Value + plant.GetCompCount() * 100",
     30, 1140, 301,
     [](CQuillmarkView* v) {
         // The first clone makes 3 children, and the AddShape call inside the sum takes in a
         // fourth but adds 0, so x = 30. After the valve is removed from inside skid, 4 shapes
         // remain at all depths, giving y = 40 + 100 + 1000. RemoveShape2(0) then drops the pump
         // and index 9 does nothing, so z = 1 + 300.
         CQZCompositeShape* plant = Comp(v, "plant");
         ASSERT_EQ(plant->GetCompCount(), 3);
         // With the pump gone from index 0 the others move up, so skid is now first and the clone
         // of "pipe" second.
         EXPECT_EQ(plant->GetShapeAt(0)->GetKeyId1(), "skid");
         EXPECT_EQ(plant->GetShapeAt(1)->GetKeyId1(), " Pipe "); // the clone
         EXPECT_EQ(plant->GetShapeAt(1)->GetParentComp(), plant);
         // The script asked plant to remove the valve, yet it was skid that held it: removal works
         // at any depth and leaves the emptied composite in place.
         EXPECT_EQ(static_cast<CQZCompositeShape*>(plant->GetShapeAt(0))->GetCompCount(), 0);
         EXPECT_EQ(Key(v, "pipe")->GetParentComp(), nullptr); // the original stays on the screen
     }},
    // Group styles reach the shapes at every depth; the library chart shows a pushed table once,
    // a composite that is no chart only discards its table, and a query on it runs nothing
    {"GroupStylesAndTheLibraryChart",
     "plant.SetGroupLineWidth(3); plant.SetGroupFaceName('Courier New'); plant.SetGroupBkColor(255);\n"
     "plant.SetGroupMaxValue(50); plant.SetGroupCurValue(20); plant.SetGroupShadow(true);\n"
     "lib.DefineChartData(2, 3); lib.SetChartData(1, 2, 5); lib.SetChartData(0, 0, 0.25); lib.SetChartData(2, 0, 99);\n"
     "lib.SetChartRowText(1, 'r2'); lib.SetChartColText(2, 'c3'); lib.SetChartStyle(-2); lib.UpdateChartData();\n"
     "lib.SetChartData(0, 0, 9); lib.UpdateChartData(); plant.DefineChartData(1, 1); plant.SetChartData(0, 0, 4); plant.UpdateChartData();\n"
     "x.Value = plant.ExcuteSQLWithChart('NoSuchSource', 'SELECT 1', '', '') ? 1 : 0;\n"
     "y.Value = plant.LineWidth; z.Value = plant.IsAllPathShape() ? 1 : 0;",
     "plant.SetGroupLineWidth 3 : plant.SetGroupFaceName \"Courier New\" : plant.SetGroupBkColor 255\n"
     "plant.SetGroupMaxValue 50 : plant.SetGroupCurValue 20 : plant.SetGroupShadow True\n"
     "lib.DefineChartData 2, 3 : lib.SetChartData 1, 2, 5 : lib.SetChartData 0, 0, 0.25 : lib.SetChartData 2, 0, 99\n"
     "lib.SetChartRowText 1, \"r2\" : lib.SetChartColText 2, \"c3\" : lib.SetChartStyle -2 : lib.UpdateChartData\n"
     "lib.SetChartData 0, 0, 9 : lib.UpdateChartData : plant.DefineChartData 1, 1 : plant.SetChartData 0, 0, 4 : plant.UpdateChartData\n"
     "x.Value = 0 : If plant.ExcuteSQLWithChart(\"NoSuchSource\", \"SELECT 1\", \"\", \"\") Then x.Value = 1\n"
     "y.Value = plant.LineWidth : z.Value = 0 : If plant.IsAllPathShape() Then z.Value = 1",
     1, 3, 0,
     [](CQuillmarkView* v) {
         CQZCompositeShape* plant = Comp(v, "plant");
         // The valve is the deepest shape in the plant, so the group styles have to pass through
         // skid to reach it. The script's y reads the same line width of 3 from the plant itself.
         CQZDrawShape* valve = plant->FindShapeWithKey3("V-3");
         ASSERT_NE(valve, nullptr);
         EXPECT_EQ(valve->GetLineWidth(), 3);
         EXPECT_EQ(valve->GetFaceName(), "Courier New");
         EXPECT_EQ(valve->GetBkColor(), COLORREF(255));
         EXPECT_DOUBLE_EQ(valve->GetMaxValue(), 50);
         EXPECT_DOUBLE_EQ(valve->GetCurrentValue(), 20);
         EXPECT_TRUE(valve->GetShadow());
         auto* lib = static_cast<CQZPChartShape*>(Key(v, "lib"));
         // The style is kept exactly as given, negative value included.
         EXPECT_EQ(lib->GetChartStyle(), -2);
         const CQZPChartData* data = lib->GetChartData();
         ASSERT_EQ(data->GetColCount(), 3);
         ASSERT_EQ(data->GetRowCount(), 2);
         // The chart data takes the column first, while the script call takes the row first:
         // SetChartData(1, 2, 5) is read back as GetData(2, 1). Swapping the two here would
         // address a row that the 2-row table does not have.
         EXPECT_DOUBLE_EQ(data->GetData(2, 1), 5);
         // The later 9 for the same cell must not show. It was sent after the update had used up
         // the table and without a new DefineChartData, so the second update has nothing to push.
         EXPECT_DOUBLE_EQ(data->GetData(0, 0), 0.25);
         EXPECT_EQ(data->GetRowText(1), "r2");
         EXPECT_EQ(data->GetColText(2), "c3");
         // Set straight on the shape, after -2 has been checked, so the page below is painted with
         // style 0.
         lib->SetChartStyle(0);
         const QImage img = v->RenderPage();
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             img.save(QString(keep) + "/host_libchart.png");
     }},
    // Ends read as handles, the link turned round, a locked end kept, an end opened and put
    // back; a link laid on itself and handles of 0 change nothing
    {"LinkEndsReattachedAndReversed",
     "var a = app.FindShapeWithKey1('boxa'), b = app.FindShapeWithKey1('boxb'); var f = ab.GetFromPort(), t = ab.GetToPort();\n"
     "x.Value = (ab.FromNode() == a ? 1 : 0) + (ab.GetEndShape() == b ? 10 : 0) + (ab.IsFromPort(f) && !ab.IsToPort(f) ? 100 : 0)\n"
     "  + (ab.GetLinkShape(f) == b ? 1000 : 0) + (ab.GetLinkToShape(t) == 0 ? 10000 : 0) + ab.GetTotalDistance() * 100000;\n"
     "ab.ReverseLink(); ab.RelayoutPoints();\n"
     "y.Value = (ab.FromNode() == b ? 1 : 0) + (ab.GetFromPort() == t ? 10 : 0) + (ab.IsToPort(f) ? 100 : 0) + (ab.GetLinkFromShape(f) == b ? 1000 : 0);\n"
     "ab.LockStartLink(true); ab.BreakFromPort(t); ab.SetStartPortName('In'); ab.SetLayOnLink(ab.ObjType); ab.SetFromPort(0);\n"
     "z.Value = (ab.FromNode() == b ? 1 : 0) + (ab.IsStartLinkLocked() ? 10 : 0) + (ab.GetLayOnLink() == 0 ? 100 : 0);\n"
     "ab.LockStartLink(false); ab.BreakFromPort(t); ab.BreakFromPort(0);\n"
     "z.Value = z.Value + (ab.FromNode() == 0 ? 1000 : 0) + (ab.GetStartShape() == 0 ? 10000 : 0) + (ab.GetLinkShape(0) == 0 ? 100000 : 0);\n"
     "ab.SetFromPort(t); ab.EnableOldLayoutStyle(false); ab.ShowLabelBorder(true); ab.EnablePointEdit(false);",
     "a = app.FindShapeWithKey1(\"boxa\") : b = app.FindShapeWithKey1(\"boxb\") : f = ab.GetFromPort() : t = ab.GetToPort()\n"
     "x.Value = ab.GetTotalDistance() * 100000\n"
     "If ab.FromNode() = a Then x.Value = x.Value + 1\n"
     "If ab.GetEndShape() = b Then x.Value = x.Value + 10\n"
     "If ab.IsFromPort(f) And Not ab.IsToPort(f) Then x.Value = x.Value + 100\n"
     "If ab.GetLinkShape(f) = b Then x.Value = x.Value + 1000\n"
     "If ab.GetLinkToShape(t) = 0 Then x.Value = x.Value + 10000\n"
     "ab.ReverseLink : ab.RelayoutPoints\n"
     "y.Value = 0\n"
     "If ab.FromNode() = b Then y.Value = y.Value + 1\n"
     "If ab.GetFromPort() = t Then y.Value = y.Value + 10\n"
     "If ab.IsToPort(f) Then y.Value = y.Value + 100\n"
     "If ab.GetLinkFromShape(f) = b Then y.Value = y.Value + 1000\n"
     "ab.LockStartLink True : ab.BreakFromPort t : ab.SetStartPortName \"In\" : ab.SetLayOnLink ab.ObjType : ab.SetFromPort 0\n"
     "z.Value = 0\n"
     "If ab.FromNode() = b Then z.Value = z.Value + 1\n"
     "If ab.IsStartLinkLocked() Then z.Value = z.Value + 10\n"
     "If ab.GetLayOnLink() = 0 Then z.Value = z.Value + 100\n"
     "ab.LockStartLink False : ab.BreakFromPort t : ab.BreakFromPort 0\n"
     "If ab.FromNode() = 0 Then z.Value = z.Value + 1000\n"
     "If ab.GetStartShape() = 0 Then z.Value = z.Value + 10000\n"
     "If ab.GetLinkShape(0) = 0 Then z.Value = z.Value + 100000\n"
     "ab.SetFromPort t : ab.EnableOldLayoutStyle False : ab.ShowLabelBorder True : ab.EnablePointEdit False",
     5011111, 1111, 111111,
     [](CQuillmarkView* v) {
         // Before the turn, x adds 11111 for five conditions to 50 * 100000. After ReverseLink the
         // same two port handles still work with their roles exchanged, giving y = 1111. In z the
         // locked start survives BreakFromPort(t); once unlocked, the same call opens it, and
         // GetStartShape reads 0. SetFromPort(t) at the end attaches it again, which is the state
         // checked below.
         auto* ab = static_cast<CQZLinkShape*>(Key(v, "ab"));
         auto* a = static_cast<CQZDrawPortsShape*>(Key(v, "boxa"));
         auto* b = static_cast<CQZDrawPortsShape*>(Key(v, "boxb"));
         EXPECT_EQ(ab->FromNode(), b);
         EXPECT_EQ(ab->ToNode(), a);
         // One link on each port shows that turning, breaking and attaching again left neither a
         // second entry nor a lost one.
         EXPECT_EQ(b->GetCenterPort()->GetLinkCount(), 1);
         EXPECT_EQ(a->GetCenterPort()->GetLinkCount(), 1);
         EXPECT_EQ(ab->GetStartPortName(), "In");
         EXPECT_FALSE(ab->IsOldLayoutStyle());
         EXPECT_TRUE(ab->IsShowLabelBorder());
         EXPECT_FALSE(ab->IsAllowPointEdit());
         // Stops the case before the first and last points are compared if the link has fewer than
         // two.
         ASSERT_GE(ab->GetPointCount(), 2);
         EXPECT_GT(ab->GetPoints()[0].x, ab->GetPoints()[ab->GetPointCount() - 1].x); // runs from b back to a
     }},
    // Ports made and found on "boxc", the link moved onto one of them, links of a shape opened;
    // a collapsed shape expanded, which the entry now says
    {"PortsFoundAndALinkMovedOntoThem",
     "var n = boxc.GetPortsCount(); var p = boxc.CreateDefaultPort(0.25, 0.75); boxc.CreateDefaultPortExt(3);\n"
     "x.Value = (p != 0 && boxc.FindPort(0.25, 0.75) == p ? 1 : 0) + (boxc.GetPortsCount() - n) * 10 + (boxc.CreateDefaultPortExt(42) == 0 ? 100 : 0)\n"
     "  + (boxc.FindPort(1.5, 0.5) == 0 ? 1000 : 0) + (boxa.GetCenterPort() == ab.GetFromPort() ? 10000 : 0);\n"
     "ab.SetToPort(p);\n"
     "y.Value = (boxc.IsShapeLinked(boxa.ObjType) ? 1 : 0) + (boxb.IsShapeLinked(boxa.ObjType) ? 10 : 0) + (boxc.GetPortOnLink(ab.ObjType) == p ? 100 : 0)\n"
     "  + (boxc.GetOtherEndShapeOnLink(ab.ObjType) == boxa.ObjType ? 1000 : 0) + (boxa.IsLinkFrom(ab.ObjType) ? 10000 : 0) + (boxc.IsLinkFrom(ab.ObjType) ? 100000 : 0);\n"
     "boxc.Collapse(); z.Value = (boxc.IsExpanded() ? 1 : 0) + (boxc.Expand() ? 10 : 0) + (boxc.GetCurShape() == boxc.ObjType ? 100 : 0);\n"
     "boxa.RemoveAllLinks(); z.Value = z.Value + (ab.FromNode() == 0 ? 1000 : 0) + (ab.ToNode() == boxc.ObjType ? 10000 : 0) + (boxa.IsShapeLinked(0) ? 0 : 100000);",
     "n = boxc.GetPortsCount() : p = boxc.CreateDefaultPort(0.25, 0.75) : boxc.CreateDefaultPortExt 3\n"
     "x.Value = (boxc.GetPortsCount() - n) * 10\n"
     "If p <> 0 And boxc.FindPort(0.25, 0.75) = p Then x.Value = x.Value + 1\n"
     "If boxc.CreateDefaultPortExt(42) = 0 Then x.Value = x.Value + 100\n"
     "If boxc.FindPort(1.5, 0.5) = 0 Then x.Value = x.Value + 1000\n"
     "If boxa.GetCenterPort() = ab.GetFromPort() Then x.Value = x.Value + 10000\n"
     "ab.SetToPort p\n"
     "y.Value = 0\n"
     "If boxc.IsShapeLinked(boxa.ObjType) Then y.Value = y.Value + 1\n"
     "If boxb.IsShapeLinked(boxa.ObjType) Then y.Value = y.Value + 10\n"
     "If boxc.GetPortOnLink(ab.ObjType) = p Then y.Value = y.Value + 100\n"
     "If boxc.GetOtherEndShapeOnLink(ab.ObjType) = boxa.ObjType Then y.Value = y.Value + 1000\n"
     "If boxa.IsLinkFrom(ab.ObjType) Then y.Value = y.Value + 10000\n"
     "If boxc.IsLinkFrom(ab.ObjType) Then y.Value = y.Value + 100000\n"
     "boxc.Collapse : z.Value = 0\n"
     "If boxc.IsExpanded() Then z.Value = z.Value + 1\n"
     "If boxc.Expand() Then z.Value = z.Value + 10\n"
     "If boxc.GetCurShape() = boxc.ObjType Then z.Value = z.Value + 100\n"
     "boxa.RemoveAllLinks\n"
     "If ab.FromNode() = 0 Then z.Value = z.Value + 1000\n"
     "If ab.ToNode() = boxc.ObjType Then z.Value = z.Value + 10000\n"
     "If Not boxa.IsShapeLinked(0) Then z.Value = z.Value + 100000",
     11121, 11101, 111110,
     [](CQuillmarkView* v) {
         // Two ports are added and kind 42 is refused, so x has 2 in its tens. SetToPort(p) takes
         // the end from boxb to boxc, so y = 11101: the tens digit stays 0 as boxb is no longer
         // linked to boxa, and boxc is not the from side. RemoveAllLinks on boxa opens only the
         // end at boxa; the other stays on boxc, hence the 10000 in z.
         auto* boxb = static_cast<CQZDrawPortsShape*>(Key(v, "boxb"));
         EXPECT_EQ(boxb->GetCenterPort()->GetLinkCount(), 0); // the link left it
         EXPECT_TRUE(static_cast<CQZDrawPortsShape*>(Key(v, "boxc"))->IsExpanded());
     }},
    // A table made, a merge, rows inserted and a column deleted around it, a cell outside the
    // table written and read
    {"TableCellsMergedAndWritten",
     "grid.TableInit(3, 4); grid.TableSetCellText(0, 0, 'Pump'); grid.TableMergeRange(0, 1, 0, 0); grid.TableSetCellText(2, 3, 'end');\n"
     "grid.TableSetCellText(5, 5, 'out'); grid.TableInsertRowCol(1, 0, 2, true); grid.TableDeleteRowCol(0, 2, 0, 2, false);\n"
     "grid.TableChangeCellBackColor(0, 0, 1, 1, 65280); grid.TableSetChoiceText(1, 1, 'a;b'); grid.TableSetTextHorzAlign(0, 0, 0, 0, 1);\n"
     "grid.TableChangeCellFontBold(4, 0, 4, 2, true); grid.TableSetCellImage(3, 0, 'pump.png');\n"
     "x.Value = grid.TableGetRowCount() * 10 + grid.TableGetColCount();\n"
     "y.Value = grid.TableGetCellText(4, 2).length * 100 + grid.TableGetCellText(-1, 0).length + grid.TableGetChoiceText(1, 1).length * 10;\n"
     "z.Value = grid.TableGetCellText(0, 0) == 'Pump' ? 1 : 0;",
     "grid.TableInit 3, 4 : grid.TableSetCellText 0, 0, \"Pump\" : grid.TableMergeRange 0, 1, 0, 0 : grid.TableSetCellText 2, 3, \"end\"\n"
     "grid.TableSetCellText 5, 5, \"out\" : grid.TableInsertRowCol 1, 0, 2, True : grid.TableDeleteRowCol 0, 2, 0, 2, False\n"
     "grid.TableChangeCellBackColor 0, 0, 1, 1, 65280 : grid.TableSetChoiceText 1, 1, \"a;b\" : grid.TableSetTextHorzAlign 0, 0, 0, 0, 1\n"
     "grid.TableChangeCellFontBold 4, 0, 4, 2, True : grid.TableSetCellImage 3, 0, \"pump.png\"\n"
     "x.Value = grid.TableGetRowCount() * 10 + grid.TableGetColCount()\n"
     "y.Value = Len(grid.TableGetCellText(4, 2)) * 100 + Len(grid.TableGetCellText(-1, 0)) + Len(grid.TableGetChoiceText(1, 1)) * 10\n"
     "z.Value = 0 : If grid.TableGetCellText(0, 0) = \"Pump\" Then z.Value = 1",
     53, 330, 1,
     [](CQuillmarkView* v) {
         // Starts as 3 rows by 4 columns; two rows inserted at 1 and column 2 deleted leave 5 by
         // 3, so x = 53. The text "end" moves with its cell from (2, 3) to (4, 2), giving 3 * 100,
         // and "a;b" adds 3 * 10, so y = 330. Row -1 reads as an empty text, and the write to (5,
         // 5) is dropped without an error.
         auto* grid = static_cast<QZXNewTableShape*>(Key(v, "grid"));
         // The span is columns by rows: the merge covers columns 0 and 1 of row 0. The inserted
         // rows come below it and the deleted column lies to its right, so it keeps its size. The
         // covered cell (0, 1) reports a span of 0 by 0.
         EXPECT_EQ(grid->GetCellSpan(0, 0), CSize(2, 1));
         EXPECT_EQ(grid->GetCellSpan(0, 1), CSize(0, 0));
         EXPECT_EQ(grid->GetCell(1, 1)->crBack, COLORREF(65280));
         EXPECT_TRUE(grid->GetCell(4, 2)->bBold);
         EXPECT_EQ(grid->GetCellImage(3, 0), "pump.png");
         const QImage img = v->RenderPage();
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             img.save(QString(keep) + "/host_table.png");
         // Five even rows in the height of 32 are 6.4 each, so y = 73 falls in the second row, and
         // x = 25 in the first column. The mask drops the alpha byte. Green is the middle byte in
         // both COLORREF and QImage colours, so 65280 needs no swapping here.
         EXPECT_EQ(img.pixel(25, 73) & 0xFFFFFFu, 0x00FF00u); // a green cell of the second row
     }},
    {"RemovedShapeActsAsMissing",
     "var h = pipe.ObjType; app.RemoveShapeWithoutUndo(h);\n"
     "x.Value = pipe.ObjType + pipe.Left + pipe.GetWidth(); pipe.Left = 99; pipe.MoveTo(1, 1);\n"
     "y.Value = pipe.KeyId1.length + (pipe.IsLinkShape() ? 1 : 0); z.Value = duct.Left;",
     "h = pipe.ObjType : app.RemoveShapeWithoutUndo h\n"
     "x.Value = pipe.ObjType + pipe.Left + pipe.GetWidth() : pipe.Left = 99 : pipe.MoveTo 1, 1\n"
     "y.Value = Len(pipe.KeyId1) : If pipe.IsLinkShape() Then y.Value = 1\n"
     "z.Value = duct.Left",
     0, 0, 10,
     [](CQuillmarkView* v) { EXPECT_EQ(Key(v, "pipe"), nullptr); }},
};

// GoogleTest finds this by argument lookup and uses it when it prints a parameter, so a failure
// shows the case name instead of the raw bytes of the struct. It has to stay in the same namespace
// as Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The tuple holds the table row and the language, true meaning VBScript.
class ShapeHostScripts : public ::testing::TestWithParam<std::tuple<Case, bool>>,
                         protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        SetUpScreens(std::get<1>(GetParam()));
        // x and y come from the fixture, and z is added here. This happens before the test opens
        // the screen, so the scripts find all three.
        z = AddVar("z");
    }
    void TearDown() override { TearDownScreens(); }
    CParamObj* z = nullptr;
};

} // namespace

TEST_P(ShapeHostScripts, ScriptLeavesTheScreenInItsState)
{
    const Case& c = std::get<0>(GetParam());
    const bool vb = std::get<1>(GetParam());
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    v->RunShapeScript(1009, "k", nullptr, vb ? c.vb : c.js, FALSE);
    // A script error ends up in these messages, so it is reported first; otherwise the wrong x, y
    // and z would hide the cause. The text after << is evaluated only when the check fails, so
    // front() is not called on an empty list.
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    // These three don't stop the test, so a failure shows all the values together and the shape
    // check still runs.
    EXPECT_DOUBLE_EQ(Value(x), c.x);
    EXPECT_DOUBLE_EQ(Value(y), c.y);
    EXPECT_DOUBLE_EQ(Value(z), c.z);
    if (c.check)
        c.check(v);
}

// Runs each of the 12 cases in both languages, 24 tests in all, with names such as
// EdgesAndReadOnlyNames_VBScript.
INSTANTIATE_TEST_SUITE_P(Scripts, ShapeHostScripts,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_VBScript" : "_JScript");
                         });

// For tests that need steps between or after script runs and so don't fit the table. The parameter
// is the language alone, and only the fixture's own x and y are available.
class ShapeHostViews : public ::testing::TestWithParam<bool>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(GetParam()); }
    void TearDown() override { TearDownScreens(); }
};

// What a script changes through a host shows on the next paint
TEST_P(ShapeHostViews, ChangedLookShowsOnThePage)
{
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    // The pipe starts flat at y = 100. Setting Top to 60 alone would leave it slanting, and
    // setting Bottom as well makes it flat again at 60. The width of 5 gives the pixel check some
    // room around that line.
    const char* script = GetParam() ? "pipe.LineColor = 255 : pipe.LineWidth = 5 : pipe.Top = 60 : pipe.Bottom = 60"
                                    : "pipe.LineColor = 255; pipe.LineWidth = 5; pipe.Top = 60; pipe.Bottom = 60;";
    v->RunShapeScript(1009, "k", nullptr, script, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    const QImage img = v->RenderPage();
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/host_pipe_" + (GetParam() ? "vb" : "js") + ".png");
    // The script's 255 is red in the low byte of a COLORREF, while QImage keeps red in the high
    // byte, so the same colour reads 0xFF0000 here. The point x = 100 lies on the pipe, which runs
    // from 10 to 200, and in the gap between boxb and boxc.
    EXPECT_EQ(img.pixel(100, 60) & 0xFFFFFFu, 0xFF0000u); // red, where it went
    // The line's old place must have been painted over, not just drawn a second time elsewhere.
    EXPECT_NE(img.pixel(100, 100) & 0xFFFFFFu, 0xFF0000u);
}

// Rebuilding the script objects unbinds the hosts an engine still holds; a new engine gets
// the new ones
TEST_P(ShapeHostViews, RebuiltScriptObjectsLeaveOldHostsUnbound)
{
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    const bool vb = GetParam();
    // This first run makes the engine take hold of the pipe host while it is still bound; without
    // it there would be no old host to test after the rebuild.
    v->RunShapeScript(1009, "k", nullptr, vb ? "x.Value = pipe.Left" : "x.Value = pipe.Left;", FALSE);
    EXPECT_DOUBLE_EQ(Value(x), 10.0);
    CViewScripts::Of(v).BuildScriptObjects();
    // The same first argument as before reaches the engine from the first run. Its pipe host now
    // has no shape, so Left reads 0 and y becomes 0 + 1.
    v->RunShapeScript(1009, "k", nullptr, vb ? "y.Value = pipe.Left + 1" : "y.Value = pipe.Left + 1;", FALSE);
    EXPECT_DOUBLE_EQ(Value(y), 1.0);
    // Another first argument gets a new engine, which sees the new host: 10 + 2 = 12. Adding 2
    // instead of 1 keeps the two runs apart, so a run that did nothing can't pass for the other.
    v->RunShapeScript(1010, "k", nullptr, vb ? "y.Value = pipe.Left + 2" : "y.Value = pipe.Left + 2;", FALSE);
    EXPECT_DOUBLE_EQ(Value(y), 12.0);
    EXPECT_EQ(Key(v, "pipe")->GetSnapRect(), QZPRect(10, 100, 200, 100)); // the shape stays as it was
    // Using an unbound host is not a script error: it reads as 0 and leaves no message.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShapeHostViews, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "VBScript" : "JScript"); });
