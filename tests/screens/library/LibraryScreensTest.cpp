// The demo's three screens of the diagram library's own shapes, as the demo builder wrote them:
// each loaded from examples/, saved, loaded from those bytes and saved again byte for byte; put
// on a running canvas, given the demo's values by the screens' refresh pass, drawn and sampled
// where each shape's geometry says; the moving shapes stepped tick by tick by their timers.
#include "ScreenTestSupport.h"

#include "korvane/QZEditBoxShapes.h"
#include "korvane/QZFlowShapes.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZHighShape.h"
#include "korvane/QZMarqueeShape.h"
#include "korvane/QZP2DSliderShape.h"
#include "korvane/QZPChartShape.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZPTableShape.h"
#include "korvane/QZRotateShapes.h"
#include "korvane/QZXNewTableShape.h"
#include "platform/gdiplus/CDC.h"
#include "screens/ShapeBinding.h"

#include <QImage>

using namespace screens_test;

namespace {

QRgb Rgb(COLORREF cr)
{
    return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF;
}

QRgb Px(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

// Pixels of the colour in the area (or, with bOther, of any other colour)
int Count(const QImage& img, const QRect& area, COLORREF cr, bool bOther = false)
{
    int n = 0;
    for (int y = std::max(0, area.top()); y <= area.bottom() && y < img.height(); ++y)
        for (int x = std::max(0, area.left()); x <= area.right() && x < img.width(); ++x)
            n += (Px(img, x, y) == Rgb(cr)) != bOther;
    return n;
}

// The canvas of a running page that ticks its shapes' timers only when told, and keeps what
// the shapes report as the operator moves them
class TickCanvas : public ViewLikeCanvas {
public:
    TickCanvas() { SetTimerDriver(nullptr); }
    void DoEventSecondValue(CQZDrawShape*, const double& d1, const double& d2) override
    {
        reported.emplace_back(d1, d2);
    }
    std::vector<std::pair<double, double>> reported;
};

class LibraryScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 7; ++i)
            ramp[i] = AddVar(app, ("Demo.Ramp" + std::to_string(i + 1)).c_str(), 1700 + i, QZ_VALUE(0.0));
        CParamObj* setpoints[3];
        for (int i = 0; i < 3; ++i)
            setpoints[i] = AddVar(app, ("Setpoint" + std::to_string(i + 5)).c_str(), 1710 + i, QZ_VALUE(0.0));
        AddVar(app, "$Time", 1713, QZ_VALUE("10:20:30"));
        AddVar(app, "$DateTime", 1714, QZ_VALUE("2026-12-29 10:20:30"));
        AddVar(app, "$User", 1715, QZ_VALUE("operator"));
        app.PrepareVariableLists();
        // The values after the lists are made, as the scan tick would have stepped them
        const double ramps[] = {60, 50, 50, 40, 50, 30, 50};
        for (int i = 0; i < 7; ++i)
            SetVar(ramp[i], ramps[i]);
        const double points[] = {50, 25, 75};
        for (int i = 0; i < 3; ++i)
            SetVar(setpoints[i], points[i]);
        // The demo project draws no ports
        m_bPorts = gfxData.m_bWithPort;
        gfxData.m_bWithPort = FALSE;
    }
    void TearDown() override
    {
        canvas.SetCurrentModel(nullptr);
        gfxData.m_bWithPort = m_bPorts;
    }

    // The shipped screen, through its round trip, on the running canvas
    void Open(const char* file)
    {
        const std::string path = std::string(QM_SOURCE_DIR) + "/examples/demo/YjgFiles/" + file;
        CExtDataModel shipped;
        ASSERT_TRUE(shipped.LoadFromFile(path.c_str())) << shipped.GetLastError().GetString();
        const Bytes saved = SaveToBytes(shipped);
        EXPECT_TRUE(saved == ReadFileBytes(path)) << file << ": the shipped file is what the model saves";
        std::string error;
        ASSERT_TRUE(LoadFromBytes(m, saved, &error)) << error;
        EXPECT_TRUE(SaveToBytes(m) == saved) << file << ": saved again byte for byte";
        canvas.SetCurrentModel(&m);
        m.BuildRuntimeShapeSet();
    }
    int Pass()
    {
        CQZCompList changed;
        m.UpdateShapesFromTags(changed);
        return int(changed.size());
    }
    QImage Draw(const char* name)
    {
        const QZPRect page = m.GetPagePosition();
        QImage img(page.Width(), page.Height(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            CDC dc(&img);
            canvas.Draw(&dc);
        }
        img.save(QString(QM_TEST_OUTPUT_DIR) + "/library_" + name + ".png");
        return img;
    }
    template <class T>
    T* Get(const char* key)
    {
        auto* s = dynamic_cast<T*>(m.FindShapeByName(key));
        EXPECT_NE(s, nullptr) << key;
        return s;
    }
    void Tick(int nTimer, int n = 1)
    {
        for (int i = 0; i < n; ++i)
            canvas.DoTimerEvent(UINT(nTimer));
    }

    CQuillmarkApp app;
    BOOL m_bPorts = TRUE;
    CParamObj* ramp[7] = {};
    CExtDataModel m;
    TickCanvas canvas;
};

} // namespace

