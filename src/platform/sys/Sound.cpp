/*
 * Turns a PlaySound call into either a stop request or a file path handed to the sink in use. With
 * Qt Multimedia, the player's sink holds the file open and plays it in a local event loop, on the
 * caller's thread or, for SND_ASYNC, on a detached one. Stopping goes through a shared counter:
 * StopAll raises it, and a playing loop compares it with the value it saw at its start. The
 * recording sink plays nothing and keeps its calls in a list under a mutex.
 */
#include "platform/sys/Sound.h"

#include "platform/sys/Paths.h"
#include "platform/sys/ProjectFile.h"

#include <QtGlobal>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>
#include <cstdio>
#include <thread>

#ifdef QM_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

bool RecordingSoundSink::Play(const QString& path, DWORD flags)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_played.push_back({path, flags});
    }
    // SND_SYNC is 0 and cannot be tested for, so a missing SND_ASYNC means synchronous. The lock
    // is already released here, so other threads can record or read during the sleep.
    if (!(flags & SND_ASYNC) && m_nPlayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_nPlayMs));
    return m_bResult;
}

void RecordingSoundSink::StopAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nStops;
}

std::vector<RecordingSoundSink::Entry> RecordingSoundSink::Played() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_played;
}

int RecordingSoundSink::Stops() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nStops;
}

namespace {

class PlayerSoundSink : public SoundSink {
public:
    bool Play(const QString& path, DWORD flags) override
    {
        // The player reads the very file checked here (a regular file, opened without waiting),
        // held open until the sound ends
        auto held = std::make_shared<projectfile::Held>(path);
        if (!held->IsOpen())
            return false;
#ifdef QM_HAVE_MULTIMEDIA
        if (flags & SND_ASYNC) {
            // The lambda's copy of held keeps the file open until PlayNow returns. The caller gets
            // true before loading begins, so a later playback error does not reach it.
            std::thread([this, held, flags] { PlayNow(held->Path(), flags & ~SND_ASYNC); }).detach();
            return true;
        }
        return PlayNow(held->Path(), flags);
#else
        static std::once_flag note;
        std::call_once(note, [] { qInfo("sound: this build has no Qt Multimedia; sounds are not played"); });
        return false;
#endif
    }

    void StopAll() override { ++m_generation; }

private:
#ifdef QM_HAVE_MULTIMEDIA
    // Plays on the calling thread with an event loop of its own, until the sound ends, an
    // error comes, or a stop request arrives.
    bool PlayNow(const QString& path, DWORD flags)
    {
        if (!QCoreApplication::instance())
            return false;
        const int generation = m_generation;
        QEventLoop loop;
        QSoundEffect effect;
        bool ok = true;
        QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
            if (effect.status() == QSoundEffect::Error) {
                ok = false;
                loop.quit();
            } else if (effect.status() == QSoundEffect::Ready) {
                effect.play();
            }
        });
        QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
            // playingChanged fires at the start as well as at the end; only the end may leave the
            // loop.
            if (!effect.isPlaying() && effect.status() == QSoundEffect::Ready)
                loop.quit();
        });
        QTimer stopCheck;
        int waitedMs = 0;
        QObject::connect(&stopCheck, &QTimer::timeout, &loop, [&] {
            // Polling keeps the effect on its own thread: StopAll only changes the counter, and
            // the next 50 ms tick sees it. The start limit trips on tick 101, when waitedMs is
            // 5050.
            waitedMs += 50;
            if (m_generation != generation) {
                effect.stop();
                loop.quit();
            } else if (!effect.isPlaying() && waitedMs > 5000) {
                ok = false; // the sound never started (no audio output, a file it cannot read)
                loop.quit();
            }
        });
        stopCheck.start(50);
        effect.setLoopCount((flags & SND_LOOP) ? QSoundEffect::Infinite : 1);
        // Set only after the handlers are connected, so that no status change is missed.
        effect.setSource(QUrl::fromLocalFile(path));
        loop.exec();
        return ok;
    }
#endif
    std::atomic<int> m_generation{0};
};

PlayerSoundSink g_playerSink;
std::atomic<SoundSink*> g_sink{nullptr};

} // namespace

void SetSoundSink(SoundSink* sink) { g_sink = sink; }

SoundSink& GetSoundSink()
{
    // Read once, so the null test and the use see the same sink even if SetSoundSink runs in
    // between.
    SoundSink* s = g_sink.load();
    return s ? *s : g_playerSink;
}

BOOL PlaySound(LPCSTR pszSound, void* hmod, DWORD fdwSound)
{
    if (!pszSound || !*pszSound || (fdwSound & SND_PURGE)) {
        GetSoundSink().StopAll();
        return TRUE;
    }
    // SND_RESOURCE (0x40004) contains the SND_MEMORY bit (0x4), so either flag gives a nonzero
    // result.
    if (fdwSound & (SND_MEMORY | SND_RESOURCE) & ~SND_NODEFAULT)
        return FALSE; // sounds come from files only here
    // relative names are relative to the program folder
    const QString base = ProgramFolder();
    // filePath puts the program folder before a relative name and leaves an absolute one as it is.
    const QString path = QDir(base).filePath(ToNativePath(CString(pszSound), base));
    return GetSoundSink().Play(path, fdwSound) ? TRUE : FALSE;
}
