// The two image buttons: the frame-strip button (636) and the face-image button (816). Their
// input sequences and what they report to a canvas (toggle values 0.5, 1.7, 2, -3; push with a
// drag out and back; the space key; design mode), the frame each value shows drawn offscreen
// from a real strip picture on both drawing paths, the frame rectangles, the caption offsets
// beside the face image, the face-image button's face routines (shade, bevel, caption, arrow,
// masks, resize) drawn offscreen, and their records with the version-31 mode.
#include "GaugeTestSupport.h"
#include "PictureFiles.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"
#include "shapes/controls/ZTImageButton.h"
#include "shapes/drawn/HMIAdvanceImageButton.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using gaugetest::Px;

namespace {

// A canvas that records what the shapes report.
class RecordingCanvas : public CQZPCanvasCore {
public:
    void DoClickEventOn(CQZDrawShape*, int nState) override { events.push_back("click " + std::to_string(nState)); }
    void DoEventDragSlider(CQZDrawShape*, const double& d) override
    {
        char b[32];
        std::snprintf(b, sizeof b, "drag %g", d);
        events.push_back(b);
    }
    std::vector<std::string> Take()
    {
        auto t = std::move(events);
        events.clear();
        return t;
    }
    std::vector<std::string> events;
};

struct Page {
    Page()
    {
        model.SetPagePosition(QZPRect(0, 0, 320, 240));
        canvas.SetCurrentModel(&model);
    }
    template <class T>
    T* Add(const QZPRect& rc)
    {
        auto* s = new T;
        s->Create(rc, "Pump");
        model.InsertShape(s);
        return s;
    }
    CQZDataModel model;
    RecordingCanvas canvas;
};

using Events = std::vector<std::string>;

// Both buttons take the same input; each row runs on a fresh button of each class.
template <class B>
void RunToggleRows()
{
    const double nan = std::nan("");
    const struct {
        double start;
        double after;
        Events events;
    } rows[] = {
        {0, 1, {"click 1", "drag 1"}},   {0.5, 1, {"click 1", "drag 1"}}, {1, 0, {"click 0", "drag 0"}},
        {1.7, 0, {"click 0", "drag 0"}}, {2, 1, {"click 1", "drag 1"}},   {-3, 1, {"click 1", "drag 1"}},
        {nan, 1, {"click 1", "drag 1"}},
    };
    for (const auto& r : rows) {
        Page p;
        auto* b = p.template Add<B>(QZPRect(20, 20, 100, 60));
        b->SetCurrentValue(r.start);
        p.canvas.OnLButtonDown(0, CPoint(50, 40));
        p.canvas.OnLButtonUp(0, CPoint(50, 40));
        EXPECT_EQ(b->GetCurrentValue(), r.after) << r.start;
        EXPECT_EQ(p.canvas.Take(), r.events) << r.start;
        // Outside the snap rectangle a release does nothing
        p.canvas.OnLButtonDown(0, CPoint(50, 40));
        p.canvas.OnLButtonUp(0, CPoint(150, 40));
        EXPECT_EQ(b->GetCurrentValue(), r.after) << r.start;
        EXPECT_TRUE(p.canvas.Take().empty());
    }
    // In design mode the value is not taken, yet the click is reported
    Page p;
    auto* b = p.template Add<B>(QZPRect(20, 20, 100, 60));
    p.model.SetDesignMode(TRUE);
    b->SetCurrentValue(1);
    EXPECT_EQ(b->GetCurrentValue(), 0.0);
    p.canvas.CQZPCanvasCore::OnLButtonDown(0, CPoint(50, 40));
    b->OnLButtonUp(0, CPoint(50, 40));
    EXPECT_EQ(b->GetCurrentValue(), 0.0);
    EXPECT_EQ(p.canvas.Take(), (Events{"click 1", "drag 1"}));
}

TEST(ImageButtons, ToggleClicksFlipTheValueAndReportIt)
{
    RunToggleRows<CHMIAdvanceImageButton>();
    RunToggleRows<CZTImageButton>();
}

template <class B>
void RunPushAndSpace(BOOL B::*down, BOOL B::*toggle)
{
    Page p;
    auto* b = p.template Add<B>(QZPRect(20, 20, 100, 60));
    b->*toggle = FALSE;
    b->SetCurrentValue(4.0);
    EXPECT_EQ(b->GetCurrentValue(), 4.0) << "push mode keeps any value";
    const struct {
        const char* step;
        void (*fn)(Page&);
        bool down;
        Events events;
    } steps[] = {
        {"press", [](Page& q) { q.canvas.OnLButtonDown(0, CPoint(50, 40)); }, true, {}},
        {"drag out", [](Page& q) { q.canvas.OnMouseMove(0, CPoint(150, 40)); }, false, {}},
        {"drag back", [](Page& q) { q.canvas.OnMouseMove(0, CPoint(60, 30)); }, true, {}},
        {"drag out again", [](Page& q) { q.canvas.OnMouseMove(0, CPoint(60, 100)); }, false, {}},
        {"release outside", [](Page& q) { q.canvas.OnLButtonUp(0, CPoint(60, 100)); }, false, {"click -1"}},
        {"space down", [](Page& q) { q.canvas.OnKeyDown(32, 1, 0); }, true, {}},
        {"other key up", [](Page& q) { q.canvas.OnKeyUp(13, 1, 0); }, true, {}},
        {"space up", [](Page& q) { q.canvas.OnKeyUp(32, 1, 0); }, false, {"click -1"}},
        {"space up again", [](Page& q) { q.canvas.OnKeyUp(32, 1, 0); }, false, {}},
        {"press", [](Page& q) { q.canvas.OnLButtonDown(0, CPoint(50, 40)); }, true, {}},
        {"cancel", [](Page& q) { q.canvas.OnCancelMode(); }, false, {}},
    };
    for (const auto& s : steps) {
        s.fn(p);
        EXPECT_EQ(bool(b->*down), s.down) << s.step;
        EXPECT_EQ(p.canvas.Take(), s.events) << s.step;
    }
    EXPECT_EQ(b->GetCurrentValue(), 4.0);
    // In toggle mode the space key presses and reports -1 but leaves the value
    b->*toggle = TRUE;
    b->SetCurrentValue(1);
    p.canvas.OnKeyDown(32, 1, 0);
    p.canvas.OnKeyUp(32, 1, 0);
    EXPECT_EQ(p.canvas.Take(), Events{"click -1"});
    EXPECT_EQ(b->GetCurrentValue(), 1.0);
}

TEST(ImageButtons, PushModeFollowsThePointerAndTheSpaceKeyPresses)
{
    RunPushAndSpace<CHMIAdvanceImageButton>(&CHMIAdvanceImageButton::m_bPressed,
                                            &CHMIAdvanceImageButton::m_bToggleMode);
    RunPushAndSpace<CZTImageButton>(&CZTImageButton::m_bDown, &CZTImageButton::m_bToggle);
}

// The proxy's GDI+ branch: the frame goes through DoDrawBitmap, keyed and stretched into the
// rectangle.
class SmoothProxy : public CQZPVisualProxy {
public:
    BOOL IsGDIPlus() override { return TRUE; }
};

// A vertical strip of three frames, 40 x 90: red, green, blue bands of 30.
QImage Strip()
{
    QImage img(40, 90, QImage::Format_ARGB32);
    const QRgb bands[] = {0xFFFF0000, 0xFF00C000, 0xFF0000FF};
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y, bands[y / 30]);
    return img;
}

