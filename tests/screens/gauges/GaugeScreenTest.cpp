// A screen holding every gauge, meter and busbar kind, with links on both busbars: saved and
// loaded through the screen model, drawn offscreen through the registered GDI+ proxy and
// sampled where the shapes' geometry says, and saved again byte for byte.
#include "ScreenTestSupport.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/NewPort.h"
#include "shapes/drawn/QZVertMatherLineShape.h"
#include "shapes/gauges/ExtMeterShape.h"
#include "shapes/gauges/MyPieProgressShape.h"
#include "shapes/gauges/QZMatherDotShape.h"
#include "shapes/gauges/QZMatherLineShape.h"
#include "shapes/gauges/QZPGaugeTankShape.h"

#include <cmath>

using namespace screens_test;

namespace {
constexpr QRgb kWhite = 0xFFFFFF;
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
// A COLORREF keeps red in its low byte, a QRgb in bits 16 to 23. RGB(128, 0, 0) is 0x000080 and
// becomes 0x800000 here; the mask drops alpha, as in Px, so the two compare directly.
QRgb Rgb(COLORREF cr) { return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF; }

const int kPieValues[] = {0, 25, 42, 100};

template <class T>
T* Add(CExtDataModel& m, T* s, const QZPRect& rc, const char* key)
{
    s->Create(rc, key);
    s->SetObjectName(key);
    m.InsertShape(s);
    return s;
}

CQZLinkShape* Link(CExtDataModel& m, CQZPortShape* a, CQZPortShape* b)
{
    auto* l = new CQZLinkShape;
    // The rectangle is only a placeholder; the test later checks that the link's first point lies
    // on the bar whose port it starts from.
    l->Create(QZPRect(0, 0, 1, 1), "");
    l->SetLineColor(RGB(0, 0, 160));
    l->ConnectPorts(a, b);
    m.InsertShape(l);
    return l;
}

// Makes 16 shapes: four pies, the meter, the tank, three more gauges, three busbars, the dot and
// three links. The test checks this count after loading, so a shape added here changes it.
void BuildScreen(CExtDataModel& m)
{
    m.SetPagePosition(QZPRect(0, 0, 800, 600));
    m.SetCanvasSize(CSize(800, 600));
    m.SetPageBkColor(RGB(255, 255, 255));
    for (int i = 0; i < 4; ++i) {
        CQZDrawShape* pie = m.AddShapeByTypeNew(8004, CRect(20 + 120 * i, 20, 120 + 120 * i, 120));
        pie->SetObjectName(CString("PIE") + char('0' + i));
    }
    CQZDrawShape* meter = m.AddShapeByTypeNew(803, CRect(500, 20, 700, 180));
    meter->SetObjectName("METER");
    CQZDrawShape* tank = m.AddShapeByTypeNew(601, CRect(40, 200, 140, 400));
    tank->SetBrushType(QZP_FILL_SOLID);
    tank->SetObjectName("TANK");
    m.AddShapeByTypeNew(602, CRect(180, 200, 420, 440));
    m.AddShapeByTypeNew(603, CRect(440, 200, 680, 440));
    m.AddShapeByTypeNew(604, CRect(700, 200, 770, 480));
    auto* h = Add(m, new CQZMatherLineShape, QZPRect(20, 520, 560, 540), "H");
    // Lies wholly above the page, from -5 to 0, to test that such a bar is still drawn on the
    // page's first row.
    auto* top = Add(m, new CQZMatherLineShape, QZPRect(420, -5, 780, 0), "TOP");
    top->SetLineColor(RGB(128, 0, 0));
    auto* v = Add(m, new CQZVertMatherLineShape, QZPRect(600, 460, 620, 590), "V");
    auto* dot = Add(m, new CQZMatherDotShape, QZPRect(300, 560, 320, 580), "DOT");
    Link(m, h->GetBusPort(), dot->GetCenterPort());
    Link(m, h->GetBusPort(), v->GetPortAt(0));
    Link(m, v->GetPortAt(0), dot->GetCenterPort());
}

QImage Render(CExtDataModel& m)
{
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&m);
    QImage img(800, 600, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the device context before the image is returned.
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    // The model belongs to the caller and outlives the canvas, so it is detached before the canvas
    // goes.
    canvas.SetCurrentModel(nullptr);
    return img;
}
} // namespace

