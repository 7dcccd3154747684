// The screen model's operations for scripts: the creation family (each makes its class, goes
// on the page and comes off again with undo), the undo limits, the settings, the printer
// settings on QPrinter and the rich-text shape.
#include "TestSupport.h"

#include "korvane/QZArcShapes.h"
#include "korvane/QZBasicShapes.h"
#include "korvane/QZCalloutShapes.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDimLineShape.h"
#include "korvane/QZGridShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPNewGridShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRichTextShape.h"
#include "korvane/QZXNewTableShape.h"
#include "platform/gdiplus/CDC.h"

#include <QImage>

#include <functional>
#include <typeinfo>

#include <gtest/gtest.h>

namespace {

const std::vector<POINT> kThree = {{10, 10}, {60, 20}, {40, 70}};

// The class is kept by reference, which is fine because type_info objects last as long as the
// program.
struct MakeCase {
    const char* what;
    std::function<CQZDrawShape*(CQZDataModel&)> make;
    const std::type_info& cls;
};

}  // namespace

TEST(ModelOperations, EachCreationMakesItsClassAndUndoTakesItOff)
{
    const MakeCase cases[] = {
        {"rect by type", [](CQZDataModel& m) { return m.AddShapeByType(QZ_TYPE_RECT, QZPRect(0, 0, 40, 30), "Pump"); },
         typeid(CQZRectShape)},
        {"composite", [](CQZDataModel& m) { return m.AddCompositeShapeByType(QZ_TYPE_COMPOSITE, QZPRect(0, 0, 40, 40), {{0.5, 0.5}}, "", 0); },
         typeid(CQZCompositeShape)},
        {"horizontal dimension", [](CQZDataModel& m) { return m.AddDimLineShape(QZ_TYPE_HORZ_DIMLINE, {10, 10}, {90, 10}, 20, FALSE); },
         typeid(CQZPHorzDimLineShape)},
        {"cloud callout", [](CQZDataModel& m) { return m.AddCalloutShape(QZ_TYPE_CLOUD_CALLOUT, {10, 10}, {90, 60}, 120, 90, FALSE); },
         typeid(CQZPCloudCalloutShape)},
        {"caption", [](CQZDataModel& m) { return m.AddCalloutShape(QZ_TYPE_CAPTION, {10, 10}, {60, 40}, 30, 0, FALSE); },
         typeid(CQZCaptionShape)},
        {"arc", [](CQZDataModel& m) { return m.AddArcLineShape(QZ_TYPE_ARC, {10, 10}, {90, 10}, 20, FALSE); },
         typeid(CQZPArcShape)},
        {"pie", [](CQZDataModel& m) { return m.AddArcLine2Shape(QZ_TYPE_PIE, QZPRect(0, 0, 80, 80), {80, 40}, {40, 0}, 0); },
         typeid(CQZPPieShape)},
        {"grid table", [](CQZDataModel& m) { return m.AddTabelShape(QZ_TYPE_TABLE_GRID, QZPRect(0, 0, 120, 60), 3, 4, 0, 0, 0); },
         typeid(CQZGridShape)},
        {"table", [](CQZDataModel& m) { return m.AddNewTabelShape(QZ_TYPE_TABLE, QZPRect(0, 0, 120, 60), 2, 5); },
         typeid(QZXNewTableShape)},
        {"grid", [](CQZDataModel& m) { return m.AddNewGridShape(QZ_TYPE_GRID, QZPRect(0, 0, 120, 60)); },
         typeid(CQZPNewGridShape)},
        {"rich text", [](CQZDataModel& m) { return m.AddNewRichShape(QZ_TYPE_RICHTEXT, QZPRect(0, 0, 120, 60)); },
         typeid(CQZPRichTextShape)},
        {"polyline", [](CQZDataModel& m) { return m.AddPolylineShape2(QZ_TYPE_LINE, kThree, TRUE); }, typeid(CQZLineShape)},
        {"free line", [](CQZDataModel& m) { return m.AddFreeLineShape(QZ_TYPE_LINE, kThree, FALSE); }, typeid(CQZLineShape)},
        {"polygon", [](CQZDataModel& m) { return m.AddPolygonShape2(QZ_TYPE_POLYGON, kThree); }, typeid(CQZPolygonShape)},
        {"bezier", [](CQZDataModel& m) { return m.AddBezierShape(QZ_TYPE_BEZIER, kThree, FALSE); }, typeid(CQZBezierLineShape)},
        {"closed bezier", [](CQZDataModel& m) { return m.AddCloseBezierShape2(QZ_TYPE_CLOSE_BEZIER, kThree); },
         typeid(CQZCloseBezierShape)},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, so one shape and one undo step are the whole count.
        CQZDataModel m;
        CQZDrawShape* s = c.make(m);
        // Fatal, because typeid on a null pointer's target throws.
        ASSERT_NE(s, nullptr);
        // Compares the exact dynamic class; an object of a derived class would fail here.
        EXPECT_EQ(typeid(*s), c.cls);
        EXPECT_EQ(m.GetCompsCount(), 1);
        EXPECT_TRUE(m.FindShape(s));
        // The model supplies a caption even where the call passes an empty one, as the composite
        // case does.
        EXPECT_FALSE(s->GetObjectCaption().IsEmpty());
        EXPECT_EQ(m.GetUndoActionCount(), 1);
        ASSERT_TRUE(m.Undo());
        EXPECT_EQ(m.GetCompsCount(), 0);
        EXPECT_TRUE(m.CanRedo());
        ASSERT_TRUE(m.Redo());
        // Redo brings back the same object, not a rebuilt one, so the history has to keep an
        // undone shape alive while it is off the page.
        EXPECT_EQ(m.GetShapeAt(0), s);
    }
}

