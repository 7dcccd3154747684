// The hosts of the Flash movie, media player and animated GIF shapes driven by real JScript and
// VBScript on a real run-time view whose screen (from a file) made each shape's window, over a
// media folder the suite writes: an Ogg clip with video and sound and a WAV tone (both by
// GStreamer), a three-frame and a one-frame GIF, and a movie file. One table of scripts, each in
// both languages, must leave the players, the movie's recorded calls, the GIF's frames and the
// variables x, y and z in the same state. The GIF animates on a manual clock.
#include "korvane/QZGlobal.h"
#include "platform/base/Clock.h"
#include "platform/media/MciVideo.h"
#include "platform/sys/Threads.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIGifWnd.h"
#include "shapes/controls/HMIMediaPlayerShape.h"
#include "shapes/controls/HMISwfShape.h"

#include "../shapes/controls/GifBytes.h"
#include "HostScriptFixture.h"
#include "MediaClip.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using hosttest::Place;

using mediatest::WaveTone;

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Bytes(const std::vector<uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())); }

using screentest::Until;

void BuildScreen(CExtDataModel& m)
{
    Place<CHMISwfShape>(m, QZPRect(0, 0, 215, 95), "Movie", "swf")->m_strSwfFile = "intro.swf";
    Place<CHMIMediaPlayerShape>(m, QZPRect(220, 0, 300, 120), "Video", "video")->m_strMediaFile = "clip.ogg";
    Place<CHMIMediaPlayerShape>(m, QZPRect(0, 100, 100, 160), "Sound", "sound")->m_strMediaFile = "tone.wav";
    Place<CHMIGifShape>(m, QZPRect(110, 130, 160, 180), "Fan", "gif")->m_strGifFile = "anim.gif";
    Place<CHMIGifShape>(m, QZPRect(170, 130, 220, 180), "Still", "still")->m_strGifFile = "still.gif";
}

using hosttest::Key;

CHMIMediaPlayerShape* Media(CQuillmarkView* v, const char* key) { return Key<CHMIMediaPlayerShape>(v, key); }

// The player's state and its device's mode, once the device has got there
void ExpectPlayer(CQuillmarkView* v, const char* key, int state, int mode)
{
    CHMIMediaPlayerShape* m = Media(v, key);
    EXPECT_EQ(m->GetPauseState(), state) << key;
    MciVideoWindow* device = m->GetMediaWnd()->GetVideo();
    ASSERT_NE(device, nullptr) << key;
    EXPECT_TRUE(Until([&] { return device->GetMode() == mode; })) << key << ": mode " << device->GetMode() << ", not " << mode;
}

CHMIGifWnd* GifWnd(CQuillmarkView* v) { return Key<CHMIGifShape>(v, "gif")->GetGifWnd(); }

// Waits (in real time, for the animation thread) until it has drawn n frames
bool WaitForFrames(const CHMIGifWnd* w, long long n)
{
    return Until([&] { return w->GetFramesDrawn() >= n; });
}

QRgb Centre(const CHMIGifWnd* w)
{
    const QImage img = w->GetPicture();
    return img.isNull() ? 0 : img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF;
}

// The fixture's clock, on which the GIF's frames wait
ManualClock* gClock = nullptr;

using hosttest::Runner;
using Case = hosttest::RunnerCase;

