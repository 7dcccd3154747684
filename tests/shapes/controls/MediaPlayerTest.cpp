// The media player shape on a running screen, playing a clip made by gst-launch-1.0 through a
// real GStreamer pipeline (video to the offscreen platform, sound to whatever output there is, or
// none). The checks wait for the device's mode and position, never for a length of time.
#include "ControlsTestSupport.h"
#include "MediaClip.h"
#include "korvane/QZDrawHelper.h"
#include "platform/gdiplus/CDC.h"
#include "platform/media/MciVideo.h"
#include "shapes/controls/HMIMediaPlayerShape.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ctltest;

namespace {

// Runs the event loop while it waits, so the player's events are still handled. It returns as soon
// as the condition holds, and false after 15 seconds.
bool Until(const std::function<bool()>& f) { return QTest::qWaitFor(f, 15000); }

// The members' order matters: the media folder is built before the screen and destroyed after it,
// so the clip outlives the shape that plays it. The struct never deletes the shape itself.
struct MediaScreen {
    MediaScreen()
    {
        // The result is stored for the test to assert, because a fatal gtest assertion cannot be
        // used in a constructor. The clip and the file name must both be there before InsertShape,
        // since a running screen starts the shape at once.
        made = mediatest::MakeClip(media.dir.filePath("clip.ogg"));
        shape = new CHMIMediaPlayerShape;
        shape->Create(QZPRect(20, 20, 220, 180), "");
        shape->m_strMediaFile = "clip.ogg";
        s.model.InsertShape(shape);
    }
    // The destructor's body runs before the members are destroyed, so the model has left running
    // mode by the time the screen and then the folder go.
    ~MediaScreen() { s.model.SetDesignMode(TRUE); }
    CHMIMediaWnd* Wnd() const { return shape->GetMediaWnd(); }
    MediaFolder media;
    bool made = false;
    Screen s{400, 300};
    CHMIMediaPlayerShape* shape = nullptr;
};

}  // namespace

TEST(MediaPlayerShape, PlaysAtOnceInsideItsFrame)
{
    MediaScreen m;
    ASSERT_TRUE(m.made) << "gst-launch-1.0 could not make the clip";
    CHMIMediaWnd* w = m.Wnd();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsWindowEnabled()) << "input passes to the canvas";
    EXPECT_EQ(m.shape->GetPauseState(), CHMIMediaPlayerShape::kPlaying);
    // The mode alone does not show that the clip is moving; a position above zero does.
    ASSERT_TRUE(Until([&] { return w->GetMode() == MCI_MODE_PLAY && w->GetPosition() > 0; }))
        << "a running screen plays a shape with a file at once";
    EXPECT_NEAR(w->GetLength(), mediatest::kClipMs, 100);
    EXPECT_EQ(w->GetVolume(), 1000) << "the file's device has its own volume";
    EXPECT_EQ(w->GetFileName(), CHMIWndControlShape::ResolveMediaName("clip.ogg"));

    // 10 pixels inside the drawing rectangle, moved and sized with it
    EXPECT_EQ(w->GetWidget()->geometry(), QRect(30, 30, 180, 140));
    m.shape->PositionShape(QZPRect(100, 60, 300, 260));
    EXPECT_EQ(w->GetWidget()->geometry(), QRect(110, 70, 180, 180));
    EXPECT_EQ(w->GetVideo()->geometry(), QRect(0, 0, 180, 180)) << "the video fills the window";
    // The canvas's fill around the window, the clip's blue inside it
    ASSERT_TRUE(Until([&] { return !w->GetVideo()->GetFrame().isNull(); }));
    QImage img(400, 300, QImage::Format_ARGB32);
    {
        CDC dc(&img);
        m.s.canvas.Draw(&dc);
        // Releases the image before a second painter is opened on it.
        dc.Detach();
    }
    QPainter painter(&img);
    // DrawChildren leaves out the parent's own background, which would otherwise cover what the
    // canvas has just drawn.
    m.s.parent.GetWidget()->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    m.s.Save(img, "media_player.png");
    // This is the middle of the moved shape. The limits are loose because video coding does not
    // keep colours exactly.
    const QColor inside = img.pixelColor(200, 160);
    EXPECT_TRUE(inside.blue() > 200 && inside.red() < 40) << inside.name().toStdString();
}

