/*
 * Keeps one RIFF wave whole in memory, plays it through wave output and carries the end of each
 * buffer back to the interface thread. A loader fills m_data. Play then stops the running sound,
 * asks the notify window for leave, copies the samples and writes them to the device. When the
 * buffer ends, the device's callback only posts a message to the sink window, which looks the
 * player up in a registry shared by all players before it calls OnWaveDone. That method either
 * writes the same buffer again or closes the output and informs the notify window.
 */
#include "shapes/controls/VADAdaySound.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/CodePage.h"
#include "platform/media/RiffWave.h"
#include "platform/sys/Sound.h"
#include "platform/win/Res.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <mutex>
#include <set>

IMPLEMENT_DYNAMIC(CVADAdaySoundWnd, CWnd)
IMPLEMENT_SERIAL(CVADAdaySound, CObject, 1)

namespace {
std::mutex g_registryMutex;
// The set is a local static, built on the first call, so it exists whenever a player registers,
// even one constructed during static initialisation.
std::set<const CVADAdaySound*>& Registry()
{
    static std::set<const CVADAdaySound*> players;
    return players;
}
}  // namespace

// ---- the sink window ------------------------------------------------------------------------

CVADAdaySoundWnd& CVADAdaySoundWnd::Instance()
{
    static CVADAdaySoundWnd sink;
    return sink;
}

CVADAdaySoundWnd::~CVADAdaySoundWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// Each player's constructor comes through here, but only a call that finds no window creates one.
// The popup has no WS_VISIBLE style and an empty rectangle, so it never shows and serves for
// messages alone.
HWND CVADAdaySoundWnd::CreateTheSoundWindow()
{
    CVADAdaySoundWnd& sink = Instance();
    if (!sink.GetSafeHwnd() &&
        !sink.CreateEx(0, nullptr, kTitle, WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)) {
        qDebug("%s", "CVADAdaySoundWnd::CreateTheSoundWindow: Unable to create CVADAdaySoundWnd notify window\n");
        qDebug("%s", "CVADAdaySoundWnd::CreateTheSoundWindow: Throwing resource exception\n");
        throw CResourceException();
    }
    return sink.GetSafeHwnd();
}

HWND CVADAdaySoundWnd::GetTheSoundWindow()
{
    HWND h = Instance().GetSafeHwnd();
    if (!h)
        qDebug("%s", "CVADAdaySoundWnd::GetTheSoundWindow: CVADAdaySoundWnd notify window has not been created yet, "
                     "returning NULL\n");
    return h;
}

void CVADAdaySoundWnd::Register(CVADAdaySound* p)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    Registry().insert(p);
}

void CVADAdaySoundWnd::Unregister(CVADAdaySound* p)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    Registry().erase(p);
}

// Compares addresses and never reads through the pointer, so it can be asked about a player that
// has already been destroyed.
bool CVADAdaySoundWnd::IsRegistered(const CVADAdaySound* p)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    return Registry().count(p) != 0;
}