const Case kCases[] = {
    // Every entry reaches the movie's member of its dispatch id; StopSwf only asks, since the
    // movie never plays; a new file name is stored and loads nothing yet
    {"FlashCallsByDispatchId",
     "swf.StopSwf(); swf.PlaySwf(); swf.SetSwfFile('other.swf'); swf.SetSwfVariable('speed', '4');\n"
     "x.Value = swf.GetSwfVariable('speed').length; swf.SetSwfScaleMode(2); swf.SetSwfLoop(true); swf.SwfRewind();\n"
     "swf.PutSwfScale('ShowAll'); y.Value = swf.GetSwfCurrentFrame() + 5; swf.SWFGotoFrame(12); swf.SWFBack();\n"
     "z.Value = swf.SWFIsPlaying() ? 1 : 2; swf.SWFForward();",
     "swf.StopSwf : swf.PlaySwf : swf.SetSwfFile \"other.swf\" : swf.SetSwfVariable \"speed\", \"4\"\n"
     "x.Value = Len(swf.GetSwfVariable(\"speed\")) : swf.SetSwfScaleMode 2 : swf.SetSwfLoop True : swf.SwfRewind\n"
     "swf.PutSwfScale \"ShowAll\" : y.Value = swf.GetSwfCurrentFrame() + 5 : swf.SWFGotoFrame 12 : swf.SWFBack\n"
     "z.Value = 2 : If swf.SWFIsPlaying() Then z.Value = 1\n"
     "swf.SWFForward",
     0, 5, 2,
     [](CQuillmarkView* v, const Runner&) {
         auto* s = Key<CHMISwfShape>(v, "swf");
         CHMIFlashWnd* w = s->GetFlashWnd();
         using F = CHMIFlashWnd;
         const std::vector<long> want = {F::kIsPlaying, F::kPlay,      F::kSetVariable, F::kGetVariable, F::kScaleMode,
                                         F::kLoop,      F::kRewind,    F::kScale,       F::kCurrentFrame, F::kGotoFrame,
                                         F::kBack,      F::kIsPlaying, F::kForward};
         const auto& ids = w->GetDispIds();
         ASSERT_GE(ids.size(), want.size());
         EXPECT_EQ(std::vector<long>(ids.end() - long(want.size()), ids.end()), want);
         const std::vector<CString> calls = {"Play", "SetVariable speed=4", "ScaleMode 2", "Loop 1", "Rewind",
                                             "Scale ShowAll", "GotoFrame 12", "Back", "Forward"};
         const auto& all = w->GetCalls();
         ASSERT_GE(all.size(), calls.size());
         EXPECT_EQ(std::vector<CString>(all.end() - long(calls.size()), all.end()), calls);
         EXPECT_EQ(s->m_strSwfFile, CString("other.swf"));
         EXPECT_EQ(s->GetScale(), CString("ExactFit")) << "the shape's own scale stays";
     }},
    // Stopped, a pause plays; then pause, play, pause
    {"VideoPausesPlaysAndStops",
     "video.StopMediaFile(); video.PauseMediaFile(); video.PauseMediaFile(); video.PauseMediaFile(); video.PauseMediaFile(); x.Value = 1;",
     "video.StopMediaFile : video.PauseMediaFile : video.PauseMediaFile : video.PauseMediaFile : video.PauseMediaFile : x.Value = 1",
     1, 0, 0,
     [](CQuillmarkView* v, const Runner& run) {
         ExpectPlayer(v, "video", CHMIMediaPlayerShape::kPaused, MCI_MODE_PAUSE);
         run("video.StopMediaFile(); video.PauseMediaFile();", "video.StopMediaFile : video.PauseMediaFile");
         ExpectPlayer(v, "video", CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY);
         run("video.StopMediaFile();", "video.StopMediaFile");
         ExpectPlayer(v, "video", CHMIMediaPlayerShape::kStopped, MCI_MODE_STOP);
         EXPECT_EQ(Media(v, "video")->GetMediaWnd()->GetPosition(), 0);
         // Played again, the clip's blue frames show in the shape
         run("video.PlayMediaFile();", "video.PlayMediaFile");
         ExpectPlayer(v, "video", CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY);
         MciVideoWindow* device = Media(v, "video")->GetMediaWnd()->GetVideo();
         ASSERT_TRUE(Until([&] { return !device->GetFrame().isNull(); }));
         const QImage frame = device->GetFrame().convertToFormat(QImage::Format_RGB32);
         const QRgb c = frame.pixel(frame.width() / 2, frame.height() / 2);
         EXPECT_TRUE(qBlue(c) > 150 && qRed(c) < 80 && qGreen(c) < 80) << std::hex << c;
     }},
    {"SoundStopsAndPlays",
     "sound.StopMediaFile(); y.Value = 3;", "sound.StopMediaFile : y.Value = 3", 0, 3, 0,
     [](CQuillmarkView* v, const Runner& run) {
         ExpectPlayer(v, "sound", CHMIMediaPlayerShape::kStopped, MCI_MODE_STOP);
         run("sound.PlayMediaFile();", "sound.PlayMediaFile");
         ExpectPlayer(v, "sound", CHMIMediaPlayerShape::kPlaying, MCI_MODE_PLAY);
     }},
    // Three frames, one frame (no animation: 0), a new name counting the old file's frames; a
    // stopped GIF set to its first frame and played shows that frame, then the next one
    {"GifFramesPlayAndStop",
     "gif.StopGif(); x.Value = gif.GIFGetFrameCount(); gif.GIFSetCurrentFrame(2); y.Value = still.GIFGetFrameCount();\n"
     "gif.SetGifFile('still.gif'); z.Value = gif.GIFGetFrameCount();",
     "gif.StopGif : x.Value = gif.GIFGetFrameCount() : gif.GIFSetCurrentFrame 2 : y.Value = still.GIFGetFrameCount()\n"
     "gif.SetGifFile \"still.gif\" : z.Value = gif.GIFGetFrameCount()",
     3, 0, 3,
     [](CQuillmarkView* v, const Runner& run) {
         CHMIGifWnd* w = GifWnd(v);
         EXPECT_FALSE(w->IsRunning());
         EXPECT_EQ(w->GetCurrentFrame(), 2);
         EXPECT_EQ(Key<CHMIGifShape>(v, "gif")->m_strGifFile, CString("still.gif"));
         const long long drawn = w->GetFramesDrawn();
         run("gif.SetGifFile('anim.gif'); gif.GIFSetCurrentFrame(0); gif.PlayGif();",
             "gif.SetGifFile \"anim.gif\" : gif.GIFSetCurrentFrame 0 : gif.PlayGif");
         EXPECT_TRUE(Until([&] { return w->IsRunning() != FALSE; }));
         ASSERT_TRUE(WaitForFrames(w, drawn + 1));
         EXPECT_EQ(Centre(w), 0xFF0000u) << "the first frame";
         gClock->Advance(std::chrono::milliseconds(100));
         WakeWaiters();
         ASSERT_TRUE(WaitForFrames(w, drawn + 2));
         EXPECT_EQ(Centre(w), 0x00FF00u) << "then the second";
         run("gif.StopGif();", "gif.StopGif");
         EXPECT_FALSE(w->IsRunning());
     }},
};