TEST(MediaPlayerShape, ValuesActOnChangesOnly)
{
    MediaScreen m;
    ASSERT_TRUE(m.made);
    CHMIMediaWnd* w = m.Wnd();
    ASSERT_TRUE(Until([&] { return w->GetMode() == MCI_MODE_PLAY && w->GetPosition() > 0; }));
    // Each step: the value, the play state after it, the mode the device reaches
    const struct {
        // 0 stops, 2 pauses, and the other values here, 1, 3 and 5, play. The repeated rows check
        // that an equal value changes nothing, and 5 after 1 that a new playing value does not
        // restart the clip. The rows run in order on one shape, so each starts from the state the
        // row before it left.
        double value;
        int state;
        int mode;
    } steps[] = {
        {1, CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY},
        {1, CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY},
        {5, CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY},
        {2, CHMIMediaPlayerShape::kPaused, MCI_MODE_PAUSE},
        {2, CHMIMediaPlayerShape::kPaused, MCI_MODE_PAUSE},
        {1, CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY},
        {0, CHMIMediaPlayerShape::kStopped, MCI_MODE_STOP},
        {0, CHMIMediaPlayerShape::kStopped, MCI_MODE_STOP},
        {2, CHMIMediaPlayerShape::kPaused, MCI_MODE_PAUSE},
        {3, CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY},
    };
    for (const auto& step : steps) {
        // Taken before the value is set, so that a restart from the beginning would show as a
        // smaller position afterwards.
        const int last = w->GetPosition();
        m.shape->SetCurrentValue(step.value);
        // The shape's own state changes within the call and is checked at once. The device follows
        // later, so its mode is waited for.
        EXPECT_EQ(m.shape->GetPauseState(), step.state) << step.value;
        ASSERT_TRUE(Until([&] { return w->GetMode() == step.mode; })) << step.value << " mode " << w->GetMode();
        if (step.mode == MCI_MODE_PLAY && step.value != 3)
            EXPECT_GE(w->GetPosition(), last) << step.value << ": playing on, never from the start";
        if (step.value == 0)
            EXPECT_EQ(w->GetPosition(), 0) << "stopped at the start";
        EXPECT_EQ(m.shape->GetCurrentValue(), step.value);
    }

    // The script host's pause toggles
    m.shape->PauseMedia();
    EXPECT_EQ(m.shape->GetPauseState(), CHMIMediaPlayerShape::kPaused);
    ASSERT_TRUE(Until([&] { return w->GetMode() == MCI_MODE_PAUSE; }));
    m.shape->PauseMedia();
    EXPECT_EQ(m.shape->GetPauseState(), CHMIMediaPlayerShape::kPlaying);
    ASSERT_TRUE(Until([&] { return w->GetMode() == MCI_MODE_PLAY; }));
    m.shape->StopMedia();
    ASSERT_TRUE(Until([&] { return w->GetMode() == MCI_MODE_STOP; }));
    EXPECT_EQ(w->GetPosition(), 0);

    // A file named by a script is opened with the next value that plays
    QFile::copy(m.media.dir.filePath("clip.ogg"), m.media.dir.filePath("other.ogg"));
    m.shape->m_strMediaFile = "other.ogg";
    // Assigning the name alone opens nothing. The last value was 3, so 0 is a real change: it
    // stops the clip and still keeps the old file. Only the 1 after it makes the window take the
    // new name.
    m.shape->SetCurrentValue(0);
    EXPECT_EQ(w->GetFileName(), CHMIWndControlShape::ResolveMediaName("clip.ogg")) << "a stop opens nothing";
    m.shape->SetCurrentValue(1);
    EXPECT_EQ(w->GetFileName(), CHMIWndControlShape::ResolveMediaName("other.ogg"));
    ASSERT_TRUE(Until([&] { return w->GetMode() == MCI_MODE_PLAY; }));
}