TEST(GaugeScreen, EveryKindSurvivesTheScreenFileAndDrawsWhereItsGeometrySays)
{
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    ASSERT_TRUE(YJDraw()->IsGDIPlus());
    // A global flag that outlasts this test, hence the reset on the last line.
    gfxData.m_bWithPort = FALSE;
    QTemporaryDir dir;
    const std::string p1 = dir.filePath("gauges.yjg").toStdString(), p2 = dir.filePath("again.yjg").toStdString();
    {
        // The first model is gone before the file is read, so what the second one holds can only
        // come from the file.
        CExtDataModel a;
        BuildScreen(a);
        ASSERT_TRUE(a.SaveToFile(p1.c_str())) << a.GetLastError().GetString();
    }
    CExtDataModel b;
    ASSERT_TRUE(b.LoadFromFile(p1.c_str())) << b.GetLastError().GetString();
    ASSERT_EQ(b.GetCompsCount(), 16);
    ASSERT_TRUE(b.SaveToFile(p2.c_str()));
    EXPECT_EQ(ReadFileBytes(p1), ReadFileBytes(p2)) << "a second save is the first byte for byte";
    // The binding pass hands the pies their values.
    for (int i = 0; i < 4; ++i) {
        auto* pie = dynamic_cast<CMyPieProgressShape*>(b.FindShapeByName(CString("PIE") + char('0' + i)));
        ASSERT_NE(pie, nullptr);
        pie->SetCurrentValue(kPieValues[i]);
    }
    const QImage img = Render(b);
    // Saved ahead of the pixel checks, so the picture is there to look at when one of them fails.
    img.save(QString(QM_TEST_OUTPUT_DIR) + "/gauges_screen.png");

    // Pies: the sector covers the directions up to its angle, counter-clockwise from below.
    const QRgb blue = Rgb(0xFF0000);
    for (int i = 0; i < 4; ++i) {
        const int cx = 70 + 120 * i, cy = 70;
        // One percent is 3.6 degrees. 25 gives 90, so the samples at 10, 40 and 70 are blue and
        // 100 is white; 42 gives 151.2, so 130 is blue and 160 white; 0 colours no sample and 100
        // all twelve. Starting at 10 in steps of 30 keeps each sample at least 8 degrees from a
        // sector's edge.
        const double angle = kPieValues[i] * 3.6;
        for (double deg = 10; deg < 360; deg += 30) {
            // Sine for x and cosine for y, with y growing downward, put 0 degrees straight below
            // the centre and 90 to its right.
            const int x = cx + int(std::lround(std::sin(deg * M_PI / 180) * 35));
            const int y = cy + int(std::lround(std::cos(deg * M_PI / 180) * 35));
            EXPECT_EQ(Px(img, x, y), deg < angle ? blue : kWhite) << kPieValues[i] << " % at " << deg;
        }
    }

    // The 200 x 160 meter: centre (600, 170), radii 120 and 60, the window 10 in from the sides.
    auto* meter = dynamic_cast<CExtMeterShape*>(b.FindShapeByName("METER"));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetCenterX(), 600);
    EXPECT_EQ(meter->GetCenterY(), 170);
    EXPECT_EQ(meter->GetOuterRadius(), 120);
    EXPECT_EQ(meter->GetInnerRadius(), 60);
    EXPECT_EQ(meter->GetValueFrame().left, 510);
    EXPECT_EQ(meter->GetValueFrame().right, 690);
    EXPECT_EQ(meter->GetValueFrame().bottom, 170);
    const double a80 = 80 * M_PI / 180;
    // Radius 90 lies between 60 and 120 and gives the point (616, 81). Radius 130 below gives
    // (623, 42), past the outer arc but still under the meter's top at 20.
    EXPECT_EQ(Px(img, 600 + int(std::lround(std::cos(a80) * 90)), 170 - int(std::lround(std::sin(a80) * 90))), kWhite)
        << "the band between the radii";
    EXPECT_EQ(Px(img, 600 + int(std::lround(std::cos(a80) * 130)), 170 - int(std::lround(std::sin(a80) * 130))),
              Rgb(0x00CCFF))
        << "the amber body beyond the outer radius";

    // The 100 x 200 tank: lid 175 ... 225, bottom arc to 425, the scale from (90, 380) to (90, 220).
    const QRgb body = Rgb(RGB(241, 238, 244));
    EXPECT_EQ(Px(img, 90, 180), body) << "the lid above the rectangle";
    EXPECT_EQ(Px(img, 90, 420), body) << "the bottom arc below it";
    // At the same height as the sample before, but near the left side, where the curved bottom
    // does not reach.
    EXPECT_EQ(Px(img, 42, 420), kWhite);
    EXPECT_EQ(Px(img, 90, 300), 0u) << "the scale line";
    EXPECT_EQ(Px(img, 90, 215), body) << "above the scale's end";

    // Busbars: bars where their rectangles are, the one above the page on its last row.
    auto* top = dynamic_cast<CQZMatherLineShape*>(b.FindShapeByName("TOP"));
    ASSERT_NE(top, nullptr);
    // The bottom edge is exclusive: with 1 the bar covers row 0, and row 1 is already white.
    EXPECT_EQ(top->GetBusLineRect(), QZPRect(420, -5, 780, 1));
    EXPECT_EQ(Px(img, 600, 0), Rgb(RGB(128, 0, 0)));
    EXPECT_EQ(Px(img, 600, 1), kWhite);
    auto* h = dynamic_cast<CQZMatherLineShape*>(b.FindShapeByName("H"));
    ASSERT_NE(h, nullptr);
    // Three to each side of the rectangle's middle, 530, so the sample at y 530 is well inside the
    // bar.
    EXPECT_EQ(h->GetBusLineRect(), QZPRect(20, 527, 560, 533));
    EXPECT_EQ(Px(img, 100, 530), 0u);
    auto* v = dynamic_cast<CQZVertMatherLineShape*>(b.FindShapeByName("V"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Px(img, 610, 500), 0u);
    EXPECT_NE(dynamic_cast<CNewPort*>(v->GetPortAt(0)), nullptr) << "the busbar port came back by class name";
    // The dot: radius 4 about (310, 570).
    EXPECT_LT(qGray(img.pixel(312, 572)), 30);
    EXPECT_EQ(Px(img, 310, 576), kWhite);

    // Links: each end on its bar, where the other port lies.
    int links = 0;
    for (CQZDrawShape* s : b.GetShapes()) {
        auto* l = dynamic_cast<CQZLinkShape*>(s);
        if (!l)
            continue;
        ++links;
        const QZPPoint first = l->GetPointAt(0);
        // Comparing pointers works only if the loaded link refers to the bar's own port object, so
        // this also tests that links are joined again on loading. Two links start at H and one at
        // V. The ends sit one in from the bar's edges at 527 and 533, on the side facing the other
        // port.
        if (l->GetFromPort() == h->GetBusPort())
            EXPECT_TRUE(first.y == 528 || first.y == 532) << "on the horizontal bar, at " << first.y;
        if (l->GetFromPort() == v->GetPortAt(0))
            EXPECT_TRUE(first.x == 609 || first.x == 611) << "on the vertical bar, at " << first.x;
    }
    // Without this count the loop would pass with no link found.
    EXPECT_EQ(links, 3);

    WriteFileBytes(std::string(QM_TEST_OUTPUT_DIR) + "/screens_gauges.yjg", ReadFileBytes(p1));
    gfxData.m_bWithPort = TRUE;
}
