// Wave output on the silent device: buffers played at the format's byte rate on the device's own
// thread, with the callbacks, the position and the errors Windows gives.
#include "platform/media/WaveOut.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// 8000 Hz, mono, 16 bits: 16000 bytes a second
WAVEFORMATEX Pcm16()
{
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 8000;
    // 8000 samples of 2 bytes each; the positions expected below follow from this rate.
    f.nAvgBytesPerSec = 16000;
    f.nBlockAlign = 2;
    f.wBitsPerSample = 16;
    return f;
}

// What the callbacks leave for the test to look at. They come on the device's thread, so the mutex
// guards the vectors, while nDone is atomic and can be polled without it.
struct Calls {
    std::mutex mutex;
    std::vector<UINT> messages;
    std::vector<WAVEHDR*> done;
    std::atomic<int> nDone{0};
    DWORD_PTR instance = 0;
};

void CALLBACK_Proc(HWAVEOUT, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR)
{
    // The instance value is the Calls address given to waveOutOpen, so that object has to outlive
    // the open output.
    auto* c = reinterpret_cast<Calls*>(dwInstance);
    std::lock_guard<std::mutex> lock(c->mutex);
    c->messages.push_back(uMsg);
    if (uMsg == WOM_DONE) {
        c->done.push_back(reinterpret_cast<WAVEHDR*>(dwParam1));
        // Counted after the header is stored, so whoever sees the new count finds the header in
        // done.
        ++c->nDone;
    }
}

// Installs the silent provider for one scope. The destructor's body runs before the member is
// destroyed, so the provider is withdrawn while it still exists.
struct NullDevices {
    NullDevices() { SetWaveDeviceProvider(&devices); }
    ~NullDevices() { SetWaveDeviceProvider(nullptr); }
    NullWaveDevices devices;
};

// A machine without sound: no devices, and an open that fails with a code of its own, which
// waveOutOpen has to hand on.
class NoDevices : public WaveDeviceProvider {
public:
    UINT DeviceCount() const override { return 0; }
    std::unique_ptr<WaveDevice> Open(const WAVEFORMATEX&, MMRESULT& r) override
    {
        r = MMSYSERR_NODRIVER;
        return nullptr;
    }
};

// Returns as soon as f holds and gives up after ten seconds, so a lost callback fails the test
// instead of hanging it.
bool Until(const std::function<bool()>& f) { return QTest::qWaitFor(f, 10000); }

}  // namespace

