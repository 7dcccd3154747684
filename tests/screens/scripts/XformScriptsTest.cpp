// The screen object "xform" in the view's real engines over real screens: one table of
// scripts, each written in JScript and in VBScript, run on the view and checked on the same
// model state; app and xform of one run see one screen; the picture follows what the scripts
// set (page colour, design mode with its grid).
#include "korvane/QZRectShape.h"
#include "screens/ExtDataModel.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkView.h"
#include "screens/scripts/ViewScripts.h"
#include "ScreenScriptFixture.h"

#include <QImage>

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

using screentest::ScreenScriptFixture;

namespace {

// One script language the tests run under. The vb flag both sets up the screens in SetUp and picks
// which text of a case is run, so the two always agree.
struct Lang {
    // Becomes the ending of the test's name and part of the picture file names, so it must be
    // unique and hold only letters, digits or underscores.
    const char* name;
    BOOL vb;
};

const Lang kLanguages[] = {{"JScript", FALSE}, {"VBScript", TRUE}};

// One scenario in both languages. The two texts must bring the model, x and y to the same end,
// because a single check judges both.
struct Case {
    const char* name;
    const char* js;
    // In VBScript a one-line If takes in whatever follows it on the line, even after a colon.
    // Statements that must run regardless therefore start after \r\n.
    const char* vb;
    // the model after the run, and the variables x and y the script wrote
    std::function<void(CExtDataModel&, double x, double y)> check;
};

// The variables are checked as numbers, so scripts turn a yes or no into 1 or 0 themselves.
// VBScript's True counts as -1 in arithmetic, which would not match JScript's 1.
const Case kCases[] = {
    {"GridSpacingAndLineType",
     "xform.SetGridX(20); xform.SetGridY(15); xform.SetGridLineType(-1); x.Value = xform.GetGridX(); y.Value = xform.GetGridLineType();",
     "xform.SetGridX 20 : xform.setgridy 15 : xform.SetGridLineType -1 : x.Value = xform.GetGridX() : y.Value = xform.GetGridLineType()",
     [](CExtDataModel& m, double x, double y) {
         EXPECT_EQ(x, 20);
         // The VBScript text writes setgridy in lower case, so for that language this also holds
         // that member names are found whatever their case.
         EXPECT_EQ(m.GetGridY(), 15);
         EXPECT_EQ(m.GetGridLineType(), -1);
         EXPECT_EQ(y, -1);
     }},
    {"PagePositionMovesThePageKeepingItsSize",
     "xform.SetPagePosition(100, 50); x.Value = xform.GetPagePositionStartX(); y.Value = xform.GetPagePositionEndY();",
     "xform.SetPagePosition 100, 50 : x.Value = xform.GetPagePositionStartX() : y.Value = xform.GetPagePositionEndY()",
     [](CExtDataModel& m, double x, double y) {
         // The page starts as 0, 0, 300, 200. Moving its corner to 100, 50 carries the far corner
         // to 100 + 300 and 50 + 200.
         EXPECT_EQ(m.GetPagePosition(), QZPRect(100, 50, 400, 250));
         EXPECT_EQ(x, 100);
         EXPECT_EQ(y, 250);
     }},
    {"CanvasWidthPutChangesThePageNotTheCanvas",
     "xform.CanvasWidth = 500; xform.Height = 120; x.Value = xform.CanvasWidth; y.Value = xform.Width;",
     "xform.CanvasWidth = 500 : xform.Height = 120 : x.Value = xform.CanvasWidth : y.Value = xform.Width",
     [](CExtDataModel& m, double x, double y) {
         EXPECT_EQ(x, 300);  // the canvas size it reads stays
         EXPECT_EQ(y, 500);
         // The width comes from the CanvasWidth put and the height from the Height put; the corner
         // stays at 0, 0.
         EXPECT_EQ(m.GetPagePosition(), QZPRect(0, 0, 500, 120));
         EXPECT_EQ(m.GetCanvasSize(), CSize(300, 200));
     }},
    {"CanvasSizeIsCutTowardZero",
     "xform.SetCanvasSize(100.9, 50.2); x.Value = xform.GetCanvasSizeX(); y.Value = xform.GetCanvasSizeY();",
     "xform.SetCanvasSize 100.9, 50.2 : x.Value = xform.GetCanvasSizeX() : y.Value = xform.GetCanvasSizeY()",
     [](CExtDataModel& m, double x, double y) {
         // Only this value tells cutting from rounding: 100.9 rounded would be 101, while 50.2
         // gives 50 either way.
         EXPECT_EQ(x, 100);
         EXPECT_EQ(y, 50);
     }},
    {"PolylineRefusalsMakeNoShape",
     "x.Value = xform.AddPolylineShape(902, [10, 20, 30], [10, 20], false) + xform.AddPolylineShape(902, [10], [10], false)"
     " + xform.AddPolylineShape(902, [5, 5], [7, 7], false) + xform.AddPolygonShape(924, 5, 7);"
     " y.Value = xform.AddPolylineShape(902, [10, 60, 90], [10, 80, 20], true) != 0 ? xform.ShapeCount : -1;",
     "x.Value = xform.AddPolylineShape(902, Array(10, 20, 30), Array(10, 20), False) + xform.AddPolylineShape(902, Array(10), Array(10), False)"
     " + xform.AddPolylineShape(902, Array(5, 5), Array(7, 7), False) + xform.AddPolygonShape(924, 5, 7)\r\n"
     "If xform.AddPolylineShape(902, Array(10, 60, 90), Array(10, 80, 20), True) <> 0 Then y.Value = xform.ShapeCount Else y.Value = -1",
     [](CExtDataModel& m, double x, double y) {
         // Sum of four refused calls that return 0: arrays of unequal length, a single point, two
         // points that coincide, and plain numbers where arrays belong.
         EXPECT_EQ(x, 0);
         EXPECT_EQ(y, 2);  // the pump and the polyline
         // Stops this check before GetShapeAt(1) could be asked for a shape that is not there. It
         // leaves only the lambda, so the loop goes on with the next case.
         ASSERT_EQ(m.GetCompsCount(), 2);
         EXPECT_EQ(m.GetShapeAt(1)->GetPointCount(), 3);
     }},
    {"LinkNeedsBothPorts",
     "var a = xform.AddPortShape(0, 20, 20); var b = xform.AddPortShape(0, 200, 40);"
     " x.Value = xform.AddLinkShape(0, 20, 20, 200, 40, 0, b, 1); y.Value = xform.CreateLink(0, a, b) != 0 ? 1 : 0;",
     "a = xform.AddPortShape(0, 20, 20) : b = xform.AddPortShape(0, 200, 40)\r\n"
     "x.Value = xform.AddLinkShape(0, 20, 20, 200, 40, 0, b, 1)\r\nIf xform.CreateLink(0, a, b) <> 0 Then y.Value = 1",
     [](CExtDataModel& m, double x, double y) {
         // The first port is handed over as 0, so the link is refused although the second port is
         // real.
         EXPECT_EQ(x, 0);
         EXPECT_EQ(y, 1);
         // A refused link that still left a shape behind would make this 5.
         EXPECT_EQ(m.GetCompsCount(), 4);  // the pump, two port holders and one link
     }},
    {"PrinterSettings",
     "x.Value = xform.SetDefaultPrinter2('Office') ? 1 : 0; xform.SetPrintOrientation(2); xform.SetPrintNumCopies(3);"
     " y.Value = xform.GetPrintOrientation() * 10 + xform.GetPrintNumCopies();",
     "If xform.SetDefaultPrinter2(\"Office\") Then x.Value = 1\r\nxform.SetPrintOrientation 2 : xform.SetPrintNumCopies 3\r\n"
     "y.Value = xform.GetPrintOrientation() * 10 + xform.GetPrintNumCopies()",
     [](CExtDataModel& m, double x, double y) {
         EXPECT_EQ(x, 0);
         // Orientation 2 and 3 copies packed into one number: 2 * 10 + 3.
         EXPECT_EQ(y, 23);
         EXPECT_EQ(m.GetPaperName(), CString("A4"));
     }},
    {"UndoLimits",
     "xform.SetMaxUndoActionCount(2); xform.SetMaxRedoActionCount(-1);"
     " for (var i = 0; i < 3; i++) xform.AddShapeByType(900, i * 20, 0, i * 20 + 10, 10, '');"
     " x.Value = xform.GetUndoActionCount(); y.Value = xform.GetMaxRedoActionCount();",
     "xform.SetMaxUndoActionCount 2 : xform.SetMaxRedoActionCount -1\r\n"
     "For i = 0 To 2 : xform.AddShapeByType 900, i * 20, 0, i * 20 + 10, 10, \"\" : Next\r\n"
     "x.Value = xform.GetUndoActionCount() : y.Value = xform.GetMaxRedoActionCount()",
     [](CExtDataModel& m, double x, double y) {
         // Three shapes are added with room for two undo steps, so only two steps remain.
         EXPECT_EQ(x, 2);
         EXPECT_EQ(y, -1);
         // The limit shortens the history, not the drawing: all three boxes are still there.
         EXPECT_EQ(m.GetCompsCount(), 4);  // the pump and the three boxes
         EXPECT_TRUE(m.CanUndo());
     }},
    {"KeyLookupTrimsAndFoldsCase",
     "x.Value = xform.FindShapeWithKey1('  PUMP '); y.Value = xform.FindShapeWithKey1('pump') == app.FindShapeWithKey1('pump') ? 1 : 0;",
     "x.Value = xform.FindShapeWithKey1(\"  PUMP \")\r\nIf xform.FindShapeWithKey1(\"pump\") = app.FindShapeWithKey1(\"pump\") Then y.Value = 1",
     [](CExtDataModel& m, double x, double y) {
         // The key was set as "Pump", so "  PUMP " matches only if the blanks are dropped and case
         // is ignored.
         EXPECT_NE(x, 0);
         // Both objects must hand out the same handle for the same key.
         EXPECT_EQ(y, 1);
     }},
    {"ModelPropertiesAndAMissingId",
     "xform.PutPropIntValue(4712, 9); x.Value = xform.GetPropIntValue(4711); y.Value = xform.GetPropIntValue(4712);",
     "xform.PutPropIntValue 4712, 9 : x.Value = xform.GetPropIntValue(4711) : y.Value = xform.GetPropIntValue(4712)",
     [](CExtDataModel& m, double x, double y) {
         // Id 4711 was never put and reads as 0. The script reads 4712 after it, so the 9 below
         // also shows that it carried on.
         EXPECT_EQ(x, 0);
         EXPECT_EQ(y, 9);
     }},
    {"ReadOnlyAndEmptyProperties",
     "x.Value = xform.Root + xform.Parent + xform.ObjType + xform.Selection + xform.PaperShadowColor;"
     " xform.Landscape = true; y.Value = xform.Landscape ? 1 : 0;"
     " try { xform.Root = 5; y.Value = 7; } catch (e) { y.Value = y.Value + 10; }",
     "x.Value = xform.Root + xform.Parent + xform.ObjType + xform.Selection + xform.PaperShadowColor\r\n"
     "xform.Landscape = True\r\nIf xform.Landscape Then y.Value = 1\r\n"
     "On Error Resume Next\r\nxform.Root = 5\r\nIf Err.Number <> 0 Then y.Value = y.Value + 10 Else y.Value = 7",
     [](CExtDataModel& m, double x, double y) {
         EXPECT_EQ(x, 0);
         // 11 would mean that Landscape took the value, and 7 that the Root put went through
         // without an error.
         EXPECT_EQ(y, 10);  // Landscape stays FALSE, the Root put fails
     }},
    {"MadeShapeGoesInWithAddShape",
     "var h = xform.DoCreateShapeByType(901, 10, 10, 60, 40, ''); x.Value = xform.FindShape(h) ? 1 : 0;"
     " xform.AddShape(h); y.Value = xform.FindShape(h) ? xform.ShapeCount : 0;",
     "h = xform.DoCreateShapeByType(901, 10, 10, 60, 40, \"\")\r\nIf xform.FindShape(h) Then x.Value = 1\r\n"
     "xform.AddShape h\r\nIf xform.FindShape(h) Then y.Value = xform.ShapeCount",
     [](CExtDataModel& m, double x, double y) {
         // The made shape has a handle, but FindShape does not find it until AddShape puts it on
         // the screen.
         EXPECT_EQ(x, 0);
         EXPECT_EQ(y, 2);
         EXPECT_EQ(m.GetShapeAt(1)->GetType(), UINT(QZ_TYPE_ELLIPSE));
     }},
    {"EditingTheBackgroundEndsKeepingTheShapes",
     "xform.EnterEditingBack(); xform.EndEditingBack(true); x.Value = xform.ShapeCount;",
     "xform.EnterEditingBack : xform.EndEditingBack True : x.Value = xform.ShapeCount",
     [](CExtDataModel& m, double x, double) {
         EXPECT_FALSE(m.IsEditingBack());
         // The count is taken after background editing has ended and must show the pump again.
         EXPECT_EQ(x, 1);
     }},
    {"SameSettingUnderTwoNames",
     "xform.AllowHoleLink = true; xform.PaperColor = 255; xform.SetBkColor(65280);"
     " x.Value = (xform.IsAllowHoleLink() ? 1 : 0) + (xform.GetPageBkColor() == 255 ? 10 : 0) + (xform.BackColor == 65280 ? 100 : 0);",
     "xform.AllowHoleLink = True : xform.PaperColor = 255 : xform.SetBkColor 65280\r\n"
     "If xform.IsAllowHoleLink() Then x.Value = 1\r\nIf xform.GetPageBkColor() = 255 Then x.Value = x.Value + 10\r\n"
     "If xform.BackColor = 65280 Then x.Value = x.Value + 100",
     [](CExtDataModel& m, double x, double y) {
         // One decimal digit per pair of names: 1 for the hole link, 10 for the page colour, 100
         // for the back colour. The two colours differ, so this also shows that they are kept
         // apart.
         EXPECT_EQ(x, 111);
         EXPECT_TRUE(m.IsAllowHoleLink());
     }},
};

class XformScripts : public ::testing::TestWithParam<Lang>, protected ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(GetParam().vb); }
    void TearDown() override { TearDownScreens(); }

    // A screen with one keyed box, "Pump"
    CQuillmarkView* OpenPumpScreen(const std::string& name = "main.yjg")
    {
        // This model ends with the function, so callers must look at the state through the view's
        // GetModel().
        CExtDataModel m;
        auto* pump = new CQZRectShape;
        // The box ends at 80, 60, clear of the points from 150, 150 onward that the picture test
        // samples.
        pump->Create(QZPRect(20, 20, 80, 60), "pump");
        // The capital P differs from both spellings the key lookup case searches for.
        pump->SetKeyId1("Pump");
        m.InsertShape(pump);
        return Open(m, name.c_str());
    }
    CHMIScriptEngine::EventResult Run(CQuillmarkView* v, const char* script)
    {
        return CViewScripts::Of(v).RunShapeScript(QM_EVENT_ACTION_SCRIPT, CString(), nullptr, script);
    }
};

}  // namespace

