// The animated text: caption chosen by the value, run mode only, its record and its look.
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "ModelBytes.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/HMIAnimateTextShape.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {
std::string OutputDir()
{
    const char* env = std::getenv("QM_TEST_OUTPUT_DIR");
    // A variable that is set but empty counts as unset and falls back to the compiled-in folder.
    std::string dir = env && *env ? env : QM_TEST_OUTPUT_DIR;
    dir += "/shapes";
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

struct Screen {
    Screen() { canvas.SetCurrentModel(&model); }
    // The caption "start" marks an unchanged caption in the tests below. With null lines the shape
    // keeps its constructor's four default items.
    CHMIAnimateTextShape* Add(const char* lines)
    {
        auto* t = new CHMIAnimateTextShape;
        t->Create(QZPRect(10, 10, 210, 60), "start");
        if (lines)
            t->PutPropStringValue(P_ID_TEXT_LINES, lines);
        model.InsertShape(t);
        return t;
    }
    // Declared before the canvas, so it is destroyed after the canvas that points to it.
    CQZDataModel model;
    CQZPCanvasCore canvas;
};
}

TEST(HMIAnimateTextShape, ConstructorDefaults)
{
    CHMIAnimateTextShape t;
    EXPECT_EQ(t.GetType(), 7765u);
    EXPECT_EQ(t.GetPointSize(), 16);
    EXPECT_EQ(t.GetFontColor(), COLORREF(255));
    EXPECT_EQ(t.GetWeight(), 700);
    EXPECT_TRUE(t.GetShowLabelAtFirst());
    EXPECT_TRUE(t.GetWithLabelShow());
    EXPECT_TRUE(t.IsNullPen());
    EXPECT_EQ(t.GetBrushType(), 0u);
    CString s;
    EXPECT_TRUE(t.GetPropStringValue(s, P_ID_TEXT_LINES));
    EXPECT_EQ(s, CString("List item0\r\nList item1\r\nList item2\r\nList item3"));
    // The declared default is empty; the constructor's text is what the shape holds.
    bool declared = false;
    // The flag is needed because the checks sit inside the loop: if the property were missing,
    // they would never run and the test would pass.
    for (const auto& p : t.GetCustPropArray())
        if (p.nID == P_ID_TEXT_LINES) {
            declared = true;
            EXPECT_EQ(p.value.GetType(), 1);
            EXPECT_TRUE(p.value.m_strValue.IsEmpty());
        }
    EXPECT_TRUE(declared);
}

TEST(HMIAnimateTextShape, SplitFirstLine)
{
    // The result is the index of the \n that ends the first \r\n pair, or -1 without one: in
    // "A\rB\r\nC" the lone \r at 1 is skipped and the pair at 3 and 4 gives 4. Without a pair the
    // whole text becomes the line and nothing is left.
    const struct {
        const char* text;
        int ret;
        const char* line;
        const char* rest;
    } cases[] = {{"A\r\nB", 2, "A", "B"},   {"AB", -1, "AB", ""},      {"\r\nC", 1, "", "C"},
                 {"A\nB", -1, "A\nB", ""}, {"xy\r\n", 3, "xy", ""}, {"A\rB\r\nC", 4, "A\rB", "C"}};
    for (const auto& c : cases) {
        // The text is cut in place. line starts as "old" so that an empty first line, as in
        // "\r\nC", is seen to overwrite it.
        CString text(c.text), line("old");
        EXPECT_EQ(CHMIAnimateTextShape::SplitFirstLine(text, line), c.ret) << c.text;
        EXPECT_EQ(line, CString(c.line)) << c.text;
        EXPECT_EQ(text, CString(c.rest)) << c.text;
    }
}

TEST(HMIAnimateTextShape, TheValuePicksTheLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* lines;
        double value;
        const char* caption;  // "start" when unchanged
    } cases[] = {
        {"A\r\nB\r\nC", 0, "A"},   {"A\r\nB\r\nC", 1.0, "B"}, {"A\r\nB\r\nC", 1.9, "B"},
        {"A\r\nB\r\nC", 2, "C"},   {"A\r\nB\r\nC", 3, "start"}, {"A\r\nB\r\nC", -1, "start"},
        {"A\r\nB\r\nC", -0.5, "A"}, {"A\r\nB\r\nC", nan, "A"},
        {"A\r\n\r\nC", 1, ""},     {"A\r\n\r\nC", 2, "C"},
        {"A\r\nB\r\n", 1, "B"},    {"A\r\nB\r\n", 2, "start"},
        {"A\nB", 0, "A\nB"},       {"A\nB", 1, "start"},
        {"", 0, "start"},
        {"A\r\nB", 4294967296.0, "A"},  // the low 32 bits of the integer
    };
    for (const auto& c : cases) {
        Screen s;
        CHMIAnimateTextShape* t = s.Add(c.lines);
        // Cleared first, so the flag checked below can come only from SetCurrentValue, even for a
        // value equal to the old one.
        t->SetValueChanged(FALSE);
        t->SetCurrentValue(c.value);
        EXPECT_EQ(t->GetObjectCaption(), CString(c.caption)) << c.lines << " / " << c.value;
        EXPECT_TRUE(t->IsValueChanged()) << "every value is notified";
        if (c.value == c.value) {  // not for NaN
            EXPECT_EQ(t->GetCurrentValue(), c.value);
        }
    }
}