TEST(ImageButtons, FramesOfTheStripAndTheirRectangles)
{
    pictest::MediaFolder media;
    pictest::Write(media.dir.path(), "strip.png", Strip());
    CHMIAdvanceImageButton b;
    b.Create(QZPRect(10, 20, 60, 80), "");
    b.m_nFrameCount = 3;
    const struct {
        int w, h;
        BOOL vertical;
        QZPRect want;
    } rects[] = {
        {40, 90, TRUE, QZPRect(10, 20, 50, 51)},   // 90 / 3 + 0.5 rounds to 31
        {40, 90, FALSE, QZPRect(10, 20, 24, 110)},  // 40 / 3 + 0.5 = 13.8 rounds to 14
        {0, 0, TRUE, QZPRect(10, 20, 10, 21)},
    };
    for (const auto& r : rects) {
        b.m_bVertical = r.vertical;
        EXPECT_EQ(QZPRect(b.CalcFrameRect(r.w, r.h)), r.want) << r.w << "x" << r.h << " " << r.vertical;
    }
    b.m_nFrameCount = 0;
    b.m_bVertical = TRUE;
    EXPECT_EQ(QZPRect(b.CalcFrameRect(40, 90)), QZPRect(10, 20, 50, 111)) << "a count below 1 counts as 1";

    // Frame sizes: 90 / 3 - 0.5 = 29.5 rounds to 30; frame 2 starts at 60
    b.m_nFrameCount = 3;
    b.m_strImageFile = "strip.png";
    b.LoadStateImages(FALSE);
    ASSERT_TRUE(b.m_image.pSource && b.m_image.pSource->IsValidate());
    int cx, cy, x, y;
    b.GetFrameSource(2, cx, cy, x, y);
    EXPECT_EQ(cx, 40);
    EXPECT_EQ(cy, 30);
    EXPECT_EQ(y, 60);
    // With the size of one frame after a resizing load
    b.LoadStateImages(TRUE);
    EXPECT_EQ(b.GetDrawRect(), QZPRect(10, 20, 50, 51));
}