TEST_F(LibraryScreens, ValuesBarSliderMarqueeTurningAndStripedShapes)
{
    Open("libvalues.yjg");
    auto* level = Get<CQZHighShape>("level_bar");
    auto* slider = Get<CQZP2DSliderShape>("xy_slider");
    auto* marquee = Get<CQZMarqueeShape>("marquee");
    auto* rect = Get<CQZRotateRectShape>("turning_rect");
    auto* ellipse = Get<CQZRotateEllipseShape>("turning_ellipse");
    auto* stripes = Get<CQZDeferentShape>("striped_bar");
    ASSERT_TRUE(level && slider && marquee && rect && ellipse && stripes);
    // Only the bar, the slider and the marquee are redrawn for their values
    EXPECT_EQ(Pass(), 6) << "bar and slider for both values, the marquee for both";
    EXPECT_EQ(level->GetCurrentValue(), 60.0);
    EXPECT_EQ(level->GetSecondValue(), 50.0);
    EXPECT_EQ(slider->GetSecondValue(), 75.0);
    EXPECT_EQ(marquee->GetSecondValue(), 3.0) << "1 + 40 / 20 pixels a tick";
    EXPECT_EQ(Pass(), 0) << "nothing new";

    const QImage img = Draw("values");
    // The level from the bottom of the bar's inner box up to 60 %, the set point at 50 %
    const QZPRect fill = level->GetLevelRect();
    EXPECT_EQ(fill, QZPRect(31, 168, 89, 329));
    EXPECT_EQ(Px(img, 35, 300), Rgb(level->GetLevelColor()));
    EXPECT_EQ(Px(img, 35, 150), Rgb(RGB(255, 255, 255)));
    EXPECT_EQ(Px(img, 35, level->GetMarkRect().top), Rgb(level->GetMarkColor()));
    // The thumb at a quarter across and three quarters up
    const QZPPoint thumb = slider->GetThumbCenter();
    EXPECT_EQ(thumb, QZPPoint(192, 111));
    EXPECT_EQ(Px(img, thumb.x, thumb.y), Rgb(slider->GetThumbColor()));
    EXPECT_EQ(Px(img, thumb.x, 200), Rgb(slider->GetThumbColor())) << "its cross";
    EXPECT_GT(Count(img, QRect(142, 302, 150, 32), marquee->GetBkColor(), true), 100) << "the text, standing at its start";
    EXPECT_EQ(Count(img, QRect(660, 304, 60, 28), marquee->GetBkColor(), true), 0);
    EXPECT_GT(Count(img, QRect(141, 357, 588, 28), stripes->GetMotion().crFlow), 1000);

    // Dragging the thumb to the field's top right corner reports both set points
    const QZPRect track = slider->GetTrackRect();
    canvas.OnLButtonDown(0, CPoint(track.left + 10, track.bottom));
    canvas.OnMouseMove(0, CPoint(track.right + 30, track.top - 30));
    canvas.OnLButtonUp(0, CPoint(track.right + 30, track.top - 30));
    ASSERT_EQ(canvas.reported.size(), 2u);
    EXPECT_NEAR(canvas.reported[0].second, 0.0, 1e-9);
    EXPECT_EQ(canvas.reported[1], std::make_pair(100.0, 100.0)) << "held to the field";

    // The moving shapes run on their timers, each at its own step
    ASSERT_TRUE(marquee->IsScrolling() && rect->IsMoving() && ellipse->IsMoving() && stripes->IsMoving());
    const int textLeft = marquee->GetTextLeft();
    Tick(marquee->GetTimerId(), 4);
    EXPECT_EQ(marquee->GetTextLeft(), textLeft - 12) << "four steps of 3 pixels to the left";
    for (int i = 0; i < 1000 && marquee->GetTextLeft() < textLeft; ++i)
        Tick(marquee->GetTimerId());
    EXPECT_EQ(marquee->GetTextLeft(), marquee->GetSnapRect().right - 2) << "gone at the left, in again at the right";
    const QZPPoint spoke = ellipse->GetSpokeEnd();
    Tick(rect->GetMotion().timer.GetId(), 3);
    EXPECT_EQ(rect->GetRotateAngle(), 180) << "three steps of 6 degrees, clockwise";
    Tick(ellipse->GetMotion().timer.GetId(), 15);
    EXPECT_EQ(ellipse->GetRotateAngle(), 900);
    EXPECT_NEAR(ellipse->GetSpokeEnd().x, (ellipse->GetSnapRect().left + ellipse->GetSnapRect().right) / 2, 1);
    EXPECT_GT(ellipse->GetSpokeEnd().y, spoke.y) << "a quarter turn clockwise points the spoke down";
    const std::vector<int> before = stripes->StripeStarts();
    Tick(stripes->GetMotion().timer.GetId());
    EXPECT_EQ(stripes->StripeStarts().front(), before.front() + 3);
    const QImage moved = Draw("values_moved");
    const QZPPoint end = ellipse->GetSpokeEnd();
    EXPECT_EQ(Px(moved, end.x, end.y - 3), Rgb(ellipse->GetLineColor())) << "the spoke, pointing down";

    // The second values turn the rectangle back; a low ramp stops it where it stands
    SetVar(ramp[4], 80);
    Pass();
    Tick(rect->GetMotion().timer.GetId());
    EXPECT_EQ(rect->GetRotateAngle(), 120);
    SetVar(ramp[4], 10);
    Pass();
    EXPECT_FALSE(rect->IsMoving());
    EXPECT_EQ(rect->GetRotateAngle(), 120);
    canvas.SetCurrentModel(nullptr);
    EXPECT_EQ(canvas.GetTimerCount(), 0) << "every timer given back with the canvas";
}

