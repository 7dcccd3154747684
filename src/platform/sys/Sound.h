#pragma once
// Sounds played by file name, as PlaySound plays them, through a replaceable sink: the player's
// own sink plays through Qt Multimedia when the build has it (else it plays nothing and says
// so once on standard error); tests install a RecordingSoundSink and look at what would have
// played.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QString>

#include <mutex>
#include <vector>

constexpr DWORD SND_SYNC = 0x0, SND_ASYNC = 0x1, SND_NODEFAULT = 0x2, SND_MEMORY = 0x4, SND_LOOP = 0x8,
                SND_NOSTOP = 0x10, SND_PURGE = 0x40, SND_NOWAIT = 0x2000, SND_ALIAS = 0x10000,
                SND_FILENAME = 0x20000, SND_RESOURCE = 0x40004;

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Plays the file to its end (SND_SYNC) or starts it (SND_ASYNC); false when it cannot
    virtual bool Play(const QString& path, DWORD flags) = 0;
    virtual void StopAll() = 0;
};

class RecordingSoundSink : public SoundSink {
public:
    struct Entry {
        QString path;
        DWORD flags;
    };
    bool Play(const QString& path, DWORD flags) override;
    void StopAll() override;
    std::vector<Entry> Played() const;
    int Stops() const;
    // What Play answers (true by default); and how long a synchronous play takes
    void SetResult(bool ok) { m_bResult = ok; }
    void SetPlayMs(int ms) { m_nPlayMs = ms; }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_played;
    int m_nStops = 0;
    bool m_bResult = true;
    int m_nPlayMs = 0;
};

// The sink in use; nullptr restores the player's own. Not owned.
void SetSoundSink(SoundSink* sink);
SoundSink& GetSoundSink();

// The file's path is a project path ("\" separators, any letter case); a null or empty name,
// or SND_PURGE, stops every sound.
BOOL PlaySound(LPCSTR pszSound, void* hmod, DWORD fdwSound);
