// A screen holding every motion, level, switch and slider class: made by the screen model's
// factory by type id (the level and clock classes by class, as screen files bring them), saved
// and loaded through the screen model's file, saved again byte for byte, handed values and
// steps, drawn offscreen through the registered GDI+ proxy and sampled where the shapes'
// geometry says. The demo's Switches screen is drawn beside it.
#include "ScreenTestSupport.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/Res.h"
#include "shapes/controls/MyHorzSliderShape.h"
#include "shapes/controls/MyNewSwitchShape.h"
#include "shapes/drawn/HMICylinderShape.h"
#include "shapes/drawn/HMIDateTimeShape.h"
#include "shapes/drawn/HMIRotateRefShape.h"
#include "shapes/drawn/HMIThermometerShape.h"
#include "shapes/drawn/SliderShape.h"
#include "shapes/drawn/SwitchPictureShape.h"
#include "shapes/drawn/TankShape.h"
#include "shapes/gauges/AnchorShape.h"
#include "shapes/gauges/AnimatedLinkShape.h"
#include "shapes/gauges/MotorShape.h"
#include "shapes/gauges/MyNewTankShape.h"

using namespace screens_test;

namespace {

QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// (type id, name, requested rectangle)
const struct {
    UINT type;
    const char* name;
    CRect rc;
} kByType[] = {
    {802, "sym_anchor", CRect(10, 10, 130, 170)},    {8001, "sym_tank", CRect(150, 10, 151, 11)},
    {8002, "sym_picture", CRect(290, 10, 291, 11)},  {8003, "sym_conveyor", CRect(400, 10, 401, 11)},
    {8005, "sym_flow", CRect(400, 80, 430, 120)},    {8008, "sym_switch1", CRect(600, 10, 601, 11)},
    {8010, "sym_switch2", CRect(650, 10, 651, 11)},  {8015, "sym_switch3", CRect(700, 10, 701, 11)},
    {8009, "sym_onoff", CRect(600, 90, 601, 91)},    {8011, "sym_vert", CRect(680, 90, 720, 206)},
    {8012, "sym_horz", CRect(400, 140, 560, 180)},
};

template <class T>
T* AddByClass(CExtDataModel& m, QZPRect rc, const char* name)
{
    auto* s = new T;
    s->Create(rc, "");
    s->SetObjectName(name);
    m.InsertShape(s);
    return s;
}

void BuildScreen(CExtDataModel& m)
{
    m.SetPagePosition(QZPRect(0, 0, 800, 400));
    m.SetCanvasSize(CSize(800, 400));
    m.SetPageBkColor(RGB(255, 255, 255));
    for (const auto& k : kByType) {
        CQZDrawShape* s = m.AddShapeByTypeNew(k.type, k.rc);
        ASSERT_NE(s, nullptr) << k.type;
        s->SetObjectName(k.name);
    }
    AddByClass<CHMICylinderShape>(m, QZPRect(10, 200, 90, 385), "sym_cylinder");
    AddByClass<CHMIThermometerShape>(m, QZPRect(110, 196, 210, 392), "sym_thermo");
    AddByClass<CHMIDateTimeShape>(m, QZPRect(230, 200, 390, 250), "sym_clock");
    AddByClass<CQZRectShape>(m, QZPRect(300, 300, 340, 308), "sym_blade")->SetBkColor(RGB(40, 90, 200));
    auto* turner = AddByClass<CHMIRotateRefShape>(m, QZPRect(240, 300, 264, 324), "sym_turner");
    turner->PutPropStringValue(CHMIRotateRefShape::P_ID_REF_KEY, "sym_blade");
}

template <class T>
T* Get(CExtDataModel& m, const char* name)
{
    auto* s = dynamic_cast<T*>(m.FindShapeByName(name));
    EXPECT_NE(s, nullptr) << name;
    return s;
}

QImage Render(CExtDataModel& m, int w, int h)
{
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&m);
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    canvas.SetCurrentModel(nullptr);
    return img;
}

struct Templates {
    Templates() { QZSetCompositeResourceLoader(&res::CompositeTemplate); }
    ~Templates() { QZSetCompositeResourceLoader(nullptr); }
};

}  // namespace

