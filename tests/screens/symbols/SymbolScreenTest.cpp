// A screen holding every electrical symbol, lamp, digit display and image box: saved and loaded
// through the screen model, handed its values as the binding pass does, drawn offscreen through
// the registered GDI+ proxy and through plain GDI, sampled where the shapes' geometry says, and
// saved again byte for byte.
#include "ScreenTestSupport.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "PictureFiles.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/controls/HMIFourImageBox.h"
#include "shapes/drawn/HMIThirdImageBox.h"
#include "shapes/gauges/HMIDynamicLEDShape.h"
#include "shapes/gauges/HMIElectShape1.h"
#include "shapes/gauges/HMIElectShape2.h"
#include "shapes/gauges/HMIElectShape3.h"
#include "shapes/gauges/HMILabelLedShape.h"
#include "shapes/gauges/HMITwoImageBox.h"

#include <QStringList>

using namespace screens_test;

namespace {
constexpr QRgb kWhite = 0xFFFFFF;
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
QRgb Rgb(COLORREF cr) { return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF; }
CString Name(const char* stem, int i) { return CString(stem) + char('0' + i); }

// Value colours of the symbols: 0 red, 1 green, anything else the button face
COLORREF ValueColour(int v) { return v == 0 ? 0x0000FF : v == 1 ? 0x00FF00 : gfxData.m_crBtnFace; }
// The pictures of the boxes' states: white inside a frame of the state's colour
const QRgb kFrames[] = {0xFFFF0000, 0xFF00C000, 0xFF0000FF, 0xFFC0A000};
const char* const kPictures[] = {"p1.png", "P2.BMP", "p3.pcx", "p4.gif"};

// The display texts, and per cell the segments lit ('|' between cells, '.' the point)
const struct {
    const char* text;
    bool blanks;
    const char* cells;
} kDisplays[] = {{"0.00", false, "abcdef|.|abcdef|abcdef"},
                 {"12.35", false, "bc|abdeg|.|abcdg|acdfg"},
                 {"-1.50", false, "g|bc|.|acdfg|abcdef"},
                 {"7", false, "abcdef|abcdef|abc"},
                 {"0.00", true, "|abcdef|.|abcdef|abcdef"}};
constexpr COLORREF kLit = RGB(255, 0, 0), kUnlit = RGB(60, 0, 0);

template <class T>
T* Add(CExtDataModel& m, QZPRect rc, const CString& name)
{
    auto* s = new T;
    s->Create(rc, "");
    s->SetObjectName(name);
    s->SetFlat(FALSE);
    m.InsertShape(s);
    return s;
}

template <class T>
void Boxes(CExtDataModel& m, int n, int& slot, const char* stem)
{
    for (int st = 0; st < n; ++st, ++slot) {
        auto* b = Add<T>(m, QZPRect(10 + 60 * slot, 400, 60 + 60 * slot, 450), Name(stem, st));
        for (int i = 0; i < 4; ++i)
            b->SetImageName(i, kPictures[i]);
        b->SetTransparent(1);
    }
}

void BuildScreen(CExtDataModel& m)
{
    m.SetPagePosition(QZPRect(0, 0, 800, 600));
    m.SetCanvasSize(CSize(800, 600));
    m.SetPageBkColor(RGB(255, 255, 255));
    for (int v = 0; v < 3; ++v) {
        const int x = 10 + 100 * v;
        Add<CHMIElectShape1>(m, QZPRect(x, 10, x + 30, 40), Name("BRK", v));
        Add<CHMIElectShape2>(m, QZPRect(x, 50, x + 30, 120), Name("PLUG", v));
        Add<CHMIElectShape2>(m, QZPRect(x + 40, 50, x + 71, 120), Name("PLUGW", v));
        Add<CHMIElectShape3>(m, QZPRect(x, 130, x + 30, 180), Name("SW", v));
        Add<CHMIElectShape3>(m, QZPRect(x + 40, 130, x + 71, 180), Name("SWH", v))->SetMaxValue(10);
    }
    Add<CHMIElectShape4>(m, QZPRect(320, 10, 500, 50), "AMPS")->SetMaxValue(10);
    for (int i = 0; i < 4; ++i) {
        const int x = 520 + 60 * i;
        Add<CHMIDynamicLEDShape>(m, QZPRect(x, 10, x + 40, 50), Name("LED", i));
    }
    for (int i = 0; i < int(std::size(kDisplays)); ++i) {
        // 60 high: cells 30 wide from left + 5, inset 3
        const int y = 200 + 70 * (i % 3), x = i < 3 ? 10 : 400;
        auto* d = Add<CHMILabelLedShape>(m, QZPRect(x, y, x + 300, y + 60), Name("DISP", i));
        d->SetFontColor(kLit);
        d->SetBkColor(kUnlit);
        d->SetCurrentTextValue(kDisplays[i].text);
        d->PutPropBoolValue(CHMILabelLedShape::P_ID_LED_BLANK_CELLS, kDisplays[i].blanks);
    }
    int slot = 0;
    Boxes<CHMITwoImageBox>(m, 2, slot, "TWO");
    Boxes<CHMIThirdImageBox>(m, 3, slot, "THREE");
    Boxes<CHMIFourImageBox>(m, 4, slot, "FOUR");
    auto* missing = Add<CHMIFourImageBox>(m, QZPRect(10, 500, 60, 550), "MISSING");
    missing->SetImageName(0, "gone.png");
}

// What the binding pass hands over after the load, and what the lamps are told (a lamp keeps
// nothing of its own in the file)
void HandValues(CExtDataModel& m)
{
    for (int v = 0; v < 3; ++v) {
        for (const char* stem : {"BRK", "PLUG", "PLUGW", "SW", "SWH"})
            m.FindShapeByName(Name(stem, v))->SetCurrentValue(v);
        static_cast<CHMIElectShape3*>(m.FindShapeByName(Name("SWH", v)))->SetStateValue(1);
    }
    auto* amps = static_cast<CHMIElectShape4*>(m.FindShapeByName("AMPS"));
    amps->SetCurrentValue(12.5);
    static_cast<CQZPSimpleLabelShape*>(amps)->SetStateValue(1);
    amps->m_bValueChanged = FALSE;
    const int forms[] = {CHMIDynamicLEDShape::kCircle, CHMIDynamicLEDShape::kCircle, CHMIDynamicLEDShape::kSquare,
                         CHMIDynamicLEDShape::kSquare};
    for (int i = 0; i < 4; ++i) {
        auto* led = static_cast<CHMIDynamicLEDShape*>(m.FindShapeByName(Name("LED", i)));
        led->m_nLedForm = forms[i];
        led->SetCurrentValue(i % 2 == 0 ? 1 : 0);
    }
    for (const char* stem : {"TWO", "THREE", "FOUR"})
        for (int st = 0; st < 4; ++st)
            if (CQZDrawShape* b = m.FindShapeByName(Name(stem, st)))
                b->SetCurrentValue(st);
}

QImage Render(CExtDataModel& m)
{
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&m);
    QImage img(800, 600, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    canvas.SetCurrentModel(nullptr);
    return img;
}

void CheckSymbols(const QImage& img)
{
    for (int v = 0; v < 3; ++v) {
        const int x = 10 + 100 * v;
        const QRgb c = Rgb(ValueColour(v));
        EXPECT_EQ(Px(img, x + 15, 25), c) << "breaker " << v;
        // The stem: 2 wide at width 30, 4 wide at 31; nothing in the middle
        EXPECT_EQ(Px(img, x + 15, 70), c) << v;
        EXPECT_EQ(Px(img, x + 12, 70), kWhite) << v;
        EXPECT_EQ(Px(img, x + 40 + 14, 70), c) << v;
        EXPECT_EQ(Px(img, x + 40 + 16, 70), c) << v;
        EXPECT_EQ(Px(img, x + 15, 85), kWhite) << v;
        // Blade upright at left + 9 (closed, its one-pixel pen smoothed over two columns) for 0
        // only; held in green, closed for a value above 0
        EXPECT_EQ(Px(img, x + 8, 150) != kWhite || Px(img, x + 9, 150) != kWhite, v == 0) << v;
        EXPECT_EQ(Px(img, x + 40 + 9, 150) == Rgb(0x00FF00), v > 0) << v;
    }
    int green = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 320; x < 500; ++x)
            green += Px(img, x, y) == Rgb(0x00FF00);
    EXPECT_GT(green, 20) << "the value label in its state's colour";
}