TEST_P(XformScripts, EachScriptEndsInItsState)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // x and y outlive a single case. Several scripts write them only on success, such as the
        // VBScript link case, so a value left from the case before could pass for a result.
        SetValue(x, 0);
        SetValue(y, 0);
        // A fresh screen for each case, so shape counts start from the pump alone and no setting
        // carries over.
        CQuillmarkView* v = OpenPumpScreen(std::string(c.name) + ".yjg");
        ASSERT_NE(v, nullptr);
        // Emptied so that the message printed on a failure belongs to this run.
        host.messages.clear();
        // A failed run does not end the test here; the check below still reports what state was
        // reached.
        EXPECT_EQ(Run(v, GetParam().vb ? c.vb : c.js), CHMIScriptEngine::EventRan)
            << (host.messages.empty() ? "" : host.messages.front().GetString());
        c.check(*v->GetModel(), Value(x), Value(y));
    }
}

// TestMsg shows its box through the player's message boxes (the modal wait).
TEST_P(XformScripts, TestMsgShowsItsBox)
{
    CQuillmarkView* v = OpenPumpScreen();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Run(v, GetParam().vb ? "xform.TestMsg" : "xform.TestMsg();"), CHMIScriptEngine::EventRan);
    // Must hold before the first entries are read below.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], CString("Window Host"));
    EXPECT_EQ(host.types[0], UINT(MB_OK));
}