class MediaHostScripts : public hosttest::HostScripts<Case> {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        const QDir d(folder->path());
        made = mediatest::MakeClip(d.filePath("clip.ogg")) && Write(d.filePath("tone.wav"), WaveTone()) &&
               Write(d.filePath("intro.swf"), QByteArray("FWS\x09", 4)) &&
               Write(d.filePath("anim.gif"), Bytes(giftest::Gif(30, 30, {giftest::Frame{0, 0, 30, 30, giftest::kRed},
                                                                          giftest::Frame{0, 0, 30, 30, giftest::kGreen},
                                                                          giftest::Frame{0, 0, 30, 30, giftest::kBlue}}))) &&
               Write(d.filePath("still.gif"), Bytes(giftest::Gif(30, 30, {giftest::Frame{0, 0, 30, 30, giftest::kBlue}})));
    }
    static void TearDownTestSuite() { folder.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(made) << "the media files could not be written";
        gClock = &clock;
        HostScripts<Case>::SetUp();
        saved = gfxData.m_strMediaPath;
        gfxData.m_strMediaPath = CString(folder->path().toLocal8Bit().constData());
    }
    void TearDown() override
    {
        gfxData.m_strMediaPath = saved;
        HostScripts<Case>::TearDown();
    }
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline bool made = false;
    ManualClock clock;
    ScopedClock use{clock};
    CString saved;
};

} // namespace

TEST_P(MediaHostScripts, ScriptLeavesThePlayersInTheirState)
{
    CQuillmarkView* v = RunWithChecks(&BuildScreen, [](CQuillmarkView* w) {
        return Media(w, "video")->GetMediaWnd() && Media(w, "sound")->GetMediaWnd() &&
               Key<CHMISwfShape>(w, "swf")->GetFlashWnd() && GifWnd(w);
    });
    ASSERT_NE(v, nullptr);
    const Case& c = std::get<0>(GetParam());
    // The screen with its windows: the movie's frame says it cannot play
    QImage img = v->RenderPage();
    QPainter p(&img);
    v->GetWidget()->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QString(QM_TEST_OUTPUT_DIR "/host_media_") + c.name + (VB() ? "_vb" : "_js") + ".png");
    int dark = 0;
    for (int yy = 20; yy < 80; ++yy)
        for (int xx = 10; xx < 130; ++xx)
            dark += (img.pixel(xx, yy) & 0xFFFFFF) == 0;
    EXPECT_GT(dark, 30) << "the movie's frame shows its text";
}

INSTANTIATE_TEST_SUITE_P(Scripts, MediaHostScripts, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         hosttest::CaseName());
