// The GIF block scanner, the GIF window's frames, timing and disposal on a manual clock, still
// pictures, and the GIF shape on a running screen with files of its media folder.
#include "ControlsTestSupport.h"
#include "GifBytes.h"
#include "korvane/QZGlobal.h"
#include "platform/base/Clock.h"
#include "platform/sys/Threads.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIGifWnd.h"
#include "shapes/controls/gif/HMIGifScanner.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace ctltest;
using giftest::Frame;
using giftest::Gif;

namespace {
// Top half red for 100 ms; a green square over the middle for 200 ms, then undone (disposal 3);
// the bottom-left quarter blue for 50 ms, then cleared to the background (disposal 2).
std::vector<uint8_t> ThreeFrames()
{
    return Gif(8, 8,
               {Frame{0, 0, 8, 4, giftest::kRed, 10, 0}, Frame{2, 2, 4, 4, giftest::kGreen, 20, 3},
                Frame{0, 4, 4, 4, giftest::kBlue, 5, 2}},
               true);
}

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Waits (in real time, for the animation thread) until it has drawn n frames.
bool WaitForFrames(const CHMIGifWnd& w, long long n)
{
    QElapsedTimer t;
    t.start();
    while (w.GetFramesDrawn() < n && t.elapsed() < 10000)
        QThread::msleep(1);
    return w.GetFramesDrawn() == n;
}

// A GIF shape showing the media folder's "anim.gif" on the running screen
CHMIGifShape* InsertGifShape(Screen& s)
{
    auto* shape = new CHMIGifShape;
    shape->Create(QZPRect(20, 20, 120, 120), "");
    shape->m_strGifFile = "anim.gif";
    s.model.InsertShape(shape);
    return shape;
}

class ClockedTest : public ::testing::Test {
protected:
    ManualClock clock;
    ScopedClock scoped{clock};
    void Advance(int ms)
    {
        clock.Advance(std::chrono::milliseconds(ms));
        WakeWaiters();
    }
};

}  // namespace

TEST(HMIGifScanner, FramesDelaysAndDisposal)
{
    const std::vector<uint8_t> three = ThreeFrames();
    const std::vector<uint8_t> bare = Gif(6, 6, {Frame{0, 0, 6, 6, giftest::kRed, 0, 0, false},
                                                 Frame{1, 1, 2, 2, giftest::kGreen, 0, 0, false}});
    std::vector<uint8_t> cut(three.begin(), three.end() - 12);
    std::vector<uint8_t> other = three;
    other[4] = '0';  // "GIF80a"
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        bool gif;
        int frames;
    } cases[] = {
        {"three frames", three, true, 3},
        {"one frame", Gif(4, 4, {Frame{0, 0, 4, 4}}), true, 1},
        {"no control extensions", bare, true, 2},
        {"cut inside the last frame", cut, true, 2},
        {"another version", other, false, 0},
        {"too short", std::vector<uint8_t>(three.begin(), three.begin() + 12), false, 0},
        {"no frames", Gif(4, 4, {}), true, 0},
    };
    for (const auto& c : cases) {
        CHMIGifScanner scan(c.data.data(), c.data.size());
        EXPECT_EQ(scan.IsGif(), c.gif) << c.name;
        EXPECT_EQ(scan.CountFrames(), c.frames) << c.name;
        EXPECT_LE(scan.GetOffset(), c.data.size()) << c.name;
    }

    CHMIGifScanner scan(three.data(), three.size());
    EXPECT_EQ(scan.GetColorTableSize(), 12u);
    const struct {
        unsigned delay, disposal;
        int left, top, width, height;
    } expected[] = {{10, 0, 0, 0, 8, 4}, {20, 3, 2, 2, 4, 4}, {5, 2, 0, 4, 4, 4}};
    HMIGifFrameBlock f;
    for (const auto& e : expected) {
        ASSERT_TRUE(scan.ExtractFrame(f));
        EXPECT_TRUE(f.hasControl);
        EXPECT_EQ(f.delay, e.delay);
        EXPECT_EQ(f.disposal, e.disposal);
        EXPECT_EQ(QRect(f.left, f.top, f.width, f.height), QRect(e.left, e.top, e.width, e.height));
        // Each frame is a GIF of its own: header, screen, table, its blocks, trailer.
        CHMIGifScanner again(f.data.data(), f.data.size());
        EXPECT_EQ(again.CountFrames(), 1);
        EXPECT_EQ(f.data.back(), 0x3B);
    }
    EXPECT_FALSE(scan.ExtractFrame(f));

    CHMIGifScanner noControl(bare.data(), bare.size());
    ASSERT_TRUE(noControl.ExtractFrame(f));
    EXPECT_FALSE(f.hasControl);
    EXPECT_EQ(f.delay, 0u) << "no extension: delay 0, shown for 100 ms";

    // A block whose length runs past the data is never skipped.
    std::vector<uint8_t> lying = Gif(4, 4, {Frame{0, 0, 4, 4}});
    lying[lying.size() - 13] = 0xFF;  // the frame's one sub-block of 10 bytes claims 255
    CHMIGifScanner liar(lying.data(), lying.size());
    EXPECT_EQ(liar.CountFrames(), 0);
}