// The page's scripts change what it shows: the page colour, the grid's spacing, colour and line
// type, and design mode, in which the page background adds its own grid dots.
TEST_P(XformScripts, ThePictureFollowsThePageColourGridAndDesignMode)
{
    const bool vb = GetParam().vb;
    CQuillmarkView* v = OpenPumpScreen();
    ASSERT_NE(v, nullptr);
    const QImage before = v->RenderPage();
    // The mask drops the alpha byte and leaves 0xRRGGBB. This is the white page before a script
    // has touched it.
    EXPECT_EQ(before.pixel(150, 160) & 0xFFFFFFu, 0xFFFFFFu);
    // Runs one step and draws the page. The steps share one view, so each builds on the settings
    // of those before it and their order matters.
    auto run = [&](const char* js, const char* vbs, const char* shot) {
        EXPECT_EQ(Run(v, vb ? vbs : js), CHMIScriptEngine::EventRan);
        const QImage img = v->RenderPage();
        // Pictures are kept only when this variable names a folder. The folder must already exist,
        // since saving does not create it.
        if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
            img.save(QString(keep) + "/xform_" + shot + "_" + GetParam().name + ".png");
        return img;
    };
    // The grid is an editing aid: the running page never shows it
    const QImage running = run("xform.PaperColor = 0xC0FFFF; xform.ShowGrid(true); xform.SetGridX(25); "
                               "xform.SetGridY(25); xform.GridColor = 0xFF0000; xform.SetGridLineType(0);",
                               "xform.PaperColor = RGB(255, 255, 192) : xform.ShowGrid True : xform.SetGridX 25 : "
                               "xform.SetGridY 25 : xform.GridColor = RGB(0, 0, 255) : xform.SetGridLineType 0",
                               "grid_running");
    // Script colours hold blue in the high byte and pixels hold red there, so 0xC0FFFF is read
    // back as 0xFFFFC0.
    EXPECT_EQ(running.pixel(150, 160) & 0xFFFFFFu, 0xFFFFC0u);
    // 150 is 6 * 25, so grid lines would cross at this point if the grid were drawn.
    EXPECT_EQ(running.pixel(150, 150) & 0xFFFFFFu, 0xFFFFC0u);
    // Only Design changes here; the spacing, colour and line type still come from the step before.
    const QImage lines = run("xform.Design = true;", "xform.Design = True", "grid_lines");
    EXPECT_EQ(lines.pixel(160, 160) & 0xFFFFFFu, 0xFFFFC0u);  // the page colour between the lines
    // x = 150 lies on a vertical line while y = 160 falls between 150 and 175. The grid colour
    // 0xFF0000 is blue in script order, hence 0x0000FF here.
    EXPECT_EQ(lines.pixel(150, 160) & 0xFFFFFFu, 0x0000FFu);  // a line, in the grid colour
    EXPECT_EQ(lines.pixel(160, 150) & 0xFFFFFFu, 0x0000FFu);
    const QImage design = run("xform.SetGridLineType(1);", "xform.SetGridLineType 1", "grid_design");
    EXPECT_EQ(design.pixel(150, 160) & 0xFFFFFFu, 0xFFFFC0u);  // dots now, no line between them
    // The dot at the crossing is grey rather than the blue grid colour, which tells it from the
    // grid's own drawing.
    EXPECT_EQ(design.pixel(150, 150) & 0xFFFFFFu, 0x808080u);  // the page background's design-mode dot
    // Design stays on, so the page colour at the crossing shows that ShowGrid also governs the
    // background's dots.
    const QImage off = run("xform.ShowGrid(false);", "xform.ShowGrid False", "grid_off");
    EXPECT_EQ(off.pixel(150, 150) & 0xFFFFFFu, 0xFFFFC0u);
}

// Runs each TEST_P above once per language, with the language's name at the end of the test name,
// so one language can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Languages, XformScripts, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
