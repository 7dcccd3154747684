/*
 * Plays PCM buffers through the waveOut calls on a replaceable device. A provider opens the
 * device; waveOutOpen wraps it in a WaveOutput, whose address is the handle and is entered in a
 * locked set that the later calls check. A header must be prepared and then written; the device
 * queues its bytes without copying them and runs a completion that marks the header done and
 * notifies the callback. One device sends the bytes to the system's default output, the other only
 * lets the time pass that they would take. An output can be closed only when no buffer is queued.
 */
#include "platform/media/WaveOut.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// The stated rate wins; otherwise it is worked out, as 44100 samples of 4 bytes give 176400. Run
// and waveOutGetPosition divide by this, which is why waveOutOpen refuses a format where it is 0.
DWORD ByteRate(const WAVEFORMATEX& f)
{
    if (f.nAvgBytesPerSec)
        return f.nAvgBytesPerSec;
    return f.nSamplesPerSec * f.nBlockAlign;
}

// One written buffer. The bytes stay the caller's and must remain in place until done runs; played
// counts those already consumed.
struct Pending {
    const uint8_t* data;
    size_t size;
    size_t played = 0;
    std::function<void()> done;
};

// ---- the silent device ----------------------------------------------------------------------

class NullWaveDevice : public WaveDevice {
public:
    explicit NullWaveDevice(DWORD byteRate) : m_byteRate(byteRate) { m_thread = std::thread([this] { Run(); }); }
    // Run can see the flag only once it gets the mutex, so the lock is released before the join.
    // Buffers still queued are dropped without their done; waveOutClose does not come here while
    // any are queued.
    ~NullWaveDevice() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bExit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // A write during playback does not cut the current wait short: the conditions in Run look at
    // exit, pause and reset, not at the queue's length.
    void Write(const uint8_t* data, size_t size, std::function<void()> done) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(Pending{data, size, 0, std::move(done)});
        }
        m_wake.notify_all();
    }
    void Pause() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPaused = true;
        m_wake.notify_all();
    }
    void Restart() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPaused = false;
        m_wake.notify_all();
    }
    // The queue is swapped out under the lock, so a buffer is completed either here or by Run, not
    // by both. The completions run on the calling thread after the lock is released, because a
    // callback may write again and the mutex is not recursive.
    void Reset() override
    {
        std::deque<Pending> dropped;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            dropped.swap(m_queue);
            m_nPlayed = 0;
            ++m_nGeneration;
        }
        m_wake.notify_all();
        for (Pending& p : dropped)
            p.done();
    }
    // Run raises this count when a buffer ends or a pause interrupts it, not while a wait is still
    // going on.
    uint64_t PlayedBytes() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nPlayed;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Plays the front buffer in time: waits for its remaining bytes at the byte rate, waking for
    // a pause, a reset or the end, and counts what the time that passed has played.
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bExit || (!m_bPaused && !m_queue.empty()); });
            if (m_bExit)
                return;
            // Remembered so that a Reset during the wait shows, even if new buffers have been
            // queued by then.
            const int generation = m_nGeneration;
            // Adding to the back of a deque leaves this reference valid during the wait. After a
            // Reset it must not be touched, so the generation is compared before front is used
            // again.
            Pending& front = m_queue.front();
            const size_t left = front.size - front.played;
            const auto start = Clock::now();
            // The whole remainder is waited for at once: 176400 bytes at 176400 a second take
            // 1,000,000,000 ns.
            const auto until = start + std::chrono::nanoseconds(uint64_t(left) * 1000000000ULL / m_byteRate);
            m_wake.wait_until(lock, until, [&] { return m_bExit || m_bPaused || m_nGeneration != generation; });
            if (m_bExit)
                return;
            if (m_nGeneration != generation)
                continue;  // reset: the buffer is gone
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
            // This share matters after a pause. Paused 250 ms into one second at 176400 bytes a
            // second, 44100 bytes are counted, and the remaining 132300 take 750 ms after the
            // restart.
            size_t played = size_t(std::min<uint64_t>(left, uint64_t(ns) * m_byteRate / 1000000000ULL));
            if (!m_bPaused)
                played = left;  // woken by nothing but the deadline
            front.played += played;
            m_nPlayed += played;
            if (front.played >= front.size) {
                // The completion is moved out before its entry is popped, and run unlocked so that
                // the callback can write, pause or ask for the position. The lock is taken again
                // before the loop looks at the queue.
                std::function<void()> done = std::move(front.done);
                m_queue.pop_front();
                lock.unlock();
                done();
                lock.lock();
            }
        }
    }

    const DWORD m_byteRate;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_queue;
    uint64_t m_nPlayed = 0;
    int m_nGeneration = 0;
    bool m_bPaused = false;
    bool m_bExit = false;
    // Declared last, so the mutex, the condition and the flags are built before the constructor
    // starts the thread that uses them.
    std::thread m_thread;
};

