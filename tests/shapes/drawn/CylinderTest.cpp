// The cylinder: its fill percentage over the range (held to 0 ... 100, empty for a range under
// one unit), the level drawn upright and lying, the floor at 0 %, the percentage text, the SVG
// level and the record with its value, drawn offscreen and sampled at pixels.
#include "GaugeTestSupport.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/drawn/DrawnShapeFrame.h"
#include "shapes/drawn/HMICylinderShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using gaugetest::Px;

namespace {

// Which of two colours a pixel lies nearer (the gloss lays a translucent grey over both).
bool Nearer(QRgb px, QRgb a, QRgb b)
{
    auto d = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    };
    return d(px, a) < d(px, b);
}
constexpr QRgb kLiquid = qRgb(255, 215, 0), kEmpty = qRgb(225, 225, 225);

TEST(Cylinder, FillPercentOverTheRange)
{
    const struct {
        double lo, hi, v, percent;
    } rows[] = {{0, 100, 20.9, 20}, {20, 120, 70, 50}, {20, 120, 20, 0}, {0, 100, 150, 100}, {20, 120, 5, 0},
                {0, 0.5, 0.4, 0},   {0, 100, std::nan(""), 0}, {0, 200, 50.5, 25}, {10, 10, 10, 0}};
    for (const auto& r : rows) {
        CHMICylinderShape s;
        s.SetMinValue(r.lo);
        s.SetMaxValue(r.hi);
        s.SetCurrentValue(r.v);
        EXPECT_EQ(s.FillPercent(), r.percent) << r.lo << ".." << r.hi << " " << r.v;
    }
    CHMICylinderShape placed;
    placed.Create(QZPRect(0, 0, 40, 100), "");
    EXPECT_EQ(placed.GetCurrentValue(), 20.0) << "a cylinder just placed shows 20 %";
    EXPECT_EQ(placed.GetPortsCount(), 0);
    EXPECT_EQ(placed.GetType(), 7762u);
}

struct Drawn {
    Drawn(double value, int option, BOOL label = TRUE)
    {
        s = new CHMICylinderShape;
        s->Create(QZPRect(20, 20, 120, 220), "");
        s->SetMinValue(0);
        s->SetMaxValue(100);
        s->SetFaceName("Arial");
        s->SetWithLabelShow(label);
        s->PutPropIntValue(hmidrawn::P_ID_MENU_OPTION, option);
        sc.model.InsertShape(s);
        s->SetCurrentValue(value);
        sc.Paint();
    }
    // Pixels of the font colour in the shape
    int TextPixels() const
    {
        int n = 0;
        for (int y = 20; y < 220; ++y)
            for (int x = 20; x < 120; ++x) {
                const QRgb p = sc.image.pixel(x, y);
                n += qRed(p) > 150 && qGreen(p) < 60 && qBlue(p) < 60;
            }
        return n;
    }
    gaugetest::Screen sc;
    CHMICylinderShape* s;
};

TEST(Cylinder, LevelUprightAndLying)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gfxData.m_bWithPort = FALSE;
    {
        // Body 20 + 10 ... 219 (189 high); 50 % fills the lower 94 pixels
        Drawn up(50, 0);
        up.sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/cylinder_up_50.png");
        EXPECT_TRUE(Nearer(Px(up.sc.image, 30, 200), kLiquid, kEmpty));
        EXPECT_TRUE(Nearer(Px(up.sc.image, 30, 60), kEmpty, kLiquid));
        EXPECT_TRUE(Nearer(Px(up.sc.image, 30, 140), kLiquid, kEmpty)) << "just under the level";
        EXPECT_TRUE(Nearer(Px(up.sc.image, 30, 110), kEmpty, kLiquid)) << "just over it";
        EXPECT_GT(up.TextPixels(), 20) << "50.0 across the middle";
    }
    {
        // Lying: body 20 ... 109 (89 wide), 50 % fills the left 44
        Drawn side(50, 1);
        side.sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/cylinder_side_50.png");
        EXPECT_TRUE(Nearer(Px(side.sc.image, 35, 40), kLiquid, kEmpty));
        EXPECT_TRUE(Nearer(Px(side.sc.image, 95, 40), kEmpty, kLiquid));
    }
    {
        // Empty: no liquid anywhere, the floor ellipse darker (0.4 shade of the background)
        Drawn empty(0, 0, FALSE);
        empty.sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/cylinder_empty.png");
        for (int y = 30; y < 215; y += 5)
            EXPECT_FALSE(Nearer(Px(empty.sc.image, 70, y), kLiquid, kEmpty)) << y;
        EXPECT_LT(qRed(Px(empty.sc.image, 70, 214)), qRed(Px(empty.sc.image, 70, 100)) - 30) << "the floor";
        EXPECT_EQ(empty.TextPixels(), 0) << "the label switched off";
    }
    {
        Drawn full(250, 0);
        EXPECT_TRUE(Nearer(Px(full.sc.image, 30, 40), kLiquid, kEmpty)) << "held at 100 %";
        EXPECT_EQ(Px(full.sc.image, 70, 5), 0xFFFFFFu) << "nothing above the shape";
    }
    gfxData.m_bWithPort = TRUE;
}

TEST(Cylinder, RecordKeepsTheValueAndSvgTheLevel)
{
    CHMICylinderShape s;
    s.Create(QZPRect(0, 0, 46, 106), "");
    s.SetMaxValue(100);
    s.SetCurrentValue(75.6);
    s.PutPropIntValue(hmidrawn::P_ID_MENU_OPTION, 0);
    const auto bytes = gaugetest::SaveObject(&s);
    std::unique_ptr<CObject> back(gaugetest::LoadObject(bytes));
    auto* r = dynamic_cast<CHMICylinderShape*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetCurrentValue(), 75.6);
    EXPECT_EQ(gaugetest::SaveObject(r), bytes);
    std::unique_ptr<CQZDrawShape> copy(s.Copy());
    EXPECT_NE(dynamic_cast<CHMICylinderShape*>(copy.get()), nullptr);

    // Inner 3 ... 103: 75 of 100 puts the level's top at 103 - 75 = 28
    CString svg;
    s.SVG_GenFill(svg, "", "");
    EXPECT_NE(svg.Find("<rect x=\"3\" y=\"28\" width=\"40\" height=\"75\""), -1) << svg.GetString();
    s.SetMinValue(0);
    s.SetMaxValue(0.5);
    svg.Empty();
    s.SVG_GenFill(svg, "", "");
    EXPECT_NE(svg.Find("<rect x=\"3\" y=\"103\" width=\"40\" height=\"0\""), -1) << "a range under one unit: empty";
}

}  // namespace