TEST_F(ClockedTest, AnimationFrameByFrame)
{
    Screen s;
    CHMIGifWnd w;
    ASSERT_TRUE(w.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 100), &s.parent, 5));
    const std::vector<uint8_t> data = ThreeFrames();
    EXPECT_TRUE(w.Load(data.data(), data.size()));
    EXPECT_TRUE(w.IsAnimated());
    EXPECT_EQ(w.GetFrameCount(), 3);
    EXPECT_EQ(w.GetPictureSize(), CSize(8, 8));
    EXPECT_EQ(w.GetWidget()->size(), QSize(8, 8)) << "the window takes the picture's size";
    w.SetBackColor(RGB(255, 255, 255));
    // Before it plays it shows its first frame over the background, not an empty square
    EXPECT_EQ(At(w.GetPicture(), 1, 1), 0xFF0000u);
    EXPECT_EQ(At(w.GetPicture(), 1, 6), 0xFFFFFFu);
    ASSERT_TRUE(w.Draw());
    ASSERT_TRUE(WaitForFrames(w, 1));
    EXPECT_TRUE(w.Draw()) << "a second Draw leaves the running thread alone";
    QImage img = w.GetPicture();
    EXPECT_EQ(At(img, 1, 1), 0xFF0000u);
    EXPECT_EQ(At(img, 1, 6), 0xFFFFFFu);

    Advance(99);
    QThread::msleep(20);
    EXPECT_EQ(w.GetFramesDrawn(), 1) << "frame 0 shows for 100 ms";
    Advance(1);
    ASSERT_TRUE(WaitForFrames(w, 2));
    img = w.GetPicture();
    EXPECT_EQ(At(img, 3, 3), 0x00FF00u);
    EXPECT_EQ(At(img, 3, 5), 0x00FF00u);

    Advance(200);  // disposal 3: the square is undone before frame 2
    ASSERT_TRUE(WaitForFrames(w, 3));
    img = w.GetPicture();
    EXPECT_EQ(At(img, 3, 3), 0xFF0000u);
    EXPECT_EQ(At(img, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(At(img, 1, 6), 0x0000FFu);

    Advance(100);  // a delay of 5 hundredths is 50 ms; disposal 2 restores the background
    ASSERT_TRUE(WaitForFrames(w, 4));
    img = w.GetPicture();
    EXPECT_EQ(At(img, 1, 6), 0xFFFFFFu);
    EXPECT_EQ(At(img, 1, 1), 0xFF0000u);
    EXPECT_EQ(w.GetCurrentFrame(), 0);

    // A stop during a long frame returns at once; the next Draw goes on from that frame.
    Advance(100);
    ASSERT_TRUE(WaitForFrames(w, 5));
    EXPECT_EQ(w.GetCurrentFrame(), 1);
    w.StopAnimation();
    EXPECT_FALSE(w.IsRunning());
    ASSERT_TRUE(w.Draw());
    ASSERT_TRUE(WaitForFrames(w, 6));
    EXPECT_EQ(w.GetCurrentFrame(), 1);
    EXPECT_EQ(At(w.GetPicture(), 3, 3), 0x00FF00u);
    w.SetCurrentFrame(7);
    EXPECT_EQ(w.GetCurrentFrame(), 1) << "an index outside the list is refused";
    w.DestroyWindow();
    EXPECT_FALSE(w.IsRunning());
}

TEST_F(ClockedTest, NoControlExtensionShowsFor100ms)
{
    CHMIGifWnd w;
    const std::vector<uint8_t> data =
        Gif(4, 4, {Frame{0, 0, 4, 4, giftest::kRed, 0, 0, false}, Frame{0, 0, 4, 4, giftest::kBlue, 0, 0, false}});
    ASSERT_TRUE(w.Load(data.data(), data.size()));
    ASSERT_TRUE(w.Draw());
    ASSERT_TRUE(WaitForFrames(w, 1));
    Advance(100);
    ASSERT_TRUE(WaitForFrames(w, 2));
    EXPECT_EQ(At(w.GetPicture(), 2, 2), 0x0000FFu);
    w.StopAnimation();
}

TEST_F(ClockedTest, StopRightAfterPlayEndsTheAnimation)
{
    // A screen that shows its GIF boxes still stops them right after they start: the stop must
    // find each animation playing however late its thread first runs, and end it
    MediaFolder media;
    media.Write("anim.gif", ThreeFrames());
    Screen s;
    for (int i = 0; i < 20; ++i) {
        CHMIGifShape* shape = InsertGifShape(s);
        CHMIGifWnd* w = shape->GetGifWnd();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsRunning()) << i;
        shape->StopGif();
        EXPECT_FALSE(w->IsRunning()) << i;
        const long long drawn = w->GetFramesDrawn();
        EXPECT_LE(drawn, 1) << i;
        Advance(1000);
        QThread::msleep(2);
        EXPECT_EQ(w->GetFramesDrawn(), drawn) << i << ": the stopped animation went on";
    }
}