TEST(WaveOut, PlaysABufferToItsEnd)
{
    NullDevices devices;
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    Calls calls;
    const WAVEFORMATEX f = Pcm16();
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, DWORD_PTR(&CALLBACK_Proc), DWORD_PTR(&calls), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    std::vector<char> samples(3201, 0);  // 0.2 s and half a sample frame, which is not played
    WAVEHDR hdr;
    hdr.lpData = samples.data();
    hdr.dwBufferLength = DWORD(samples.size());
    // A header must be prepared before it is written. The refused write queues nothing: just one
    // WOM_DONE is expected at the end.
    EXPECT_EQ(waveOutWrite(h, &hdr, sizeof hdr), WAVERR_UNPREPARED);
    ASSERT_EQ(waveOutPrepareHeader(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    // This check and the next need the buffer still in the queue, which its 0.2 s of sound allows
    // for.
    EXPECT_TRUE(hdr.dwFlags & WHDR_INQUEUE);
    EXPECT_EQ(waveOutUnprepareHeader(h, &hdr, sizeof hdr), WAVERR_STILLPLAYING);
    ASSERT_TRUE(Until([&] { return calls.nDone == 1; }));
    // Read as soon as the count rises, so the flags must be settled before the callback is called.
    EXPECT_TRUE(hdr.dwFlags & WHDR_DONE);
    EXPECT_FALSE(hdr.dwFlags & WHDR_INQUEUE);
    // One position in three units: 3200 bytes are 3200 / 2 = 1600 samples and 3200 / 16000 s = 200
    // ms.
    const struct {
        UINT type;
        DWORD value;
    } positions[] = {{TIME_MS, 200}, {TIME_BYTES, 3200}, {TIME_SAMPLES, 1600}};
    for (const auto& p : positions) {
        MMTIME t;
        t.wType = p.type;
        ASSERT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
        // The members of u share their storage, so ms also reads the byte and sample counts.
        EXPECT_EQ(t.u.ms, p.value) << p.type;
    }
    EXPECT_EQ(waveOutUnprepareHeader(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    const std::vector<UINT> expected{WOM_OPEN, WOM_DONE, WOM_CLOSE};
    // Compared right after the close, so WOM_CLOSE must have been delivered by the time
    // waveOutClose returns.
    EXPECT_EQ(calls.messages, expected);
    EXPECT_EQ(calls.done, std::vector<WAVEHDR*>{&hdr});
    EXPECT_EQ(waveOutClose(h), MMSYSERR_INVALHANDLE) << "a closed output is no handle";
}

TEST(WaveOut, ResetEndsQueuedBuffersAndCloseRefusesWhilePlaying)
{
    NullDevices devices;
    Calls calls;
    const WAVEFORMATEX f = Pcm16();
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, 0, &f, DWORD_PTR(&CALLBACK_Proc), DWORD_PTR(&calls), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    std::vector<char> samples(16000 * 60, 0);  // a minute: it does not end by itself here
    WAVEHDR hdr;
    hdr.lpData = samples.data();
    hdr.dwBufferLength = DWORD(samples.size());
    waveOutPrepareHeader(h, &hdr, sizeof hdr);
    ASSERT_EQ(waveOutWrite(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutPause(h), MMSYSERR_NOERROR);
    // A paused buffer is still queued, so the close is refused and the handle stays usable for the
    // calls below.
    EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutRestart(h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
    // Nothing waits here: the callback must have run before waveOutReset returns.
    EXPECT_EQ(calls.nDone, 1) << "a reset ends the queued buffer with WOM_DONE";
    MMTIME t;
    waveOutGetPosition(h, &t, sizeof t);
    EXPECT_EQ(t.u.ms, 0u) << "and starts the position again";
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

TEST(WaveOut, OpenErrors)
{
    // Starts as a non-null value so that the null check below shows the failed open cleared it.
    HWAVEOUT h = reinterpret_cast<HWAVEOUT>(1);
    {
        NoDevices none;
        SetWaveDeviceProvider(&none);
        const WAVEFORMATEX f = Pcm16();
        EXPECT_EQ(waveOutGetNumDevs(), 0u);
        EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
        EXPECT_EQ(h, nullptr);
        // Withdrawn before none goes out of scope, or the layer would keep a pointer to a dead
        // object.
        SetWaveDeviceProvider(nullptr);
    }
    NullDevices devices;
    WAVEFORMATEX adpcm = Pcm16(), bits12 = Pcm16(), noRate = Pcm16(), noAlign = Pcm16();
    adpcm.wFormatTag = 2;
    bits12.wBitsPerSample = 12;
    noRate.nAvgBytesPerSec = 0;
    noRate.nSamplesPerSec = 0;
    noAlign.nBlockAlign = 0;
    const WAVEFORMATEX pcm = Pcm16();
    // The silent provider has one device, number 0, so 1 is already out of range.
    const struct {
        const char* name;
        const WAVEFORMATEX* format;
        UINT device;
        DWORD flags;
        MMRESULT result;
    } cases[] = {
        {"ADPCM", &adpcm, WAVE_MAPPER, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"12 bits", &bits12, WAVE_MAPPER, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"no rate", &noRate, WAVE_MAPPER, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"no block align", &noAlign, WAVE_MAPPER, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"second device", &pcm, 1, CALLBACK_NULL, MMSYSERR_BADDEVICEID},
        {"window callback", &pcm, WAVE_MAPPER, 0x10000, MMSYSERR_INVALFLAG},
        {"no format", nullptr, WAVE_MAPPER, CALLBACK_NULL, MMSYSERR_INVALPARAM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(waveOutOpen(&h, c.device, c.format, 0, 0, c.flags), c.result) << c.name;
    char text[MAXERRORLENGTH];
    ASSERT_EQ(waveOutGetErrorText(WAVERR_BADFORMAT, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "The specified format is not supported or cannot be translated.");
    char small[8];
    waveOutGetErrorText(MMSYSERR_NODRIVER, small, sizeof small);
    // Eight bytes hold seven characters and the terminating zero, so a long text is cut and still
    // ends properly.
    EXPECT_STREQ(small, "There i");
}