TEST(ImageButtons, TheValueChoosesTheFrameOnBothDrawingPaths)
{
    pictest::MediaFolder media;
    pictest::Write(media.dir.path(), "strip.png", Strip());
    for (bool gdiplus : {false, true}) {
        QZSetVisualProxy(gdiplus ? new SmoothProxy : new CQZPVisualProxy);
        gaugetest::Screen sc;
        auto* b = new CHMIAdvanceImageButton;
        b->Create(QZPRect(10, 10, 50, 40), "");
        b->m_nFrameCount = 3;
        b->m_strImageFile = "strip.png";
        b->LoadStateImages(FALSE);
        sc.model.InsertShape(b);
        const struct {
            double v;
            BOOL toggle, pressed;
            QRgb colour;
        } rows[] = {
            {0, TRUE, FALSE, 0xFF0000u}, {1, TRUE, FALSE, 0x00C000u}, {2, TRUE, FALSE, 0x0000FFu},
            {-3, TRUE, FALSE, 0xFF0000u},
            // Past the last frame: the last frame, never outside the picture
            {7, TRUE, FALSE, 0x0000FFu},
            {0, FALSE, FALSE, 0xFF0000u}, {0, FALSE, TRUE, 0x00C000u},
        };
        for (const auto& r : rows) {
            b->m_bToggleMode = r.toggle;
            b->SetCurrentValue(r.v);
            b->m_bPressed = r.pressed;
            sc.Paint();
            EXPECT_EQ(Px(sc.image, 30, 25), r.colour) << r.v << (r.toggle ? " toggle" : " push");
        }
        // One frame of a one-frame strip held down: still the picture's only frame
        b->m_nFrameCount = 1;
        b->m_bPressed = TRUE;
        sc.Paint();
        EXPECT_EQ(Px(sc.image, 20, 12), 0xFF0000u) << "the whole picture is the one frame";
        b->m_nFrameCount = 3;
        b->m_bToggleMode = TRUE;
        b->SetCurrentValue(1);
        sc.Paint();
        sc.image.save(QString::fromStdString(gaugetest::OutputDir() + "/image_button_636.png"));
        // Without a picture: the cross
        b->m_strImageFile = "missing.png";
        b->LoadStateImages(FALSE);
        sc.Paint();
        EXPECT_NE(Px(sc.image, 30, 25), 0x00C000u);
    }
}