TEST(HMIGifWnd, StillPictures)
{
    QImage picture(12, 6, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        bool loads;
        CSize size;
    } cases[] = {
        {"PNG", Encoded(picture, "PNG"), true, CSize(12, 6)},
        {"JPEG", Encoded(picture, "JPEG"), true, CSize(12, 6)},
        {"one-frame GIF", Gif(5, 3, {Frame{0, 0, 5, 3, giftest::kBlue}}), true, CSize(5, 3)},
        {"not a picture", std::vector<uint8_t>{1, 2, 3, 4}, false, CSize(0, 0)},
        {"GIF without frames", Gif(5, 3, {}), false, CSize(0, 0)},
        {"huge GIF screen", Gif(9000, 2, {Frame{0, 0, 1, 1}, Frame{0, 0, 1, 1}}), false, CSize(0, 0)},
    };
    for (const auto& c : cases) {
        CHMIGifWnd w;
        w.SetBackColor(RGB(1, 2, 3));
        EXPECT_EQ(w.GetBackColor(), COLORREF(0xFFFFFF)) << "nothing before a load";
        EXPECT_EQ(bool(w.Load(c.data.data(), c.data.size())), c.loads) << c.name;
        EXPECT_EQ(w.GetPictureSize(), c.size) << c.name;
        EXPECT_EQ(w.GetFrameCount(), 0) << c.name;
        if (!c.loads)
            continue;
        EXPECT_TRUE(w.Draw()) << c.name;
        EXPECT_FALSE(w.IsRunning()) << c.name;
        const QImage img = w.GetPicture();
        EXPECT_NE(At(img, 1, 1), At(QImage(1, 1, QImage::Format_RGB32), 0, 0)) << c.name;
    }
}

