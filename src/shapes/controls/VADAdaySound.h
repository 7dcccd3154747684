#pragma once
// The wave sound player: one WAV sound, loaded from a file, an open file or a "WAVE" resource,
// played through wave output (platform/media) once or in a loop, its end reported to a window of
// the caller's choice. Nothing in the player makes one yet; it is kept for the projects' scripts
// and plug-ins to come.
//
// Messages sent to the notify window (wParam 0, lParam the player):
//   0x8098  the sound has ended and the output is closed
//   0x8099  a looped sound has reached its end and starts again
//   0x809A  output is about to start; a non-zero answer cancels the start
// The end of a buffer comes on the output's own thread; it is handed to the interface thread by
// the one hidden sink window (CVADAdaySoundWnd) as message 0x809B, and a player gone meanwhile is
// passed over.
//
// Stored (schema 1): the source kind (0 file, 1 open file, 2 resource, 3 nothing), the module
// handle, the resource id (each a 32-bit integer) and the full path (an archive string), whatever
// the kind. Loading reads all four for every kind, as they were written (kind 1 too, whose
// fields older readers left in the stream), then reloads a file (0) or a resource (2); an open
// file cannot be reopened, so kind 1 loads nothing.
#include "platform/archive/CObject.h"
#include "platform/media/WaveOut.h"
#include "platform/win/CWnd.h"

#include <atomic>
#include <stdexcept>
#include <vector>

class CFile;

constexpr UINT WM_VADSOUND_DONE = 0x8098;
constexpr UINT WM_VADSOUND_LOOP = 0x8099;
constexpr UINT WM_VADSOUND_STARTING = 0x809A;
constexpr UINT WM_VADSOUND_CALLBACK = 0x809B;

// What the sink window throws when it cannot be made.
class CResourceException : public std::runtime_error {
public:
    CResourceException() : std::runtime_error("resource exception") {}
};

class CVADAdaySound;

class CVADAdaySoundWnd : public CWnd {
    DECLARE_DYNAMIC(CVADAdaySoundWnd)
public:
    static constexpr const char* kTitle = "CVADAdaySoundWnd Notification Sink";
    // The one sink of the program (made on first use, on the interface thread).
    static CVADAdaySoundWnd& Instance();
    ~CVADAdaySoundWnd() override;

    // The sink window, made when it does not exist; throws CResourceException when it cannot be.
    static HWND CreateTheSoundWindow();
    // The sink window, or 0 (said in the log) before the first player made it.
    static HWND GetTheSoundWindow();

    static void Register(CVADAdaySound* p);
    static void Unregister(CVADAdaySound* p);
    static bool IsRegistered(const CVADAdaySound* p);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnInternalSoundCallback(WPARAM wParam, LPARAM lParam);
};

class CVADAdaySound : public CObject {
    DECLARE_SERIAL(CVADAdaySound)
public:
    enum SourceKind { kFile = 0, kOpenFile = 1, kResource = 2, kEmpty = 3 };
    struct SoundSourceRecord {
        int nKind = kEmpty;
        DWORD hModule = 0;
        UINT nResourceID = 0;
        CString strPath;
    };

    // On the interface thread, which owns the sink window.
    CVADAdaySound();
    ~CVADAdaySound() override;
    CVADAdaySound(const CVADAdaySound&) = delete;
    CVADAdaySound& operator=(const CVADAdaySound&) = delete;

    void SetNotifyWindow(CWnd* pWnd) { m_hNotify = pWnd ? pWnd->GetSafeHwnd() : nullptr; }
    BOOL LoadFromFile(const CString& strPath);
    BOOL LoadFromOpenFile(CFile* pFile);
    // A "WAVE" resource of the program's own (the module is the program here).
    BOOL LoadFromResource(UINT nID, void* hModule = nullptr);
    BOOL IsValid() const;
    // bLoop: again and again until Stop; bWaveOutput FALSE: the sound sink instead, synchronously
    // (which here plays sounds from files only, so it fails).
    BOOL Play(BOOL bLoop = FALSE, BOOL bWaveOutput = TRUE);
    void Stop();

    BOOL IsPlaying() const { return m_bPlaying; }
    BOOL IsOutputOpen() const { return m_bOutputOpen; }
    MMRESULT GetLastResult() const { return m_mmLast; }
    // The format of the open output; returns whether it is open.
    BOOL GetWaveFormat(WAVEFORMATEX* pFormat) const;
    // ms played, while the output is open and playing (else 0)
    DWORD GetPosition() const;
    static CString GetErrorText(MMRESULT mm);
    static UINT GetNumDevices() { return waveOutGetNumDevs(); }
    const SoundSourceRecord& GetSource() const { return m_source; }
    const CString& GetFileName() const { return m_strFileName; }

    void Serialize(CArchive& ar) override;

    // The walk of the RIFF chunks over the loaded data (platform/media's walker).
    BOOL FindChunks(const uint8_t** ppFormat, const uint8_t** ppData, DWORD* pnDataSize) const;
    // A buffer has been played (from the sink window, on the interface thread).
    void OnWaveDone();

private:
    BOOL StartOutput();
    BOOL OpenAndWrite();
    void CloseOutput();
    void FreeData();
    static void WaveOutDoneProc(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR dwParam2);

    HWND m_hNotify = nullptr;
    UINT m_nResourceID = 0;
    CString m_strFileName;
    std::vector<uint8_t> m_data;
    // Read by the output's thread
    std::atomic<bool> m_bPlaying{false};
    BOOL m_bOutputOpen = FALSE;
    BOOL m_bLoop = FALSE;
    MMRESULT m_mmLast = MMSYSERR_NOERROR;
    std::vector<char> m_samples;
    WAVEHDR m_header;
    HWAVEOUT m_hWaveOut = nullptr;
    WAVEFORMATEX m_format;
    SoundSourceRecord m_source;
};