TEST(ModelOperations, RefusalsMakeNothing)
{
    // One model takes all the refusals, so the two counts at the end cover them together: no
    // points, no rows, an unknown type and a zero scale factor.
    CQZDataModel m;
    EXPECT_EQ(m.AddPolylineShape2(QZ_TYPE_LINE, {}, FALSE), nullptr);
    EXPECT_EQ(m.AddBezierShape(QZ_TYPE_BEZIER, {}, FALSE), nullptr);
    EXPECT_EQ(m.AddNewTabelShape(QZ_TYPE_TABLE, QZPRect(0, 0, 10, 10), 0, 3), nullptr);
    EXPECT_EQ(m.AddShapeByType(0xFFFF, QZPRect(0, 0, 10, 10), ""), nullptr);
    EXPECT_FALSE(m.ScaleAllShapes(0, 1));
    EXPECT_EQ(m.GetCompsCount(), 0);
    // A refused call must not leave an undo step behind, or the next Undo would seem to do
    // nothing.
    EXPECT_EQ(m.GetUndoActionCount(), 0);
}

TEST(ModelOperations, PortsLinksAndPlacingMadeShapes)
{
    CQZDataModel m;
    // Without a parent shape the port gets a holder of its own on the page, which is why two ports
    // add two to the count below.
    CQZPortShape* a = m.AddPortShape(3, {20, 20}, nullptr);
    CQZPortShape* b = m.AddPortShape(3, {200, 40}, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetPortType(), 3);
    EXPECT_EQ(a->GetPortCenter(), QZPPoint(20, 20));
    // A link needs two different ports; the same port twice or a null end is turned down.
    EXPECT_TRUE(m.ToBeLinked(a, b));
    EXPECT_FALSE(m.ToBeLinked(a, a));
    EXPECT_FALSE(m.ToBeLinked(a, nullptr));
    CQZLinkShape* l = m.AddLinkShape2(0, {{20, 20}, {200, 40}}, a, b, 1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetFromPort(), a);
    // The point is about 5.4 from b, inside the reach of 10. The next point is more than 100 from
    // either port.
    EXPECT_EQ(m.PickNearestPort({195, 38}, 10), b);
    EXPECT_EQ(m.PickNearestPort({100, 100}, 10), nullptr);

    // A shape made but not placed goes in with AddShape, and replaces another in its place.
    CRect rc(0, 0, 30, 30);
    CQZDrawShape* made = m.DoCreateShapeByType(QZ_TYPE_ELLIPSE, rc, CString(), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(m.FindShape(made));
    m.AddShape(made);
    EXPECT_TRUE(m.FindShape(made));
    CQZDrawShape* other = m.DoCreateShapeByType(QZ_TYPE_RECT, rc, CString(), nullptr);
    // Taken before the replacement, since made is no longer in the list afterwards.
    const int at = m.IndexOfShape(made);
    m.ReplaceShape(made, other);
    EXPECT_EQ(m.IndexOfShape(other), at);
    EXPECT_EQ(m.GetCompsCount(), 4);  // two port holders, the link and the new shape
}

TEST(ModelOperations, UndoLimits)
{
    // A limit of -1 means no limit and 0 records nothing, so the five additions leave 5 and 0
    // steps. A limit of 3 keeps 3, and 100 is never reached.
    struct Case {
        int limit;
        int kept;
    } cases[] = {{-1, 5}, {0, 0}, {3, 3}, {100, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        CQZDataModel m;
        m.SetMaxUndoActionCount(c.limit);
        EXPECT_EQ(m.GetMaxUndoActionCount(), c.limit);
        for (int i = 0; i < 5; ++i)
            m.AddShapeByType(QZ_TYPE_RECT, QZPRect(i * 10, 0, i * 10 + 8, 8), "");
        EXPECT_EQ(m.GetUndoActionCount(), c.kept);
        EXPECT_EQ(m.CanUndo(), c.kept > 0);
    }
    CQZDataModel m;
    m.SetMaxRedoActionCount(1);
    m.AddShapeByType(QZ_TYPE_RECT, QZPRect(0, 0, 8, 8), "");
    m.AddShapeByType(QZ_TYPE_RECT, QZPRect(10, 0, 18, 8), "");
    m.Undo();
    m.Undo();
    // Both undos took effect on the page, but only one of them can be redone: the limit trims the
    // history, not the undo itself.
    EXPECT_EQ(m.GetRedoActionCount(), 1);
    EXPECT_EQ(m.GetCompsCount(), 0);
    m.ResetHistory();
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.CanRedo());
}

TEST(ModelOperations, SettingsAndPageGeometry)
{
    CQZDataModel m;
    // The whole-number getters round, 12.6 to 13 and 7.4 to 7, while the exact size stays
    // readable.
    m.SetGridSize(12.6, 7.4);
    EXPECT_EQ(m.GetGridX(), 13);
    EXPECT_EQ(m.GetGridY(), 7);
    EXPECT_DOUBLE_EQ(m.GetGridSizeX(), 12.6);
    m.SetGridX(20);
    EXPECT_EQ(m.GetGridX(), 20);
    // Unlike the grid, the canvas size drops its fractions: 100.9 becomes 100.
    m.SetCanvasSize(100.9, 50.2);
    EXPECT_EQ(m.GetCanvasSize(), CSize(100, 50));
    m.SetPagePosition(QZPRect(0, 0, 800, 600));
    // The two-number form moves the page and keeps its 800 by 600 size.
    m.SetPagePosition(10.0, 20.0);
    EXPECT_EQ(m.GetPagePosition(), QZPRect(10, 20, 810, 620));
    // Resizing keeps the top left corner, so the right edge is 10 + 300 and the bottom 20 + 200.
    m.SetPageSize(300, 200);
    EXPECT_EQ(m.GetPagePosition(), QZPRect(10, 20, 310, 220));
    m.AddShapeByType(QZ_TYPE_RECT, QZPRect(20, 30, 40, 50), "");
    // Page and shapes move together, 5 to the right and 5 up, so the shape keeps its place on the
    // page.
    m.OffsetCanvas({5, -5});
    EXPECT_EQ(m.GetPagePosition(), QZPRect(15, 15, 315, 215));
    EXPECT_EQ(m.GetShapeAt(0)->GetDrawRect(), QZPRect(25, 25, 45, 45));
    EXPECT_EQ(m.GetAllObjBoundRect().left, m.GetShapeAt(0)->GetBoundRect().left);

    // With unique names off, the key is the plain name of the type. Switched on, the next ellipse
    // finds that name taken and gets a number.
    m.EnableUniqueName(FALSE);
    CQZDrawShape* a = m.AddShapeByType(QZ_TYPE_ELLIPSE, QZPRect(0, 0, 8, 8), "");
    EXPECT_EQ(a->GetKeyId1(), CString("Ellipse"));
    m.EnableUniqueName(TRUE);
    EXPECT_EQ(m.AddShapeByType(QZ_TYPE_ELLIPSE, QZPRect(0, 0, 8, 8), "")->GetKeyId1(), CString("Ellipse1"));

    // Putting a value under an unused id creates the property, and it can be read back as another
    // number type.
    EXPECT_TRUE(m.PutPropDoubleValue(77, 2.5));
    float f = 0;
    EXPECT_TRUE(m.GetPropFloatValue(f, 77));
    EXPECT_FLOAT_EQ(f, 2.5f);
    int n = 5;
    EXPECT_FALSE(m.GetPropIntValue(n, 78));
    EXPECT_TRUE(m.AddIntUserProperty(78, 4, "Speed"));
    // An id already in use is refused, and the first value and name stay, as the checks below
    // show.
    EXPECT_FALSE(m.AddIntUserProperty(78, 9, "Again"));
    EXPECT_TRUE(m.GetPropIntValue(n, 78));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(m.GetUserPropertyName(78), CString("Speed"));
}

TEST(ModelOperations, PrinterSettingsOnQPrinter)
{
    CQZDataModel m;
    EXPECT_TRUE(m.IsPrinterOK());
    EXPECT_EQ(m.GetPrintOrientation(), 1);
    EXPECT_EQ(m.GetPaperName(), CString("A4"));
    // Paper sizes are in tenths of a millimetre: A4 is 210 by 297 mm.
    EXPECT_EQ(m.GetPrintPaperWidth(), 2100);
    EXPECT_EQ(m.GetPrintPaperLength(), 2970);
    // The same sheet in pixels at 96 to the inch: 210 / 25.4 * 96 is 793.7, rounded to 794.
    EXPECT_EQ(m.GetPrinterPaperSize(), CSize(794, 1123));
    EXPECT_TRUE(m.SetPrintOrientation(2));
    EXPECT_EQ(m.GetPrintOrientation(), 2);
    EXPECT_FALSE(m.SetPrintOrientation(7));
    EXPECT_FALSE(m.SetPrintPageSize(999));
    EXPECT_TRUE(m.SetPrintPageSize(1));
    EXPECT_EQ(m.GetPaperName(), CString("Letter"));
    m.AddUserPrinterPaperSize(1000, 1500);
    EXPECT_EQ(m.GetPrintPaperWidth(), 1000);
    EXPECT_EQ(m.GetPrintPaperLength(), 1500);
    m.SetPrintNumCopies(3);
    EXPECT_EQ(m.GetPrintNumCopies(), 3);
    m.SetPrinterGrayscaleMode(TRUE);
    EXPECT_EQ(m.GetPrinterColorMode(), 1);
    m.SetPrintDuplexMode(2);
    EXPECT_TRUE(m.GetDuplexMode());

    // Back to the default A4 sheet, since the numbers below build on 794 by 1123.
    m.ResetAppPrinter();
    m.SetPagePosition(QZPRect(0, 0, 400, 300));
    // The rectangle carries four margin widths, not corners: 30 and 40 are taken off the right and
    // bottom edges of the sheet.
    m.SetPrinterPageMargin(QZPRect(10, 20, 30, 40));
    EXPECT_EQ(m.GetPrintPageSize(), QZPRect(10, 20, 794 - 30, 1123 - 40));
    // Only the width is scaled: 400 * 0.5 gives 200, from 10 to 210, while the height stays 300,
    // from 20 to 320.
    m.SetPrintXScale(0.5f);
    m.ReCalPrintPosition();
    EXPECT_EQ(m.GetPrintPosition(), QZPRect(10, 20, 210, 320));
    // Two sheets across and one down, each counted without its margins: 754 by 1063 a sheet, so
    // the page becomes 1508 by 1063. The 0.5 scale plays no part.
    m.ChangePositionWithPages(2, 1);
    EXPECT_EQ(m.GetPagePosition(), QZPRect(0, 0, 2 * (794 - 40), 1123 - 60));
}

TEST(ModelOperations, RichTextShapeDrawsAndKeepsItsText)
{
    CQZDataModel m;
    m.SetPagePosition(QZPRect(0, 0, 240, 120));
    m.SetPageBkColor(RGB(255, 255, 255));
    auto* rich = static_cast<CQZPRichTextShape*>(m.AddNewRichShape(QZ_TYPE_RICHTEXT, QZPRect(10, 10, 230, 110)));
    ASSERT_NE(rich, nullptr);
    rich->SetBrushType(0);
    rich->SetRichText("<p style='font-size:28px'><b style='color:#ff0000'>HOT</b> <i>water</i></p>");
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&m);
    QImage img(240, 120, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before drawing.
    img.fill(Qt::white);
    {
        // The inner block ends the device context before the image is saved and read.
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    ASSERT_TRUE(img.save(QString::fromStdString(kvtest::OutputDir() + "/rich_text.png")));
    // Counts clearly red pixels where HOT is drawn. White fails on green and black on red, so
    // neither the page nor dark text adds to it. The bar of 30 is low because glyph shapes depend
    // on the fonts installed.
    int red = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 120; ++x)
            if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80)
                ++red;
    EXPECT_GT(red, 30);

    const std::vector<BYTE> bytes = kvtest::SaveModel(m);
    CQZDataModel back;
    kvtest::LoadModel(back, bytes);
    // The dynamic cast also checks that the loaded shape has the right class.
    auto* again = dynamic_cast<CQZPRichTextShape*>(back.GetShapeAt(0));
    ASSERT_NE(again, nullptr);
    // Compared with the first shape's text, not the literal above, so the check does not depend on
    // the form in which the text is kept.
    EXPECT_EQ(again->GetRichText(), rich->GetRichText());
}
