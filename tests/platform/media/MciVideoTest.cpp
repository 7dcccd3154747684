// The MCI video window on a real GStreamer pipeline: a clip made by gst-launch-1.0, played to the
// offscreen platform's video sink and a sound output that may be nowhere. The checks wait for
// the device as a window's owner would (the mode, the position), never for a length of time.
#include "platform/media/MciVideo.h"

#include "MediaClip.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Clip {
    Clip()
    {
        path = dir.filePath("clip.ogg");
        made = mediatest::MakeClip(path);
    }
    QTemporaryDir dir;
    QString path;
    bool made = false;
};

const Clip& TheClip()
{
    static Clip clip;
    return clip;
}

// Waits for the device to answer as asked (up to 15 s on a busy machine)
template <class F>
bool Until(F f)
{
    return QTest::qWaitFor(f, 15000);
}

}  // namespace

TEST(MciVideoWindow, PlaysPausesSeeksAndStops)
{
    ASSERT_TRUE(TheClip().made) << "gst-launch-1.0 could not make the clip";
    QWidget parent;
    parent.resize(200, 160);
    MciVideoWindow w(&parent);
    w.setGeometry(10, 10, 180, 140);
    parent.show();
    ASSERT_TRUE(w.Open(TheClip().path));
    EXPECT_EQ(w.GetVolume(), 1000);
    ASSERT_TRUE(Until([&] { return w.GetMode() == MCI_MODE_STOP; })) << w.GetMode();
    EXPECT_NEAR(w.GetLength(), mediatest::kClipMs, 100);
    EXPECT_EQ(w.GetPosition(), 0);

    w.Play();
    ASSERT_TRUE(Until([&] { return w.GetMode() == MCI_MODE_PLAY && w.GetPosition() > 0; }));
    // The clip's flat blue, painted by the window itself, over black above and below it (4:3 in 180 x 140: 180 x 135)
    ASSERT_TRUE(Until([&] { return !w.GetFrame().isNull(); }));
    EXPECT_EQ(w.GetFrame().size(), QSize(160, 120));
    const QImage shown = w.grab().toImage();
    const QColor middle = shown.pixelColor(90, 70), side = shown.pixelColor(90, 1);
    EXPECT_TRUE(middle.blue() > 200 && middle.red() < 40 && middle.green() < 40) << middle.name().toStdString();
    EXPECT_EQ(side, QColor(Qt::black));
    w.Pause();
    ASSERT_TRUE(Until([&] { return w.GetMode() == MCI_MODE_PAUSE; }));
    w.Seek(1500);
    ASSERT_TRUE(Until([&] { return w.GetPosition() == 1500; })) << w.GetPosition();
    EXPECT_EQ(w.GetMode(), MCI_MODE_PAUSE) << "a seek keeps the device paused";
    w.Resume();
    ASSERT_TRUE(Until([&] { return w.GetMode() == MCI_MODE_PLAY && w.GetPosition() > 1500; }));
    w.Stop();
    ASSERT_TRUE(Until([&] { return w.GetMode() == MCI_MODE_STOP; }));
    w.Seek(0);
    EXPECT_EQ(w.GetPosition(), 0);

    // Seeks stay inside the media
    w.Seek(-20);
    EXPECT_EQ(w.GetPosition(), 0);
    w.Pause();
    w.Seek(mediatest::kClipMs * 10);
    ASSERT_TRUE(Until([&] { return w.GetPosition() >= w.GetLength() - 100; })) << w.GetPosition();
    EXPECT_LE(w.GetPosition(), w.GetLength());
}

TEST(MciVideoWindow, PlaysToTheEndAndStops)
{
    ASSERT_TRUE(TheClip().made);
    MciVideoWindow w(nullptr);
    ASSERT_TRUE(w.Open(TheClip().path));
    ASSERT_TRUE(Until([&] { return w.GetMode() == MCI_MODE_STOP; }));
    w.Pause();
    w.Seek(mediatest::kClipMs - 300);
    ASSERT_TRUE(Until([&] { return w.GetPosition() >= mediatest::kClipMs - 300; }));
    w.Play();
    ASSERT_TRUE(Until([&] { return w.GetMode() == MCI_MODE_STOP; })) << "the end of the media stops the device";
}

TEST(MciVideoWindow, VolumeIsThousandths)
{
    ASSERT_TRUE(TheClip().made);
    MciVideoWindow w(nullptr);
    ASSERT_TRUE(w.Open(TheClip().path));
    const struct {
        int set, kept;
    } cases[] = {{0, 0}, {500, 500}, {1000, 1000}, {1500, 1000}, {-3, 0}};
    for (const auto& c : cases) {
        w.SetVolume(c.set);
        EXPECT_EQ(w.GetVolume(), c.kept) << c.set;
    }
    w.SetVolume(250);
    ASSERT_TRUE(w.Open(TheClip().path));
    EXPECT_EQ(w.GetVolume(), 1000) << "a new device has its own volume";
}

TEST(MciVideoWindow, WithoutADeviceCommandsDoNothing)
{
    const QString missing = TheClip().dir.filePath("missing.ogg");
    for (const QString& path : {QString(), missing}) {
        MciVideoWindow w(nullptr);
        EXPECT_FALSE(w.Open(path)) << path.toStdString();
        EXPECT_FALSE(w.IsOpen());
        w.Play();
        w.Seek(1000);
        EXPECT_EQ(w.GetMode(), MCI_MODE_NOT_READY);
        EXPECT_EQ(w.GetPosition(), 0);
        EXPECT_EQ(w.GetLength(), 0);
    }
    // A file that is no media: opened, never ready
    const QString junk = TheClip().dir.filePath("junk.ogg");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    MciVideoWindow w(nullptr);
    EXPECT_TRUE(w.Open(junk));
    w.Play();
    QTest::qWait(0);
    EXPECT_NE(w.GetMode(), MCI_MODE_PLAY);
}