TEST(MotionScreen, EveryClassSurvivesTheScreenFileStepsAndDraws)
{
    Templates templates;
    gfxData.m_bWithPort = FALSE;
    QTemporaryDir dir;
    const std::string p1 = dir.filePath("motion.yjg").toStdString(), p2 = dir.filePath("again.yjg").toStdString();
    {
        CExtDataModel a;
        BuildScreen(a);
        ASSERT_TRUE(a.SaveToFile(p1.c_str())) << a.GetLastError().GetString();
    }
    CExtDataModel b;
    ASSERT_TRUE(b.LoadFromFile(p1.c_str())) << b.GetLastError().GetString();
    ASSERT_EQ(b.GetCompsCount(), int(std::size(kByType)) + 5);
    ASSERT_TRUE(b.SaveToFile(p2.c_str()));
    EXPECT_EQ(ReadFileBytes(p1), ReadFileBytes(p2)) << "a second save is the first byte for byte";

    // Geometry after the load: the anchor's points and frames, the tanks' ports, the template
    // symbols at their templates' sizes on the requested corners.
    auto* anchor = Get<CAnchorShape>(b, "sym_anchor");
    EXPECT_EQ(anchor->GetFrameCount(), 29);
    EXPECT_EQ(anchor->GetPointAt(8), QZPPoint(65, 110));
    EXPECT_EQ(Get<CTankShape>(b, "sym_tank")->GetPortsCount(), 5);
    EXPECT_EQ(Get<CMyNewTankShape>(b, "sym_picture")->GetPortsCount(), 5);
    EXPECT_EQ(Get<CMotorShape>(b, "sym_conveyor")->GetSnapRect(), QZPRect(400, 10, 570, 50));
    // A switch asked for at 1 x 1 takes the default 40 x 40 centred there, then its template's size.
    EXPECT_EQ(Get<CMyNewSwitchShape>(b, "sym_onoff")->GetSnapRect(), QZPRect(580, 70, 640, 150));

    // Values and steps as the binding pass and the timers hand them.
    for (int i = 0; i < 5; ++i)
        anchor->DoAnimate();  // frame 5: the level at 10 + 157 - 20
    auto* flow = Get<CAnimatedLinkShape>(b, "sym_flow");
    for (int i = 0; i < 10; ++i)
        flow->DoAnimate();
    auto* conveyor = Get<CMotorShape>(b, "sym_conveyor");
    for (int i = 0; i < 10; ++i)
        conveyor->DoAnimate();
    Get<CHMICylinderShape>(b, "sym_cylinder")->SetCurrentValue(20.9);
    Get<CHMIThermometerShape>(b, "sym_thermo")->SetCurrentValue(50);
    Get<CMyVertSliderShape>(b, "sym_vert")->SetCurrentValue(50);
    Get<CMyHorzSliderShape>(b, "sym_horz")->SetCurrentValue(25);
    auto* onoff = Get<CMyNewSwitchShape>(b, "sym_onoff");
    onoff->OnLButtonUp(0, CPoint(610, 100));
    EXPECT_FALSE(onoff->IsOn());
    auto* knife = Get<CMySwitchShape1>(b, "sym_switch1");
    knife->OnLButtonUp(0, CPoint(610, 20));
    EXPECT_FALSE(knife->IsOn());

    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    const QImage img = Render(b, 800, 400);
    img.save(QString(QM_TEST_OUTPUT_DIR) + "/motion_screen.png");
    EXPECT_EQ(Px(img, 40, 10 + 157 - 20 + 3), 0xFF0000u) << "the anchor's red below its level";
    // The flow dot 30 along (400, 80)-(430, 120): its centre at (418, 104).
    EXPECT_EQ(Px(img, 418, 104), 0xFF0000u) << "the flow dot";
    // The drive 44 left of the band's end, its blue housing.
    EXPECT_EQ(Px(img, 400 + 160 - 44 - 10, 10 + 10), qRgb(40, 120, 220) & 0xFFFFFFu) << "the drive";
    // The on/off switch is off: its bar is green.
    EXPECT_EQ(Px(img, 610, 135), 0x00FF00u) << "the off bar";
    // The vertical slider's thumb is half-way down its track.
    EXPECT_EQ(Get<CMyVertSliderShape>(b, "sym_vert")->GetThumbRect().Center().y, 90 + 8 + 50);
    gfxData.m_bWithPort = TRUE;
}

TEST(MotionScreen, TheDemoSwitchesScreenLoadsAndDraws)
{
    Templates templates;
    CExtDataModel m;
    const std::string path = std::string(QM_SOURCE_DIR) + "/examples/demo/YjgFiles/switches.yjg";
    ASSERT_TRUE(m.LoadFromFile(path.c_str())) << m.GetLastError().GetString();
    EXPECT_NE(dynamic_cast<CMotorShape*>(m.FindShapeByName("conveyor")), nullptr);
    EXPECT_NE(dynamic_cast<CMyNewSwitchShape*>(m.FindShapeByName("onoff")), nullptr);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    gfxData.m_bWithPort = FALSE;
    const QImage img = Render(m, 530, 300);
    gfxData.m_bWithPort = TRUE;
    img.save(QString(QM_TEST_OUTPUT_DIR) + "/demo_switches.png");
    EXPECT_NE(Px(img, 80, 60), 0xFFFFFFu) << "the conveyor's band";
}