TEST(ImageButtons, CaptionMovesBesideTheFaceImage)
{
    pictest::MediaFolder media;
    pictest::Write(media.dir.path(), "face.png", pictest::Sample(20, 16, 0xFF2060C0, 0xFF000000));
    pictest::Write(media.dir.path(), "second.png", pictest::Sample(8, 8, 0xFF00FF00, 0xFF000000));
    Page p;
    auto* b = p.Add<CZTImageButton>(QZPRect(30, 40, 150, 80));
    EXPECT_EQ(b->GetCaptionRect(), QZPRect(30, 40, 150, 80));
    b->m_strImageFile[1] = "face.png";
    b->LoadStateImages(FALSE);
    EXPECT_EQ(b->GetFaceImage(), nullptr) << "name [3] empty: neither picture";
    CString svg;
    b->SVG_GenFill(svg, "", "");
    EXPECT_NE(svg.Find("href=\"MediaFiles/face.png\""), -1) << svg.GetString();
    b->m_strImageFile[3] = "second.png";
    b->LoadStateImages(FALSE);
    ASSERT_NE(b->GetFaceImage(), nullptr);
    ASSERT_NE(b->GetSecondImage(), nullptr);
    EXPECT_EQ(b->GetCaptionRect(), QZPRect(30 + 39, 40, 150, 80)) << "released: image width + 19";
    b->m_bDown = TRUE;
    EXPECT_EQ(b->GetCaptionRect(), QZPRect(30 + 38, 41, 151, 81)) << "pressed: moved by (1, 1), width + 17";

    // Drawn: the rectangle in the fill colour, the caption beside where the face goes
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    auto* d = new CZTImageButton(*b);
    sc.model.InsertShape(d);
    d->m_bDown = FALSE;
    d->SetObjectCaption("Start");
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir() + "/image_button_816.png"));
    EXPECT_EQ(Px(sc.image, 40, 50), gaugetest::Rgb(RGB(187, 224, 227)));
    bool text = false;
    for (int x = 69; x < 150 && !text; ++x)
        for (int y = 45; y < 76 && !text; ++y)
            text = qGray(sc.image.pixel(x, y)) < 80;
    EXPECT_TRUE(text) << "the caption in the font colour right of the face";
    EXPECT_NE(d->GetFaceImage(), b->GetFaceImage()) << "a copy loads pictures of its own";
    // The option list sets the face property
    d->DoSubMenuChange(0, "Ellipse");
    BOOL ellipse = FALSE;
    EXPECT_TRUE(d->GetPropBoolValue(ellipse, CZTImageButton::P_ID_ELLIPSE_FACE));
    EXPECT_TRUE(ellipse);
    EXPECT_EQ(d->GetStateType(), 0) << "the option's number in the list";
}

// The record of a button as a writer of version v wrote it: the version (the first int of the
// record) put back to v and, before 32, without the mode field, which lies toggleFromEnd bytes
// before the record's end.
template <class B>
std::unique_ptr<B> ReloadAtVersion(const B& b, int v, size_t toggleFromEnd)
{
    std::vector<BYTE> bytes;
    {
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        const_cast<B&>(b).Serialize(ar);
        ar.Close();
        bytes = mem.Detach();
    }
    std::memcpy(bytes.data(), &v, 4);
    if (v < 32)
        bytes.erase(bytes.end() - long(toggleFromEnd), bytes.end() - long(toggleFromEnd) + 4);
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    auto out = std::make_unique<B>();
    out->Serialize(ar);
    return out;
}

TEST(ImageButtons, RecordsKeepTheirFieldsAndOldOnesAreToggleButtons)
{
    CHMIAdvanceImageButton a;
    a.Create(QZPRect(0, 0, 40, 30), "");
    a.m_bToggleMode = FALSE;
    a.m_nFrameCount = 4;
    a.m_bVertical = FALSE;
    a.m_strExtraText = "extra";
    a.m_strImageFile = "strip.png";
    a.m_bTransparent = TRUE;
    a.m_crTransparent = 0x123456;
    CZTImageButton z;
    z.Create(QZPRect(0, 0, 40, 30), "");
    z.m_bToggle = FALSE;
    z.m_strImageFile[5] = "five.bmp";
    z.SetTransMode(3);
    z.SetTransparentColor(0x00FF00);
    for (int v : {48, 32, 31}) {
        auto a2 = ReloadAtVersion(a, v, 12);
        EXPECT_EQ(a2->m_bToggleMode, v < 32) << v << ": stored push mode, older records toggle";
        EXPECT_EQ(a2->m_nFrameCount, 4) << v;
        EXPECT_FALSE(a2->m_bVertical);
        EXPECT_EQ(a2->m_strExtraText, "extra");
        EXPECT_EQ(a2->m_strImageFile, "strip.png");
        EXPECT_TRUE(a2->m_bTransparent);
        EXPECT_EQ(a2->m_crTransparent, 0x123456u);
        auto z2 = ReloadAtVersion(z, v, 4);
        EXPECT_EQ(z2->m_bToggle, v < 32) << v;
        EXPECT_EQ(z2->m_strImageFile[5], "five.bmp");
        EXPECT_EQ(z2->GetTransMode(), 3);
        EXPECT_EQ(z2->GetTransparentColor(), 0x00FF00u);
    }
}

}  // namespace