TEST_F(LibraryScreens, FlowsRunWhileTheirRampsAreHighAndBackOnTheirSecondValue)
{
    Open("libflows.yjg");
    auto* pipe = Get<CQZPNewPipeShape>("feed_pipe");
    auto* line = Get<CQZPLiquidLineShape>("drain_line");
    auto* liquid = Get<CQZPLiquidLinkShape>("return_link");
    auto* arrows = Get<CQZArrowFlowLinkShape>("signal_link");
    auto* riser = Get<CQZUpRightLinkShape>("riser_link");
    ASSERT_TRUE(pipe && line && liquid && arrows && riser);
    EXPECT_EQ(Pass(), 0) << "the flows redraw themselves";
    for (CQZDrawShape* s : std::initializer_list<CQZDrawShape*>{pipe, line, liquid, arrows, riser})
        EXPECT_EQ(GetBindingKind(s).kind, CBindingKind::SecondValue);
    // The riser climbs from the pump's right side to the header's height, then across
    ASSERT_EQ(riser->GetPointCount(), 3);
    EXPECT_EQ(riser->GetPointAt(1).x, riser->GetPointAt(0).x);
    EXPECT_EQ(riser->GetPointAt(1).y, riser->GetPointAt(2).y);
    EXPECT_LT(riser->GetPointAt(2).y, riser->GetPointAt(0).y);

    const COLORREF flow = pipe->GetMotion().crFlow;
    QImage img = Draw("flows");
    EXPECT_GT(Count(img, QRect(140, 84, 200, 12), flow), 40) << "liquid in the pipe's bore";
    EXPECT_GT(Count(img, QRect(140, 195, 440, 10), flow), 100) << "on the drain line";
    EXPECT_GT(Count(img, QRect(riser->GetPointAt(1).x - 4, riser->GetPointAt(2).y + 10, 8, 80), flow), 20);
    EXPECT_GE(Count(img, QRect(200, 78, 1, 24), pipe->GetLineColor()), 2) << "the pipe's wall";

    // Each tick moves the dashes on by the step, toward the end
    const auto dashes = pipe->GetMotion().DashesAlong(500);
    Tick(pipe->GetMotion().timer.GetId());
    const auto forward = pipe->GetMotion().DashesAlong(500);
    EXPECT_EQ(forward[1].first, dashes[1].first + 3);
    // Past 85 the pipe runs back: its dashes mirrored from the end
    SetVar(ramp[0], 90);
    Pass();
    const auto back = pipe->GetMotion().DashesAlong(500);
    ASSERT_EQ(back.size(), forward.size());
    EXPECT_EQ(back.front().second, 500 - forward.front().first) << "mirrored";
    // A low ramp stops the line and takes its liquid away
    SetVar(ramp[1], 10);
    Pass();
    EXPECT_FALSE(line->IsMoving());
    img = Draw("flows_stopped");
    EXPECT_EQ(Count(img, QRect(140, 195, 440, 10), flow), 0);
}