void CheckLamps(const QImage& img)
{
    for (int i = 0; i < 4; ++i) {
        const int x = 520 + 60 * i;
        const COLORREF want = i % 2 == 0 ? CHMIDynamicLEDShape::LitColor(CHMIDynamicLEDShape::kRed)
                                         : CHMIDynamicLEDShape::DarkColor(CHMIDynamicLEDShape::kRed);
        EXPECT_EQ(Px(img, x + 25, 35), Rgb(want)) << "lamp " << i;
        // The circle leaves its corners; the square fills them
        EXPECT_EQ(Px(img, x + 2, 47) == Rgb(want), i >= 2) << "lamp " << i;
    }
}

void CheckDisplays(const QImage& img)
{
    const int W0 = 30, k = 3, W = W0 - 2 * k, H = 60 - 2 * k;
    const struct {
        char seg;
        int x, y;
    } probe[] = {{'a', W / 2, 3}, {'b', W - 3, H / 4}, {'c', W - 3, 3 * H / 4}, {'d', W / 2, H - 3},
                 {'e', 3, 3 * H / 4}, {'f', 3, H / 4}, {'g', W / 2, H / 2}, {'.', 3, H - 3}};
    for (int d = 0; d < int(std::size(kDisplays)); ++d) {
        const int top = 200 + 70 * (d % 3), left = d < 3 ? 10 : 400;
        const QStringList cells = QString(kDisplays[d].cells).split('|');
        for (int i = 0; i < cells.size(); ++i) {
            const int X = left + i * W0 + 5 + k, Y = top + k;
            for (const auto& p : probe) {
                const bool lit = cells[i].contains(p.seg);
                const QRgb got = Px(img, X + p.x, Y + p.y);
                if (p.seg == '.' && !lit)
                    EXPECT_NE(got, Rgb(kLit)) << kDisplays[d].text << " cell " << i;
                else
                    EXPECT_EQ(got, Rgb(lit ? kLit : kUnlit)) << kDisplays[d].text << " cell " << i << " segment " << p.seg;
            }
        }
    }
}