TEST(ImageButtons, FaceRoutinesShadeBevelCaptionArrowAndMasks)
{
    using Gdiplus::Color;
    const struct {
        int percent;
        Color want;
    } shades[] = {
        {100, Color(128, 200, 100, 50)}, {20, Color(128, 40, 20, 10)},  {0, Color(128, 0, 0, 0)},
        {-5, Color(128, 0, 0, 0)},       {150, Color(128, 255, 150, 75)}, {250, Color(128, 255, 200, 100)},
    };
    for (const auto& s : shades)
        EXPECT_EQ(CZTImageButton::ShadeColor(Color(128, 200, 100, 50), s.percent).GetValue(), s.want.GetValue())
            << s.percent;

    pictest::MediaFolder media;
    // White inside a blue frame: the inside is the transparent colour
    pictest::Write(media.dir.path(), "face.png", pictest::Sample(20, 16, 0xFFFFFFFF, 0xFF2060C0));
    pictest::Write(media.dir.path(), "second.png", pictest::Sample(8, 8, 0xFF00FF00, 0xFFFFFFFF));
    CZTImageButton b;
    b.Create(QZPRect(0, 0, 120, 80), "Start");
    b.SetPatternColor(RGB(250, 200, 100));
    b.SetFontColor(RGB(0, 0, 250));

    QImage img(400, 200, QImage::Format_ARGB32);
    img.fill(0xFF808080);
    {
        CDC dc(&img);
        Gdiplus::Graphics g(&dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        const Gdiplus::Rect released(10, 10, 120, 80), pressed(140, 10, 120, 80), ellipse(270, 10, 120, 80);
        EXPECT_TRUE(b.PrepareFaceBrush(&g, released));
        EXPECT_TRUE(b.DrawBevelFace(&g, released));
        b.m_bDown = TRUE;
        b.DrawBevelFace(&g, pressed);
        b.m_bDown = FALSE;
        b.DoSubMenuChange(0, "Ellipse");
        b.DrawBevelFace(&g, ellipse);
        EXPECT_TRUE(b.DrawFaceCaption(&g, Gdiplus::Rect(10, 110, 120, 80)));
        b.DrawArrowFace(&dc, CRect(150, 120, 270, 160));
    }
    img.save(QString::fromStdString(gaugetest::OutputDir() + "/image_button_816_faces.png"));
    auto gray = [&](int x, int y) { return qGray(img.pixel(x, y)); };
    // The outer face runs from the pattern colour at its top-left to the dark shade; the inner
    // face the other way; pressed, both turn round.
    EXPECT_GT(gray(20, 30), gray(125, 85) + 40) << "outer face, released";
    EXPECT_LT(gray(30, 30) + 40, gray(110, 70)) << "inner face, released";
    EXPECT_LT(gray(150, 30) + 40, gray(255, 85)) << "outer face, pressed";
    EXPECT_GT(gray(160, 30), gray(240, 70) + 40) << "inner face, pressed";
    EXPECT_EQ(Px(img, 11, 11), 0x808080u) << "outside the rounded corner";
    EXPECT_NE(Px(img, 16, 16), 0x808080u) << "inside the rounded corner";
    EXPECT_EQ(Px(img, 276, 16), 0x808080u) << "outside the ellipse";
    EXPECT_NE(Px(img, 330, 50), 0x808080u) << "the ellipse's middle";
    // The caption centred 40 left and 10 above the middle: the dark shade over the font colour
    // moved by one pixel
    int shade = 0, font = 0, far = 0;
    for (int y = 110; y < 190; ++y)
        for (int x = 10; x < 130; ++x) {
            const QRgb p = img.pixel(x, y);
            const bool ink = p != 0xFF808080u;
            if (ink && qBlue(p) < 70 && qRed(p) < 30)
                ++shade;
            if (ink && qBlue(p) > 200 && qRed(p) < 30)
                ++font;
            if (ink && (std::abs(x - 30) > 35 || std::abs(y - 140) > 14))
                ++far;
        }
    EXPECT_GT(shade, 30);
    EXPECT_GT(font, 5);
    EXPECT_EQ(far, 0) << "the text sits about (left + width / 2 - 40, top + height / 2 - 10)";
    // The arrow face: the gradient's first colours at the top, its last at the bottom, the frame
    // black above and left and white below and right, the arrow orange near the left edge
    // (40 rows split at 20: the first segment ends on its second colour, the next starts on its
    // third)
    EXPECT_EQ(Px(img, 210, 121), 0xFFFAD6u);
    EXPECT_EQ(Px(img, 210, 139), 0xFFE8A7u);
    EXPECT_EQ(Px(img, 210, 140), 0xFFD769u);
    EXPECT_EQ(Px(img, 210, 158), 0xFFE395u);
    EXPECT_EQ(Px(img, 150, 140), 0x000000u);
    EXPECT_EQ(Px(img, 210, 120), 0x000000u);
    EXPECT_EQ(Px(img, 269, 140), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 210, 159), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 162, 141), 0xD9680Du) << "the arrow's shaft";
    EXPECT_EQ(Px(img, 166, 137), 0xD9680Du) << "the arrow's head";
    EXPECT_NE(Px(img, 160, 128), 0xD9680Du);

    // Masks: white where the picture has the transparent colour, and the picture with those
    // pixels black; a new transparent colour drops them
    b.BuildFaceMasks();
    EXPECT_EQ(b.GetFaceMask(), nullptr) << "no picture, no mask";
    b.m_strImageFile[1] = "face.png";
    b.m_strImageFile[3] = "second.png";
    b.LoadStateImages(FALSE);
    b.BuildFaceMasks();
    b.BuildSecondMasks();
    ASSERT_NE(b.GetFaceMask(), nullptr);
    ASSERT_NE(b.GetSecondMasked(), nullptr);
    const struct {
        CQZBitmap* bmp;
        int x, y;
        COLORREF want;
    } masks[] = {
        {b.GetFaceMask(), 10, 8, RGB(255, 255, 255)}, {b.GetFaceMask(), 0, 0, RGB(0, 0, 0)},
        {b.GetFaceMasked(), 10, 8, RGB(0, 0, 0)},     {b.GetFaceMasked(), 0, 0, RGB(0x20, 0x60, 0xC0)},
        {b.GetSecondMask(), 0, 0, RGB(255, 255, 255)}, {b.GetSecondMasked(), 4, 4, RGB(0, 255, 0)},
    };
    for (const auto& m : masks)
        EXPECT_EQ(m.bmp->GetPixelColor(m.x, m.y), m.want) << m.x << "," << m.y;
    b.SetTransparentColor(RGB(0, 255, 0));
    EXPECT_EQ(b.GetFaceMask(), nullptr);
    EXPECT_EQ(b.GetSecondMasked(), nullptr);

    // The shape takes the face picture's size at its top-left corner
    b.PositionShape(QZPRect(30, 40, 150, 90));
    b.SizeToFaceImage();
    EXPECT_EQ(b.GetDrawRect(), QZPRect(30, 40, 50, 56));

    // The button draws alike whichever path the proxy takes: it switches GDI+ off for itself
    // and back on afterwards
    class SwitchedProxy : public CQZPVisualProxy {
    public:
        explicit SwitchedProxy(BOOL b) : on(b) {}
        BOOL IsGDIPlus() override { return on; }
        BOOL GetGDIPlus() override { return on; }
        void Create(const int& b) override { on = b; }
        BOOL on;
    };
    QImage drawn[2];
    for (bool gdiplus : {false, true}) {
        QZSetVisualProxy(new SwitchedProxy(gdiplus));
        gaugetest::Screen sc;
        auto* d = new CZTImageButton(b);
        sc.model.InsertShape(d);
        sc.Paint();
        EXPECT_EQ(YJDraw()->GetGDIPlus(), gdiplus ? TRUE : FALSE) << "the proxy's path is given back";
        drawn[gdiplus] = sc.image;
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    QZSetVisualProxy(new CQZPVisualProxy);
}