// ---- the system's default output ------------------------------------------------------------

// What QAudioSink pulls: the queued buffers in order; a buffer is done once the sink has taken
// its last byte.
class QueueReader : public QIODevice {
public:
    // Goes on into the next buffer when one runs out. Asked for 4096 bytes with 1000 left in the
    // front, it takes those, completes that buffer and takes 3096 from the next. With nothing
    // queued it returns 0. Completion means the bytes were handed over, which can be before they
    // are heard.
    qint64 readData(char* out, qint64 maxSize) override
    {
        qint64 n = 0;
        while (n < maxSize && !m_queue.empty()) {
            Pending& p = m_queue.front();
            const size_t take = std::min<size_t>(size_t(maxSize - n), p.size - p.played);
            std::memcpy(out + n, p.data + p.played, take);
            p.played += take;
            n += qint64(take);
            if (p.played >= p.size) {
                // Taken off the queue before done runs, so that a write from the callback finds a
                // queue without the finished buffer.
                std::function<void()> done = std::move(p.done);
                m_queue.pop_front();
                done();
            }
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    // Adds the unread rest of the queued buffers to what QIODevice itself holds buffered.
    qint64 bytesAvailable() const override
    {
        qint64 n = QIODevice::bytesAvailable();
        for (const Pending& p : m_queue)
            n += qint64(p.size - p.played);
        return n;
    }
    bool isSequential() const override { return true; }
    std::deque<Pending> m_queue;
};

class SystemWaveDevice : public WaveDevice {
public:
    SystemWaveDevice(const QAudioDevice& device, const QAudioFormat& format) : m_sink(device, format)
    {
        m_reader.open(QIODevice::ReadOnly);
    }
    // Members are destroyed in reverse order, the reader before the sink, so the sink must stop
    // reading from it first.
    ~SystemWaveDevice() override { m_sink.stop(); }

    void Write(const uint8_t* data, size_t size, std::function<void()> done) override
    {
        // Queued before the start, so the sink finds bytes at its first read. Only a stopped sink
        // is started: one that is suspended stays so until Restart.
        m_reader.m_queue.push_back(Pending{data, size, 0, std::move(done)});
        if (m_sink.state() == QAudio::StoppedState)
            m_sink.start(&m_reader);
    }
    void Pause() override { m_sink.suspend(); }
    void Restart() override { m_sink.resume(); }
    void Reset() override
    {
        // Stopped first, so the sink no longer pulls from the queue being emptied. A write made
        // from a completion below goes into the new queue and starts the sink again.
        m_sink.stop();
        std::deque<Pending> dropped;
        dropped.swap(m_reader.m_queue);
        for (Pending& p : dropped)
            p.done();
    }
    uint64_t PlayedBytes() const override
    {
        // Restarts at 0 with every start after a reset's stop
        return uint64_t(m_sink.format().bytesForDuration(m_sink.processedUSecs()));
    }

private:
    QAudioSink m_sink;
    QueueReader m_reader;
};

class SystemWaveDevices : public WaveDeviceProvider {
public:
    UINT DeviceCount() const override
    {
        // Without an application object Qt is not asked for its outputs; the count of 0 makes
        // waveOutOpen answer that there is no driver.
        if (!QCoreApplication::instance())
            return 0;
        return UINT(QMediaDevices::audioOutputs().size());
    }
    std::unique_ptr<WaveDevice> Open(const WAVEFORMATEX& f, MMRESULT& result) override
    {
        const QAudioDevice device = QCoreApplication::instance() ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
        if (device.isNull()) {
            result = MMSYSERR_NODRIVER;
            return nullptr;
        }
        QAudioFormat format;
        format.setSampleRate(int(f.nSamplesPerSec));
        format.setChannelCount(f.nChannels);
        // The last case stands for 32 bits, since waveOutOpen lets only 8, 16 and 32 through. WAVE
        // samples of 8 bits are unsigned, the wider ones signed.
        format.setSampleFormat(f.wBitsPerSample == 8    ? QAudioFormat::UInt8
                               : f.wBitsPerSample == 16 ? QAudioFormat::Int16
                                                        : QAudioFormat::Int32);
        if (!device.isFormatSupported(format)) {
            result = WAVERR_BADFORMAT;
            return nullptr;
        }
        result = MMSYSERR_NOERROR;
        return std::make_unique<SystemWaveDevice>(device, format);
    }
};

SystemWaveDevices g_systemDevices;
// Null means that g_systemDevices is used.
std::atomic<WaveDeviceProvider*> g_provider{nullptr};

std::mutex g_handlesMutex;
std::set<WaveOutput*> g_handles;

// Looks the pointer up without following it, so a closed or foreign handle can be refused without
// reading its memory.
bool IsHandle(HWAVEOUT h)
{
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    return h && g_handles.count(h);
}

}  // namespace

// What a handle points to. Its mutex guards the queued count and the flags of the headers written
// to it, which the caller's thread and the device's completion both change.
struct WaveOutput {
    std::unique_ptr<WaveDevice> device;
    WAVEFORMATEX format;
    WaveOutCallback callback = nullptr;
    DWORD_PTR instance = 0;
    std::mutex mutex;
    int queued = 0;