// Each box shows its state's frame with the white inside keyed out onto its background; the
// box without its first picture shows the cross.
void CheckBoxes(const QImage& img, const char* path)
{
    const int states[] = {0, 1, 0, 1, 2, 0, 1, 2, 3};
    for (int slot = 0; slot < 9; ++slot) {
        const int x = 10 + 60 * slot;
        EXPECT_EQ(Px(img, x + 2, 425), kFrames[states[slot]] & 0xFFFFFF) << path << " box " << slot;
        EXPECT_EQ(Px(img, x + 25, 425), Rgb(CHMIImageBox::kBackColor)) << path << " box " << slot << ": white keyed out";
    }
    EXPECT_EQ(Px(img, 20, 510), 0u) << path << ": the cross";
    EXPECT_EQ(Px(img, 35, 510), Rgb(CHMIImageBox::kBackColor)) << path;
}
}  // namespace

TEST(SymbolScreen, EveryClassSurvivesTheScreenFileAndDrawsOnBothPaths)
{
    pictest::MediaFolder media;
    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(pictest::Write(media.dir.path(), kPictures[i], pictest::Sample(8, 8, 0xFFFFFFFF, kFrames[i])).isEmpty());
    gfxData.m_bWithPort = FALSE;
    QTemporaryDir dir;
    const std::string p1 = dir.filePath("symbols.yjg").toStdString(), p2 = dir.filePath("again.yjg").toStdString();
    {
        CExtDataModel a;
        BuildScreen(a);
        ASSERT_TRUE(a.SaveToFile(p1.c_str())) << a.GetLastError().GetString();
    }
    CExtDataModel b;
    ASSERT_TRUE(b.LoadFromFile(p1.c_str())) << b.GetLastError().GetString();
    ASSERT_EQ(b.GetCompsCount(), 15 + 1 + 4 + 5 + 10);
    ASSERT_TRUE(b.SaveToFile(p2.c_str()));
    EXPECT_EQ(ReadFileBytes(p1), ReadFileBytes(p2)) << "a second save is the first byte for byte";
    HandValues(b);

    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    ASSERT_TRUE(YJDraw()->IsGDIPlus());
    const QImage gdiplus = Render(b);
    gdiplus.save(QString(QM_TEST_OUTPUT_DIR) + "/symbols_screen.png");
    CheckSymbols(gdiplus);
    CheckLamps(gdiplus);
    CheckDisplays(gdiplus);
    CheckBoxes(gdiplus, "GDI+");

    // The library's own proxy draws the pictures with plain GDI and the masks
    QZSetVisualProxy(new CQZPVisualProxy);
    ASSERT_FALSE(YJDraw()->IsGDIPlus());
    const QImage plain = Render(b);
    plain.save(QString(QM_TEST_OUTPUT_DIR) + "/symbols_screen_gdi.png");
    CheckBoxes(plain, "plain GDI");
    gfxData.m_bWithPort = TRUE;
}
