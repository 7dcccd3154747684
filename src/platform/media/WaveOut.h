#pragma once
// Windows' wave output (waveOutOpen and kin) for the sound players: PCM buffers written to an
// output device, the callback function told WOM_OPEN, WOM_DONE and WOM_CLOSE, pause, restart,
// reset and the played position.
//
// The outputs come from a replaceable device provider. The player's own plays on the system's
// default output through Qt Multimedia (QAudioSink) and counts the system's outputs; with none,
// opening fails with MMSYSERR_NODRIVER, as Windows does without a sound card. Tests and machines
// without sound install the NullWaveDevices provider: one device that plays to nowhere at the
// format's byte rate on a thread of its own, so lengths, positions and the end of a buffer come
// as they would from a sound card.
//
// As on Windows, WOM_DONE comes from the output's own thread (or the interface thread for
// QAudioSink), a reset ends every queued buffer with WOM_DONE, and closing with buffers queued
// fails with WAVERR_STILLPLAYING. After waveOutClose returns no callback of that output runs.
#include "platform/base/Types.h"
#include "platform/media/RiffWave.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

using DWORD_PTR = std::uintptr_t;  // as the window layer has it
using MMRESULT = UINT;
constexpr MMRESULT MMSYSERR_NOERROR = 0, MMSYSERR_ERROR = 1, MMSYSERR_BADDEVICEID = 2, MMSYSERR_ALLOCATED = 4,
                   MMSYSERR_INVALHANDLE = 5, MMSYSERR_NODRIVER = 6, MMSYSERR_NOMEM = 7, MMSYSERR_INVALFLAG = 10,
                   MMSYSERR_INVALPARAM = 11, WAVERR_BADFORMAT = 32, WAVERR_STILLPLAYING = 33, WAVERR_UNPREPARED = 34;
constexpr UINT WAVE_MAPPER = UINT(-1);
constexpr DWORD CALLBACK_NULL = 0, CALLBACK_FUNCTION = 0x30000;
constexpr UINT WOM_OPEN = 0x3BB, WOM_CLOSE = 0x3BC, WOM_DONE = 0x3BD;
constexpr DWORD WHDR_DONE = 0x1, WHDR_PREPARED = 0x2, WHDR_BEGINLOOP = 0x4, WHDR_ENDLOOP = 0x8, WHDR_INQUEUE = 0x10;
constexpr UINT TIME_MS = 0x1, TIME_SAMPLES = 0x2, TIME_BYTES = 0x4;
constexpr int MAXERRORLENGTH = 256;

struct WaveOutput;
using HWAVEOUT = WaveOutput*;

struct WAVEHDR {
    char* lpData = nullptr;
    DWORD dwBufferLength = 0;
    DWORD dwBytesRecorded = 0;
    DWORD_PTR dwUser = 0;
    DWORD dwFlags = 0;
    DWORD dwLoops = 0;
    WAVEHDR* lpNext = nullptr;
    DWORD_PTR reserved = 0;
};

struct MMTIME {
    UINT wType = TIME_MS;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
    } u = {0};
};

using WaveOutCallback = void (*)(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR dwParam2);

// One opened stream of a device, in the format it was opened with.
class WaveDevice {
public:
    virtual ~WaveDevice() = default;
    // Queues the bytes; done runs once when they have been played, or at once from Reset.
    virtual void Write(const uint8_t* data, size_t size, std::function<void()> done) = 0;
    virtual void Pause() = 0;
    virtual void Restart() = 0;
    // Drops what is queued, running each buffer's done; the played count starts again at 0.
    virtual void Reset() = 0;
    // Bytes played since the open or the last reset.
    virtual uint64_t PlayedBytes() const = 0;
};

class WaveDeviceProvider {
public:
    virtual ~WaveDeviceProvider() = default;
    virtual UINT DeviceCount() const = 0;
    // A stream in that format on the default device, or null with the reason.
    virtual std::unique_ptr<WaveDevice> Open(const WAVEFORMATEX& format, MMRESULT& result) = 0;
};

// One silent device; PCM only, as the players here write.
class NullWaveDevices : public WaveDeviceProvider {
public:
    UINT DeviceCount() const override { return 1; }
    std::unique_ptr<WaveDevice> Open(const WAVEFORMATEX& format, MMRESULT& result) override;
};

// The provider in use; nullptr restores the player's own. Not owned.
void SetWaveDeviceProvider(WaveDeviceProvider* provider);
WaveDeviceProvider& GetWaveDeviceProvider();

UINT waveOutGetNumDevs();
// uDeviceID: WAVE_MAPPER or 0 (the default device); fdwOpen: CALLBACK_NULL or CALLBACK_FUNCTION.
MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
MMRESULT waveOutPause(HWAVEOUT hwo);
MMRESULT waveOutRestart(HWAVEOUT hwo);
MMRESULT waveOutReset(HWAVEOUT hwo);
MMRESULT waveOutClose(HWAVEOUT hwo);
// TIME_MS (from the format's byte rate) or TIME_BYTES; any other kind is answered in bytes.
MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* pmmt, UINT cbmmt);
MMRESULT waveOutGetErrorText(MMRESULT mmrError, char* pszText, UINT cchText);