    // Must be called without the mutex held: the callback may call waveOutWrite or
    // waveOutUnprepareHeader, which take it.
    void Notify(UINT msg, DWORD_PTR param)
    {
        if (callback)
            callback(this, msg, instance, param, 0);
    }
    // The flags and the count change before the notice goes out, so the callback already finds the
    // header free to be unprepared or written again.
    void Done(WAVEHDR* hdr)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            hdr->dwFlags = (hdr->dwFlags | WHDR_DONE) & ~WHDR_INQUEUE;
            --queued;
        }
        Notify(WOM_DONE, DWORD_PTR(hdr));
    }
};

std::unique_ptr<WaveDevice> NullWaveDevices::Open(const WAVEFORMATEX& format, MMRESULT& result)
{
    result = MMSYSERR_NOERROR;
    return std::make_unique<NullWaveDevice>(ByteRate(format));
}

// The pointer is kept, not owned, so the provider must live as long as it is set; null brings the
// system's devices back. Outputs already open keep the device they have.
void SetWaveDeviceProvider(WaveDeviceProvider* provider) { g_provider = provider; }

WaveDeviceProvider& GetWaveDeviceProvider()
{
    WaveDeviceProvider* p = g_provider.load();
    return p ? *p : g_systemDevices;
}

UINT waveOutGetNumDevs() { return GetWaveDeviceProvider().DeviceCount(); }

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen)
{
    if (!phwo || !pwfx)
        return MMSYSERR_INVALPARAM;
    *phwo = nullptr;
    if (fdwOpen != CALLBACK_NULL && fdwOpen != CALLBACK_FUNCTION)
        return MMSYSERR_INVALFLAG;
    WaveDeviceProvider& provider = GetWaveDeviceProvider();
    if (provider.DeviceCount() == 0)
        return MMSYSERR_NODRIVER;
    // The ID is only checked against the count: with two devices 0 and 1 pass, and WAVE_MAPPER
    // always does. Open is not told which was chosen.
    if (uDeviceID != WAVE_MAPPER && uDeviceID >= provider.DeviceCount())
        return MMSYSERR_BADDEVICEID;
    const WAVEFORMATEX& f = *pwfx;
    if (f.wFormatTag != WAVE_FORMAT_PCM || f.nChannels == 0 || f.nSamplesPerSec == 0 || f.nBlockAlign == 0 ||
        (f.wBitsPerSample != 8 && f.wBitsPerSample != 16 && f.wBitsPerSample != 32) || ByteRate(f) == 0)
        return WAVERR_BADFORMAT;
    MMRESULT result = MMSYSERR_ERROR;
    std::unique_ptr<WaveDevice> device = provider.Open(f, result);
    // A provider that returns no device yet reports no error still has to fail here, so that
    // success always comes with a handle.
    if (!device)
        return result == MMSYSERR_NOERROR ? MMSYSERR_ERROR : result;
    auto* out = new WaveOutput;
    out->device = std::move(device);
    out->format = f;
    out->callback = fdwOpen == CALLBACK_FUNCTION ? reinterpret_cast<WaveOutCallback>(dwCallback) : nullptr;
    out->instance = dwInstance;
    {
        std::lock_guard<std::mutex> lock(g_handlesMutex);
        g_handles.insert(out);
    }
    *phwo = out;
    // Sent after the handle is registered and stored for the caller, so the callback can already
    // use it.
    out->Notify(WOM_OPEN, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    // A null data pointer is accepted only for an empty buffer.
    if (!pwh || (!pwh->lpData && pwh->dwBufferLength))
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(hwo->mutex);
    pwh->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    if (!pwh)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(hwo->mutex);
    if (pwh->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    pwh->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    if (!pwh)
        return MMSYSERR_INVALPARAM;
    {
        std::lock_guard<std::mutex> lock(hwo->mutex);
        if (!(pwh->dwFlags & WHDR_PREPARED))
            return WAVERR_UNPREPARED;
        // A header can be queued only once at a time, as its flags have room for one state.
        if (pwh->dwFlags & WHDR_INQUEUE)
            return WAVERR_STILLPLAYING;
        // Marked and counted before the device gets the buffer, because the completion may run on
        // another thread before Write returns.
        pwh->dwFlags = (pwh->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
        ++hwo->queued;
    }
    // Whole sample frames only, as a device plays them
    const DWORD align = std::max<DWORD>(1, hwo->format.nBlockAlign);
    // With frames of 4 bytes, a buffer of 10 is played as 8. The completion keeps the header's
    // address, so header and data must stay in place until WOM_DONE.
    hwo->device->Write(reinterpret_cast<const uint8_t*>(pwh->lpData), pwh->dwBufferLength / align * align,
                       [hwo, pwh] { hwo->Done(pwh); });
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT hwo)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    hwo->device->Pause();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT hwo)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    hwo->device->Restart();
    return MMSYSERR_NOERROR;
}

// Every queued buffer is completed, with its WOM_DONE, before this returns, so waveOutClose can
// follow.
MMRESULT waveOutReset(HWAVEOUT hwo)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    hwo->device->Reset();
    hwo->device->Restart();  // a reset output plays again on its next write
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> lock(hwo->mutex);
        // The caller has to wait for the last buffer or call waveOutReset first.
        if (hwo->queued > 0)
            return WAVERR_STILLPLAYING;
    }
    {
        std::lock_guard<std::mutex> lock(g_handlesMutex);
        // Removed before the device is taken down, so new calls with the handle are refused from
        // here on, including those made in the WOM_CLOSE callback.
        g_handles.erase(hwo);
    }
    hwo->device.reset();  // its thread has ended: no callback follows
    hwo->Notify(WOM_CLOSE, 0);
    delete hwo;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* pmmt, UINT)
{
    if (!IsHandle(hwo))
        return MMSYSERR_INVALHANDLE;
    if (!pmmt)
        return MMSYSERR_INVALPARAM;
    const uint64_t bytes = hwo->device->PlayedBytes();
    if (pmmt->wType == TIME_MS) {
        // Multiplied in 64 bits before dividing, to keep the fraction of a second: 88200 bytes at
        // 176400 a second give 500 ms.
        pmmt->u.ms = DWORD(bytes * 1000 / ByteRate(hwo->format));
    } else if (pmmt->wType == TIME_SAMPLES) {
        pmmt->u.sample = DWORD(bytes / std::max<DWORD>(1, hwo->format.nBlockAlign));
    } else {
        // Any other requested unit is answered in bytes and the type changed to say so; the caller
        // must read wType back before choosing a member of u.
        pmmt->wType = TIME_BYTES;
        pmmt->u.cb = DWORD(bytes);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetErrorText(MMRESULT mmrError, char* pszText, UINT cchText)
{
    if (!pszText || cchText == 0)
        return MMSYSERR_INVALPARAM;
    // Kept for codes the switch does not know, which still count as success.
    const char* text = "An unknown error has occurred.";
    switch (mmrError) {
    case MMSYSERR_NOERROR: text = "The command was carried out."; break;
    case MMSYSERR_ERROR: text = "Undefined external error."; break;
    case MMSYSERR_BADDEVICEID: text = "A device ID has been used that is out of range for your system."; break;
    case MMSYSERR_ALLOCATED: text = "The specified device is already in use."; break;
    case MMSYSERR_INVALHANDLE: text = "The handle of the specified device is invalid."; break;
    case MMSYSERR_NODRIVER: text = "There is no driver installed on your system."; break;
    case MMSYSERR_NOMEM: text = "There is not enough memory available for this task."; break;
    case MMSYSERR_INVALFLAG: text = "An invalid flag was passed to a system function."; break;
    case MMSYSERR_INVALPARAM: text = "An invalid parameter was passed to a system function."; break;
    case WAVERR_BADFORMAT: text = "The specified format is not supported or cannot be translated."; break;
    case WAVERR_STILLPLAYING: text = "Cannot perform this operation while media data is still playing."; break;
    case WAVERR_UNPREPARED: text = "The wave header was not prepared."; break;
    default: break;
    }
    // Leaves room for the terminator: a buffer of 4 gets three characters and the zero.
    const size_t n = std::min<size_t>(std::strlen(text), cchText - 1);
    std::memcpy(pszText, text, n);
    pszText[n] = '\0';
    return MMSYSERR_NOERROR;
}
