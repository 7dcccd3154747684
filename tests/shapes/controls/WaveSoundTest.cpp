// The wave sound player on the silent wave device: a WAV the test writes, played once and in a
// loop, its end reported to a notify window that records the messages, and the stored source.
#include "ControlsTestSupport.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "shapes/controls/VADAdaySound.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace ctltest;

namespace {

// Appends the lowest `bytes` bytes of v, the low one first, as RIFF files store numbers: Le(b,
// 16000, 4) adds 80 3E 00 00 in hex.
void Le(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// 8000 Hz, mono, 16 bits, ms long
std::vector<uint8_t> Wav(int ms)
{
    // 8000 samples a second at 2 bytes each make 16 bytes per millisecond, so Wav(100) holds 1600
    // bytes of samples.
    const uint32_t data = uint32_t(16 * ms);
    std::vector<uint8_t> w{'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // with its header, 8 for the data header, then the samples. For 100 ms that is 1636.
    Le(w, 36 + data, 4);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Le(w, 16, 4);
    // From here on the format fields follow in their fixed order: PCM, one channel, samples per
    // second, bytes per second, bytes per sample frame, bits per sample. The rates must agree:
    // 8000 * 2 = 16000.
    Le(w, 1, 2);
    Le(w, 1, 2);
    Le(w, 8000, 4);
    Le(w, 16000, 4);
    Le(w, 2, 2);
    Le(w, 16, 2);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    Le(w, data, 4);
    // Zero is silence for signed 16-bit samples.
    w.resize(w.size() + data, 0);
    return w;
}

// Records what a player tells it; answers 0x809A with `refuse`
class NotifyWnd : public CWnd {
public:
    NotifyWnd() { CreateEx(0, nullptr, "notify", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Everything from WM_VADSOUND_DONE to WM_VADSOUND_STARTING is recorded in order of arrival
        // and does not reach CWnd. Other messages take the usual way, so the window still works as
        // one.
        if (message >= WM_VADSOUND_DONE && message <= WM_VADSOUND_STARTING) {
            messages.push_back(message);
            // lParam carries the player that sent the message. Stop is called from inside the
            // handler, while the player is still telling of its restart, which is the case the
            // loop test is after.
            if (message == WM_VADSOUND_LOOP && ++loops == stopAfterLoops)
                reinterpret_cast<CVADAdaySound*>(lParam)->Stop();
            return message == WM_VADSOUND_STARTING ? refuse : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const { return int(std::count(messages.begin(), messages.end(), message)); }
    std::vector<UINT> messages;
    // 0 lets the sound start; any other answer prevents it.
    LRESULT refuse = 0;
    int loops = 0;
    // `loops` counts up from 1 at the first restart and so never equals -1: by default the window
    // does not stop the sound.
    int stopAfterLoops = -1;
};

// The provider is a global pointer to the member below. The destructor clears it before the member
// is destroyed, and the tests declare this object first so that it outlives their players.
struct NullDevices {
    NullDevices() { SetWaveDeviceProvider(&devices); }
    ~NullDevices() { SetWaveDeviceProvider(nullptr); }
    NullWaveDevices devices;
};

// Keeps handling events while it waits, so that messages and timers get through; a plain sleep
// would hold them up. Gives false if f is still false after 10 seconds.
bool Until(const std::function<bool()>& f) { return QTest::qWaitFor(f, 10000); }

}  // namespace

TEST(WaveSound, PlaysOnceAndTellsTheEnd)
{
    NullDevices devices;
    MediaFolder folder;
    folder.Write("beep.wav", Wav(100));
    // Declared before the player, so the window still exists when the player is destroyed.
    NotifyWnd notify;
    CVADAdaySound sound;
    sound.SetNotifyWindow(&notify);
    ASSERT_TRUE(sound.LoadFromFile(folder.dir.filePath("beep.wav").toLocal8Bit().constData()));
    EXPECT_TRUE(sound.IsValid());
    EXPECT_EQ(sound.GetSource().nKind, CVADAdaySound::kFile);
    ASSERT_TRUE(sound.Play(FALSE, TRUE));
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(sound.IsOutputOpen());
    WAVEFORMATEX f;
    EXPECT_TRUE(sound.GetWaveFormat(&f));
    EXPECT_EQ(f.nSamplesPerSec, 8000u);
    ASSERT_TRUE(Until([&] { return notify.Count(WM_VADSOUND_DONE) == 1; }));
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_FALSE(sound.IsOutputOpen());
    EXPECT_EQ(sound.GetPosition(), 0u) << "nothing is playing";
    // The whole list is compared, so a restart message in a sound played once would fail here as
    // well.
    EXPECT_EQ(notify.messages, (std::vector<UINT>{WM_VADSOUND_STARTING, WM_VADSOUND_DONE}));
    EXPECT_EQ(sound.GetLastResult(), MMSYSERR_NOERROR);
}

TEST(WaveSound, LoopsUntilStopped)
{
    NullDevices devices;
    MediaFolder folder;
    folder.Write("beep.wav", Wav(30));
    // Kept in a variable because both blocks pass its constData(), which is valid only as long as
    // the array lives.
    const QByteArray path = folder.dir.filePath("beep.wav").toLocal8Bit();
    {
        // Stopped by the notify window on the third restart: that end is the sound's end
        NotifyWnd notify;
        notify.stopAfterLoops = 3;
        CVADAdaySound sound;
        sound.SetNotifyWindow(&notify);
        ASSERT_TRUE(sound.LoadFromFile(path.constData()));
        ASSERT_TRUE(sound.Play(TRUE, TRUE));
        ASSERT_TRUE(Until([&] { return notify.Count(WM_VADSOUND_DONE) == 1; }));
        EXPECT_EQ(notify.messages, (std::vector<UINT>{WM_VADSOUND_STARTING, WM_VADSOUND_LOOP, WM_VADSOUND_LOOP,
                                                      WM_VADSOUND_LOOP, WM_VADSOUND_DONE}));
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_FALSE(sound.IsOutputOpen());
    }
    {
        // Stopped from outside: nothing more is told
        NotifyWnd notify;
        CVADAdaySound sound;
        sound.SetNotifyWindow(&notify);
        ASSERT_TRUE(sound.LoadFromFile(path.constData()));
        ASSERT_TRUE(sound.Play(TRUE, TRUE));
        // At least 2, not exactly 2: another restart may come in before the condition is looked at
        // again.
        ASSERT_TRUE(Until([&] { return notify.Count(WM_VADSOUND_LOOP) >= 2; }));
        EXPECT_TRUE(sound.IsPlaying());
        sound.Stop();
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_FALSE(sound.IsOutputOpen());
        // Counted after Stop. Flush then delivers what is still queued, so an equal count shows
        // that no late message reaches the window.
        const size_t told = notify.messages.size();
        Flush();
        EXPECT_EQ(notify.messages.size(), told);
        EXPECT_EQ(notify.Count(WM_VADSOUND_DONE), 0);
    }
}

TEST(WaveSound, WhatKeepsItFromPlaying)
{
    NullDevices devices;
    MediaFolder folder;
    folder.Write("beep.wav", Wav(50));
    std::vector<uint8_t> avi = Wav(50);
    // Bytes 8 to 11 name the kind of RIFF file, after "RIFF" and the size. Replacing "WAVE" there
    // leaves a well-formed RIFF file that is not a sound.
    std::copy_n("AVI ", 4, avi.begin() + 8);
    folder.Write("movie.wav", avi);
    NotifyWnd notify;
    CVADAdaySound sound;
    sound.SetNotifyWindow(&notify);

    // Data that is no RIFF WAVE stays loaded but is not valid, and does not start
    EXPECT_FALSE(sound.LoadFromFile(folder.dir.filePath("movie.wav").toLocal8Bit().constData()));
    EXPECT_FALSE(sound.IsValid());
    EXPECT_FALSE(sound.Play(FALSE, TRUE));
    EXPECT_FALSE(sound.IsPlaying());

    // A notify window that answers 0x809A with non-zero prevents playback
    ASSERT_TRUE(sound.LoadFromFile(folder.dir.filePath("beep.wav").toLocal8Bit().constData()));
    notify.refuse = 1;
    EXPECT_FALSE(sound.Play(FALSE, TRUE));
    EXPECT_FALSE(sound.IsOutputOpen());
    // Set back so that the failures further down do not come from this refusal.
    notify.refuse = 0;

    // No notify window, no output device, a file that is not there, a resource that is not there
    CVADAdaySound alone;
    ASSERT_TRUE(alone.LoadFromFile(folder.dir.filePath("beep.wav").toLocal8Bit().constData()));
    EXPECT_FALSE(alone.Play(FALSE, TRUE));
    SetWaveDeviceProvider(nullptr);
    // A provider without any device. Open gives its reason through r and returns null.
    class NoDevices : public WaveDeviceProvider {
        UINT DeviceCount() const override { return 0; }
        std::unique_ptr<WaveDevice> Open(const WAVEFORMATEX&, MMRESULT& r) override
        {
            r = MMSYSERR_NODRIVER;
            return nullptr;
        }
    } none;
    SetWaveDeviceProvider(&none);
    // beep.wav is still loaded and was valid before, so only the missing device makes the
    // difference.
    EXPECT_FALSE(sound.IsValid());
    EXPECT_EQ(CVADAdaySound::GetNumDevices(), 0u);
    // `none` is destroyed at the end of the test, before the players declared above it, so the
    // global pointer must be moved off it first.
    SetWaveDeviceProvider(&devices.devices);
    EXPECT_FALSE(sound.LoadFromFile(folder.dir.filePath("missing.wav").toLocal8Bit().constData()));
    EXPECT_FALSE(sound.LoadFromResource(4711));
    EXPECT_EQ(CVADAdaySound::GetErrorText(WAVERR_STILLPLAYING),
              CString("Cannot perform this operation while media data is still playing."));
}

TEST(WaveSound, StoredSourceIsReadAsWritten)
{
    NullDevices devices;
    MediaFolder folder;
    folder.Write("beep.wav", Wav(20));
    const QByteArray path = folder.dir.filePath("beep.wav").toLocal8Bit();
    // Each source kind, stored and read back, followed by a marker that must come next
    for (int kind : {CVADAdaySound::kFile, CVADAdaySound::kOpenFile, CVADAdaySound::kResource, CVADAdaySound::kEmpty}) {
        CVADAdaySound stored;
        if (kind == CVADAdaySound::kFile) {
            ASSERT_TRUE(stored.LoadFromFile(path.constData()));
        } else if (kind == CVADAdaySound::kOpenFile) {
            // The file object is gone at the end of this branch, before the sound is stored. What
            // Serialize needs must have been taken over by then.
            CFile f;
            ASSERT_TRUE(f.Open(path.constData(), CFile::modeRead));
            ASSERT_TRUE(stored.LoadFromOpenFile(&f));
        } else if (kind == CVADAdaySound::kResource) {
            EXPECT_FALSE(stored.LoadFromResource(7));  // none here: the kind stays as it was
        }
        CMemFile mem;
        {
            // The archive buffers its data. It has to be closed before the memory file is rewound,
            // or the marker might not be in the file yet.
            CArchive ar(&mem, CArchive::store);
            stored.Serialize(ar);
            ar << int(0x5EED);
            ar.Close();
        }
        mem.SeekToBegin();
        CVADAdaySound loaded;
        int marker = 0;
        {
            CArchive ar(&mem, CArchive::load);
            loaded.Serialize(ar);
            ar >> marker;
        }
        // If loading read fewer or more bytes than were stored, the marker would be taken from the
        // wrong place.
        EXPECT_EQ(marker, 0x5EED) << "kind " << kind << ": every field written is read";
        // The resource could not be loaded, so that sound was stored as kEmpty and comes back as
        // kEmpty.
        const int expectedKind = kind == CVADAdaySound::kResource ? CVADAdaySound::kEmpty : kind;
        EXPECT_EQ(loaded.GetSource().nKind, expectedKind) << kind;
        EXPECT_EQ(loaded.GetSource().strPath, stored.GetSource().strPath) << kind;
        EXPECT_EQ(bool(loaded.IsValid()), kind == CVADAdaySound::kFile) << kind << ": only a file is loaded again";
    }
}

TEST(WaveSound, SinkPassesOverAPlayerThatIsGone)
{
    NullDevices devices;
    HWND sink = nullptr;
    {
        // The block ends the player's life while a message with its address still waits in the
        // queue. From then on the address may be compared but not followed.
        CVADAdaySound sound;
        sink = CVADAdaySoundWnd::GetTheSoundWindow();
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(CWnd::FromHandle(sink)->GetWidget()->windowTitle(), QString(CVADAdaySoundWnd::kTitle));
        // A player is registered from its construction on, before anything is loaded.
        EXPECT_TRUE(CVADAdaySoundWnd::IsRegistered(&sound));
        ::PostMessage(sink, WM_VADSOUND_CALLBACK, 0, LPARAM(&sound));
    }
    Flush();  // the message reaches the sink after the player has gone: nothing happens
    EXPECT_EQ(CVADAdaySoundWnd::GetTheSoundWindow(), sink) << "one sink for the program";
}