TEST_F(LibraryScreens, TextsTablesAndChartsShowTheirVariables)
{
    Open("libtexts.yjg");
    auto* time = Get<CQZEditBoxShape>("time_box");
    auto* number = Get<CQZEditBoxShape>("ramp_box");
    auto* user = Get<CQZPOstrelBaseShape>("user_field");
    auto* rich = Get<CQZPRichEditShape>("date_rich");
    auto* table = Get<CQZPTableShape>("ramp_table");
    auto* grid = Get<QZXNewTableShape>("ramp_grid");
    auto* bars = Get<CQZPChartShape>("ramps_bars");
    auto* pie = Get<CQZPChartShape>("ramps_pie");
    ASSERT_TRUE(time && number && user && rich && table && grid && bars && pie);
    EXPECT_EQ(user->GetShownText(), CString("(nobody)"));
    EXPECT_EQ(Pass(), 6) << "four boxes and both tables";
    EXPECT_EQ(time->GetSimpleCurrentText(), CString("10:20:30"));
    EXPECT_EQ(number->GetSimpleCurrentText(), CString("50.0"));
    EXPECT_EQ(user->GetCurrentText(), CString("operator"));
    EXPECT_EQ(rich->GetRichText(), CString("2026-12-29 10:20:30"));
    EXPECT_EQ(table->GetShownText(1, 1), CString("60.00"));
    EXPECT_EQ(table->GetShownText(3, 1), CString("50.00"));
    EXPECT_EQ(table->GetCellText(1, 1), CString("=Demo.Ramp1")) << "the stored text stays";
    EXPECT_EQ(Pass(), 0);
    SetVar(ramp[0], 61.5);
    EXPECT_EQ(Pass(), 1) << "the table, once a variable cell shows something new";
    EXPECT_EQ(table->GetShownText(1, 1), CString("61.50"));

    const QImage img = Draw("texts");
    const QZPRect cell = table->GetCellRect(0, 1);
    EXPECT_EQ(Px(img, cell.left + 2, cell.top + 2), Rgb(table->GetHeaderColor()));
    EXPECT_EQ(Px(img, table->GetCellRect(1, 1).left, table->GetCellRect(1, 1).top + 8), Rgb(table->GetGridColor()));
    EXPECT_GT(Count(img, QRect(124, 49, 130, 18), time->GetBkColor(), true), 30) << "the time's text";
    // The charts draw their tables: a bar per column, a slice per column
    const QZPRect plot = bars->GetPlotRect();
    for (int c = 0; c < 4; ++c) {
        EXPECT_GT(Count(img, QRect(plot.left, plot.top, plot.Width(), plot.Height()), CQZPChartShape::SeriesColor(c)), 100)
            << "bar " << c;
        const QZPRect p = pie->GetPlotRect();
        EXPECT_GT(Count(img, QRect(p.left, p.top, p.Width(), p.Height()), CQZPChartShape::SeriesColor(c)), 100)
            << "slice " << c;
    }
    bars->SetChartStyle(QZP_CHART_LINE);
    const QImage lines = Draw("texts_lines");
    EXPECT_LT(Count(lines, QRect(plot.left, plot.top, plot.Width(), plot.Height()), CQZPChartShape::SeriesColor(0)),
              Count(img, QRect(plot.left, plot.top, plot.Width(), plot.Height()), CQZPChartShape::SeriesColor(0)))
        << "a line's dot takes less than its bar";
}