TEST_F(ClockedTest, ShapeOnARunningScreen)
{
    MediaFolder media;
    media.Write("anim.gif", ThreeFrames());
    media.Write("noext", ThreeFrames());
    Screen s;
    CHMIGifShape* shape = InsertGifShape(s);
    CHMIGifWnd* w = shape->GetGifWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsWindowEnabled()) << "input passes to the canvas";
    EXPECT_EQ(shape->GetFrameCount(), 3);
    EXPECT_EQ(shape->GetDrawRect(), QZPRect(20, 20, 38, 38)) << "picture + 10, top-left kept";
    ASSERT_TRUE(WaitForFrames(*w, 1)) << "a running screen plays at once";
    Advance(100);
    ASSERT_TRUE(WaitForFrames(*w, 2));

    // Values with the same meaning leave the animation alone; 0 stops it on its first frame,
    // non-zero plays again.
    for (double v : {1.0, 1.0, 5.0})
        shape->SetCurrentValue(v);
    EXPECT_TRUE(w->IsRunning());
    EXPECT_EQ(w->GetCurrentFrame(), 1) << "not restarted";
    EXPECT_EQ(w->GetFramesDrawn(), 2);
    shape->SetCurrentValue(0);
    EXPECT_FALSE(w->IsRunning());
    EXPECT_EQ(At(w->GetPicture(), 1, 1), 0xFF0000u) << "the first frame, not a white square";
    shape->SetCurrentValue(0);
    shape->SetCurrentValue(2);
    ASSERT_TRUE(WaitForFrames(*w, 1));
    EXPECT_EQ(w->GetCurrentFrame(), 0) << "a fresh load starts at frame 0";

    // Names outside the media folder, or without an extension, load nothing: the window keeps
    // what it showed.
    const CString kept = shape->m_strGifFile;
    for (const char* bad : {"../anim.gif", "noext", "missing.gif"}) {
        shape->m_strGifFile = bad;
        shape->ReloadGifFile();
        EXPECT_EQ(w->GetFrameCount(), 3) << bad;
    }
    shape->m_strGifFile = kept;

    // Copies and saved screens keep the file name.
    std::unique_ptr<CHMIGifShape> copy(static_cast<CHMIGifShape*>(shape->Copy()));
    EXPECT_EQ(copy->m_strGifFile, CString("anim.gif"));
    CQZDataModel back;
    back.SetDesignMode(TRUE);
    kvtest::LoadModel(back, kvtest::SaveModel(s.model));
    auto* loaded = dynamic_cast<CHMIGifShape*>(back.GetShapeAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_strGifFile, CString("anim.gif"));

    shape->SetMinValue(0);
    shape->SetMaxValue(2);
    shape->SetFrameValue(7.9);
    EXPECT_EQ(shape->GetFrameValue(), 2.0);
    s.model.SetDesignMode(TRUE);
    s.Save(s.Grab(), "gif_shape.png");
}

TEST(HMIWndControlShape, MediaNamesStayInsideTheMediaFolder)
{
    MediaFolder media;
    media.Write("anim.gif", ThreeFrames());
    QDir(media.dir.path()).mkdir("sub");
    media.Write("sub/still.png", Encoded(QImage(2, 2, QImage::Format_RGB32), "PNG"));
    QTemporaryDir outside;
    QFile(outside.filePath("secret.gif")).open(QIODevice::WriteOnly);
    QFile::link(outside.filePath("secret.gif"), media.dir.filePath("link.gif"));
    const CString folder = gfxData.m_strMediaPath;
    const struct {
        const char* name;
        const char* path;  // below the media folder, or null when refused
    } cases[] = {
        {"anim.gif", "/anim.gif"},
        {" ANIM.GIF ", "/anim.gif"},
        {"sub\\still.png", "/sub/still.png"},
        {"../anim.gif", nullptr},
        {"sub/../anim.gif", nullptr},
        {"./anim.gif", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\anim.gif", nullptr},
        {"C:\\MediaFiles\\anim.gif", nullptr},
        {"link.gif", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const CString got = CHMIWndControlShape::ResolveMediaName(c.name);
        EXPECT_EQ(got, c.path ? folder + c.path : CString()) << c.name;
    }
}