TEST(MediaPlayerShape, FilesThatDoNotLoadLeaveItStopped)
{
    MediaScreen m;
    ASSERT_TRUE(m.made);
    // A copy of the working clip, so it can only be refused for its name and not for its content.
    QFile::copy(m.media.dir.filePath("clip.ogg"), m.media.dir.filePath("noext"));
    CHMIMediaWnd* w = m.Wnd();
    // Remembered before the failed loads, to show that none of them replaces the video window.
    MciVideoWindow* device = w->GetVideo();
    // A path out of the folder, an absolute path, a name without extension and a file that does
    // not exist. The clip is playing when the loop begins, so the first name also shows that a
    // failed load stops it.
    for (const char* bad : {"../clip.ogg", "/tmp/clip.ogg", "noext", "missing.ogg"}) {
        m.shape->m_strMediaFile = bad;
        m.shape->LoadMediaFile();
        EXPECT_EQ(m.shape->GetPauseState(), CHMIMediaPlayerShape::kStopped) << bad;
        EXPECT_EQ(w->GetVideo(), device) << bad << ": the window keeps its device";
    }

    // Without a file: an empty, disabled window in the frame, which plays nothing
    auto* empty = m.s.Add<CHMIMediaPlayerShape>(QZPRect(240, 20, 380, 120));
    ASSERT_NE(empty->GetMediaWnd(), nullptr);
    EXPECT_FALSE(empty->GetMediaWnd()->IsWindowEnabled());
    // Contrast with the 1000 of a window that has opened a file: without one there is no device
    // volume to read.
    EXPECT_EQ(empty->GetMediaWnd()->GetVolume(), 0);
    // 1 is a value that plays, yet with no file the device stays not ready.
    empty->SetCurrentValue(1);
    EXPECT_EQ(empty->GetMediaWnd()->GetMode(), MCI_MODE_NOT_READY);
}

TEST(MediaPlayerShape, CopiesAndScreenFilesKeepTheFile)
{
    MediaScreen m;
    ASSERT_TRUE(m.made);
    // The copy is never put into a model, so the test owns it and must free it.
    std::unique_ptr<CHMIMediaPlayerShape> copy(static_cast<CHMIMediaPlayerShape*>(m.shape->Copy()));
    EXPECT_EQ(copy->m_strMediaFile, CString("clip.ogg"));
    // The original is playing at this point, so the play state is not carried over with the file
    // name.
    EXPECT_EQ(copy->GetPauseState(), CHMIMediaPlayerShape::kPaused) << "a copy has not played yet";
    EXPECT_EQ(copy->GetMediaWnd(), nullptr);

    CQZDataModel back;
    // Set before loading, so that the loaded shape is not started as it would be on a running
    // screen.
    back.SetDesignMode(TRUE);
    const auto bytes = kvtest::SaveModel(m.s.model);
    kvtest::LoadModel(back, bytes);
    auto* loaded = dynamic_cast<CHMIMediaPlayerShape*>(back.GetShapeAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_strMediaFile, CString("clip.ogg"));
    EXPECT_EQ(loaded->GetType(), CHMIMediaPlayerShape::kTypeId);
    // Saving the loaded model must give the same bytes again. This also catches a stored field
    // that was lost or altered without a check of its own.
    EXPECT_EQ(kvtest::SaveModel(back), bytes);

    CString svg;
    m.shape->SVG_GenFill(svg, "", "");
    CString rect;
    CQZDrawHelper::SVG_Rect(rect, m.shape->GetDrawRect(), m.shape->GetLineColor(), m.shape->GetBkColor(), 1, 0);
    // Find gives -1 when the text is absent. The rectangle may stand anywhere in the output, so
    // other elements around it do not matter.
    EXPECT_GE(svg.Find(rect), 0) << svg.GetString();
}