TEST(HMIAnimateTextShape, OutsideRunModeNothingChanges)
{
    Screen s;
    CHMIAnimateTextShape* t = s.Add("A\r\nB");
    s.model.SetDesignMode(TRUE);
    t->SetValueChanged(FALSE);
    t->SetCurrentValue(1);
    EXPECT_EQ(t->GetObjectCaption(), CString("start"));
    // The value is dropped and not kept for later: caption, value and flag all stay as they were.
    EXPECT_EQ(t->GetCurrentValue(), 0.0);
    EXPECT_FALSE(t->IsValueChanged());

    CHMIAnimateTextShape loose;  // in no model
    loose.SetCurrentValue(2);
    EXPECT_EQ(loose.GetCurrentValue(), 0.0);
    EXPECT_TRUE(loose.GetObjectCaption().IsEmpty());
}

TEST(HMIAnimateTextShape, SavesAndLoadsBackByClassName)
{
    CQZDataModel model;
    auto* t = new CHMIAnimateTextShape;
    t->Create(QZPRect(10, 10, 210, 60), "Motor");
    t->PutPropStringValue(P_ID_TEXT_LINES, "Stopped\r\nRunning\r\nFault");
    t->SetObjectName("STATE");
    model.InsertShape(t);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, kvtest::SaveModel(model));
    ASSERT_EQ(loaded.GetCompsCount(), 1);
    auto* l = dynamic_cast<CHMIAnimateTextShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->GetRuntimeClass()->m_lpszClassName, "CHMIAnimateTextShape");
    EXPECT_EQ(l->GetPropertyBag(), t->GetPropertyBag());
    EXPECT_EQ(l->GetObjectCaption(), CString("Motor"));
    EXPECT_EQ(l->GetWeight(), 700);
    // No canvas shows this model; being in a model in run mode is enough for the value to work.
    l->SetCurrentValue(2);
    EXPECT_EQ(l->GetObjectCaption(), CString("Fault"));

    const CRuntimeClass* rc = CRuntimeClass::FromName("CHMIAnimateTextShape");
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->m_wSchema, 0u);
    EXPECT_EQ(rc->m_pBaseClass, RUNTIME_CLASS(CQZRectShape));

    // A record from an older library version carries the same fields: the class adds none.
    CHMIAnimateTextShape src;
    src.Create(QZPRect(0, 0, 100, 30), "x");
    src.PutPropStringValue(P_ID_TEXT_LINES, "one\r\ntwo");
    CMemFile one;
    {
        CArchive ar(&one, CArchive::store);
        src.Serialize(ar);
        // Close flushes the archive's buffer into the file, so it has to come before Detach.
        ar.Close();
    }
    std::vector<BYTE> rec = one.Detach();
    const int version = 5;
    // Serialize called directly writes no class header, so the version is the first int of the
    // record and can be overwritten in place.
    std::memcpy(rec.data(), &version, 4);
    CMemFile back(rec.data(), UINT(rec.size()));
    CArchive ar(&back, CArchive::load);
    CHMIAnimateTextShape old;
    old.Serialize(ar);
    EXPECT_EQ(old.GetFileVersion(), 5);
    CString lines;
    old.GetPropStringValue(lines, P_ID_TEXT_LINES);
    EXPECT_EQ(lines, CString("one\r\ntwo"));
    // Nothing left over shows that the load read exactly the fields the save wrote.
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(HMIAnimateTextShape, DrawsItsCaption)
{
    Screen s;
    CHMIAnimateTextShape* t = s.Add("Stopped\r\nRunning");
    t->SetCurrentValue(1);
    QImage img(220, 70, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The block ends the device context before the image is saved and read.
        CDC dc(&img);
        s.canvas.Draw(&dc);
    }
    ASSERT_TRUE(img.save(QString::fromStdString(OutputDir() + "/animate_text.png")));
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The tolerances let in antialiased pixels that are nearly red.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
        }
    EXPECT_GT(red, 100) << "bold red text";
    // No outline on the edges (away from the library's port marks) and no fill inside.
    for (QPoint p : {QPoint(40, 10), QPoint(10, 25), QPoint(209, 50), QPoint(150, 59), QPoint(30, 30)})
        EXPECT_EQ(img.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    // The text sits in the shape's rectangle.
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
}