LRESULT CVADAdaySoundWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VADSOUND_CALLBACK)
        return OnInternalSoundCallback(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CVADAdaySoundWnd::OnInternalSoundCallback(WPARAM, LPARAM lParam)
{
    // The cast touches nothing in the object. The registry must be asked before any member is
    // used, because the message may have waited in the queue while its player was deleted.
    auto* player = reinterpret_cast<CVADAdaySound*>(lParam);
    if (IsRegistered(player))
        player->OnWaveDone();
    else
        qDebug("CVADAdaySoundWnd::OnInternalSoundCallback: Ignoring callback of non-existing CVADAdaySound object : "
               "address 0x%llX\n",
               static_cast<unsigned long long>(lParam));
    return 0;
}

// ---- the player -----------------------------------------------------------------------------

CVADAdaySound::CVADAdaySound()
{
    CVADAdaySoundWnd::Register(this);
    // The window has to exist before a sound can play, since the output callback posts to whatever
    // handle the sink has at that moment.
    CVADAdaySoundWnd::CreateTheSoundWindow();
}

CVADAdaySound::~CVADAdaySound()
{
    // Stop returns at once when nothing is playing, so CloseOutput is called separately to release
    // whatever output is left. After Unregister, end messages still queued for this address are
    // ignored by the sink.
    Stop();
    CloseOutput();
    FreeData();
    CVADAdaySoundWnd::Unregister(this);
}

BOOL CVADAdaySound::LoadFromFile(const CString& strPath)
{
    m_nResourceID = 0;
    m_strFileName = strPath;
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    const BOOL ok = LoadFromOpenFile(&file);
    file.Close();
    // LoadFromOpenFile has recorded the source as an open file, so the record is rewritten here,
    // whether or not the sound was valid. The absolute path keeps a stored record independent of
    // the current directory.
    m_source.nKind = kFile;
    m_source.hModule = 0;
    m_source.nResourceID = 0;
    m_source.strPath = FromQString(QFileInfo(ToQString(strPath)).absoluteFilePath());
    return ok;
}

BOOL CVADAdaySound::LoadFromOpenFile(CFile* pFile)
{
    if (!pFile)
        return FALSE;
    // Loading begins at the file's current position, not at its start: a 1000-byte file positioned
    // at 200 gives 800 bytes. A file already at its end is refused.
    const ULONGLONG length = pFile->GetLength(), at = pFile->GetPosition();
    if (at >= length)
        return FALSE;
    // A sound is held whole; one larger than wave output can address is refused
    if (length - at > 0x7FFFFFFF)
        return FALSE;
    // The old sound is dropped only after the size checks, so a refused file leaves it loaded and
    // playing.
    Stop();
    FreeData();
    m_data.assign(size_t(length - at), 0);
    // Read may deliver less than was asked for; shrinking to the count it returns keeps zero
    // padding away from the chunk search.
    m_data.resize(pFile->Read(m_data.data(), UINT(m_data.size())));
    m_source = SoundSourceRecord();
    m_source.nKind = kOpenFile;
    m_source.strPath = pFile->GetFilePath();
    return IsValid();
}

// The second parameter is ignored. A missing or unreadable resource returns before any member
// changes, so the previous sound stays in place.
BOOL CVADAdaySound::LoadFromResource(UINT nID, void*)
{
    if (!res::Exists(res::Kind::Wave, nID))
        return FALSE;
    QFile f(res::Path(res::Kind::Wave, nID));
    if (!f.open(QIODevice::ReadOnly))
        return FALSE;
    const QByteArray bytes = f.readAll();
    m_nResourceID = nID;
    m_strFileName.Empty();
    Stop();
    FreeData();
    m_data.assign(bytes.begin(), bytes.end());
    m_source = SoundSourceRecord();
    m_source.nKind = kResource;
    m_source.nResourceID = nID;
    return IsValid();
}

// Any output may be null, and a chunk nobody asks for is not required of the data. The outputs are
// cleared first, so a failed search leaves null and 0 behind.
BOOL CVADAdaySound::FindChunks(const uint8_t** ppFormat, const uint8_t** ppData, DWORD* pnDataSize) const
{
    if (ppFormat)
        *ppFormat = nullptr;
    if (ppData)
        *ppData = nullptr;
    if (pnDataSize)
        *pnDataSize = 0;
    RiffWaveChunks chunks;
    if (!FindWaveChunks(m_data.data(), m_data.size(), chunks, ppFormat != nullptr, ppData || pnDataSize))
        return FALSE;
    if (ppFormat)
        *ppFormat = chunks.pFormat;
    if (ppData)
        *ppData = chunks.pData;
    if (pnDataSize)
        *pnDataSize = DWORD(chunks.nDataSize);
    return TRUE;
}

// Also FALSE when the machine has no wave output device. The loaders return this result, so they
// can report failure there although m_data holds the bytes.
BOOL CVADAdaySound::IsValid() const
{
    if (waveOutGetNumDevs() == 0 || m_data.empty())
        return FALSE;
    const uint8_t *format = nullptr, *data = nullptr;
    DWORD size = 0;
    return FindChunks(&format, &data, &size) && data && size;
}

BOOL CVADAdaySound::Play(BOOL bLoop, BOOL bWaveOutput)
{
    if (m_data.empty())
        return FALSE;
    Stop();
    if (!bWaveOutput)
        return PlaySound(reinterpret_cast<LPCSTR>(m_data.data()), nullptr,
                         SND_MEMORY | SND_SYNC | SND_NODEFAULT | (bLoop ? SND_LOOP : 0));
    if (!StartOutput())
        return FALSE;
    m_bPlaying = true;
    // The end of the buffer is posted, not sent, so with Play on the interface thread OnWaveDone
    // cannot run before this flag is set.
    m_bLoop = bLoop;
    return TRUE;
}

// Once m_bPlaying is false the callback posts nothing more, and an end message already in the
// queue is discarded by OnWaveDone.
void CVADAdaySound::Stop()
{
    if (!m_bPlaying)
        return;
    // Cleared first: the end of the buffer that the reset brings is not a sound that ended
    m_bPlaying = false;
    if (m_bOutputOpen)
        CloseOutput();
    PlaySound(nullptr, nullptr, SND_PURGE);
}

void CVADAdaySound::CloseOutput()
{
    if (m_hWaveOut) {
        waveOutPause(m_hWaveOut);
        // The order matters: the reset makes the device give the buffer back, only then can the
        // header be unprepared, and a device with buffers pending cannot be closed. m_samples is
        // cleared last because the device reads from it until then.
        waveOutReset(m_hWaveOut);
        waveOutUnprepareHeader(m_hWaveOut, &m_header, sizeof m_header);
        m_mmLast = waveOutClose(m_hWaveOut);
        m_hWaveOut = nullptr;
    }
    m_header = WAVEHDR();
    m_samples.clear();
    m_bOutputOpen = FALSE;
}

void CVADAdaySound::FreeData() { m_data.clear(); }

BOOL CVADAdaySound::StartOutput()
{
    if (!m_hNotify || !CWnd::FromHandle(m_hNotify))
        return FALSE;
    // SendMessage waits for the answer, so the notify window decides before the device is touched.
    // Without a live notify window nothing starts.
    if (::SendMessage(m_hNotify, WM_VADSOUND_STARTING, 0, LPARAM(this)) != 0)
        return FALSE;
    CloseOutput();
    return OpenAndWrite();
}

BOOL CVADAdaySound::OpenAndWrite()
{
    m_format = WAVEFORMATEX();
    m_format.cbSize = 18;
    const uint8_t *format = nullptr, *data = nullptr;
    DWORD size = 0;
    if (!FindChunks(&format, &data, &size) || !data || !size)
        return FALSE;
    // FindChunks does not pass on the size of the format chunk, so the same bytes are searched
    // once more for it.
    RiffWaveChunks chunks;
    FindWaveChunks(m_data.data(), m_data.size(), chunks, true, false);
    m_format = ReadWaveFormat(chunks.pFormat, chunks.nFormatSize);
    m_mmLast = waveOutOpen(&m_hWaveOut, WAVE_MAPPER, &m_format, DWORD_PTR(&CVADAdaySound::WaveOutDoneProc),
                           DWORD_PTR(this), CALLBACK_FUNCTION);
    if (m_mmLast != MMSYSERR_NOERROR) {
        m_hWaveOut = nullptr;
        return FALSE;
    }
    // The device plays from this copy, which must stay unchanged while the header is queued. One
    // zero byte is added but not played: 4 bytes of data allocate 5, and dwBufferLength is 4.
    m_samples.assign(size_t(size) + 1, 0);
    std::memcpy(m_samples.data(), data, size);
    m_header = WAVEHDR();
    m_header.lpData = m_samples.data();
    m_header.dwBufferLength = size;
    // The callback finds its player through this field.
    m_header.dwUser = DWORD_PTR(this);
    m_mmLast = waveOutPrepareHeader(m_hWaveOut, &m_header, sizeof m_header);
    if (m_mmLast == MMSYSERR_NOERROR)
        m_mmLast = waveOutWrite(m_hWaveOut, &m_header, sizeof m_header);
    // Serves a failed prepare and a failed write alike. The results of the clean-up calls are not
    // stored, so m_mmLast still names the original error.
    if (m_mmLast != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(m_hWaveOut, &m_header, sizeof m_header);
        waveOutClose(m_hWaveOut);
        m_hWaveOut = nullptr;
        m_samples.clear();
        return FALSE;
    }
    m_bPlaying = true;
    m_bOutputOpen = TRUE;
    return TRUE;
}

// Runs on the output's thread, where wave output functions must not be called, so it does no more
// than post. Opening and closing the device also arrive here, without a header in dwParam1, hence
// the test of the message first.
void CVADAdaySound::WaveOutDoneProc(HWAVEOUT, UINT uMsg, DWORD_PTR, DWORD_PTR dwParam1, DWORD_PTR)
{
    if (uMsg != WOM_DONE)
        return;
    auto* player = reinterpret_cast<CVADAdaySound*>(reinterpret_cast<WAVEHDR*>(dwParam1)->dwUser);
    if (player && player->m_bPlaying)
        ::PostMessage(CVADAdaySoundWnd::Instance().GetSafeHwnd(), WM_VADSOUND_CALLBACK, 0, LPARAM(player));
}

void CVADAdaySound::OnWaveDone()
{
    // A stop or a new start came between the end of the buffer and this message
    if (!m_bPlaying || !m_hWaveOut)
        return;
    waveOutUnprepareHeader(m_hWaveOut, &m_header, sizeof m_header);
    waveOutReset(m_hWaveOut);
    if (m_bLoop) {
        if (m_hNotify && CWnd::FromHandle(m_hNotify))
            ::SendMessage(m_hNotify, WM_VADSOUND_LOOP, 0, LPARAM(this));
        // Tested again because the notify window may have called Stop while it handled the loop
        // message.
        if (m_bPlaying && m_hWaveOut) {
            m_mmLast = waveOutPrepareHeader(m_hWaveOut, &m_header, sizeof m_header);
            if (m_mmLast == MMSYSERR_NOERROR)
                m_mmLast = waveOutWrite(m_hWaveOut, &m_header, sizeof m_header);
            if (m_mmLast == MMSYSERR_NOERROR)
                return;
        }
    }
    // Ended, or a loop that could not start again
    if (m_hNotify && CWnd::FromHandle(m_hNotify)) {
        // The player is already idle when the message goes out, so the handler can start it again.
        // No member is used after the send.
        CloseOutput();
        m_bPlaying = false;
        ::SendMessage(m_hNotify, WM_VADSOUND_DONE, 0, LPARAM(this));
    }
}

BOOL CVADAdaySound::GetWaveFormat(WAVEFORMATEX* pFormat) const
{
    // Closing the output does not clear m_format, so a FALSE result can come with the format of an
    // earlier output.
    if (pFormat)
        *pFormat = m_format;
    return m_bOutputOpen;
}

DWORD CVADAdaySound::GetPosition() const
{
    if (!m_bOutputOpen || !m_bPlaying || !m_hWaveOut)
        return 0;
    MMTIME t;
    t.wType = TIME_MS;
    return waveOutGetPosition(m_hWaveOut, &t, sizeof t) == MMSYSERR_NOERROR ? t.u.ms : 0;
}

CString CVADAdaySound::GetErrorText(MMRESULT mm)
{
    char text[MAXERRORLENGTH] = {0};
    waveOutGetErrorText(mm, text, sizeof text);
    return CString(text);
}

void CVADAdaySound::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(m_source.nKind) << DWORD(m_source.hModule) << UINT(m_source.nResourceID) << m_source.strPath;
        return;
    }
    SoundSourceRecord src;
    int kind = kEmpty;
    DWORD module = 0;
    UINT id = 0;
    ar >> kind >> module >> id >> src.strPath;
    src.nKind = kind;
    src.hModule = module;
    src.nResourceID = id;
    // Set before reloading: when the file or resource can no longer be opened, the loaders return
    // without changing the record, and it can be stored again as it was. They are given the local
    // copy because loading resets m_source, path included.
    m_source = src;
    if (kind == kFile)
        LoadFromFile(src.strPath);
    else if (kind == kResource)
        LoadFromResource(id);
}
