#pragma once
// The media player shape (type id 634) and its window: a sound or video file of the media folder
// played inside the shape, 10 pixels in from its drawing rectangle on every side. A bound value
// and the script host's play, stop and pause drive it; a running screen plays a shape with a file
// as soon as its window is made. The window only shows: it stays disabled, so the operator's
// input reaches the canvas.
//
// Values act on changes of their meaning only: 0 stops (at position 0), 2 pauses, any other value
// plays (on from a pause, from the start after a stop). A value refreshed every polling step, or
// 5 after 1, changes nothing, so the media is never restarted by the poll; and 2 pauses instead
// of playing from the start.
//
// Stored after the library's record: the file name (an archive string), relative to the media
// folder.
#include "platform/win/CWnd.h"
#include "shapes/controls/HMIWndControlShape.h"

class MciVideoWindow;

// The MCI video window of one shape: a child window holding the video device of the file last
// opened (platform/media). Open makes a new device each time, as MCIWnd makes a new window.
class CHMIMediaWnd : public CWnd {
    DECLARE_DYNCREATE(CHMIMediaWnd)
public:
    CHMIMediaWnd() = default;
    explicit CHMIMediaWnd(HWND hParent) : m_hParent(hParent) {}
    ~CHMIMediaWnd() override;

    // The window over rect in the parent window (GetParentHwnd), with no device yet.
    BOOL Create(DWORD dwStyle, const RECT& rect, UINT nID);
    // A new device on the media path (none for an empty path), the volume read from it; returns
    // the window's handle (0 when the window was never created).
    HWND Open();
    void Close();
    void CloseAndDestroy();
    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Seek(int nPosition);
    int GetPosition() const;
    int GetLength() const;
    int GetMode() const;
    void SetVolume(int nVolume);
    void VolumeUp();
    void VolumeDown();
    void Forward();
    void Back();
    // Plays again each time the media stops, until StopLoop (a window timer does what the loop
    // thread did: the device lives on this thread).
    void StartLoop();
    void StopLoop();

    void SetParentHwnd(HWND h) { m_hParent = h; }
    HWND GetParentHwnd() const { return m_hParent; }
    void SetFileName(const CString& strPath) { m_strMediaPath = strPath; }
    const CString& GetFileName() const { return m_strMediaPath; }
    HWND GetVideoHwnd() const { return m_pVideo ? GetSafeHwnd() : nullptr; }
    int GetVolume() const { return m_nVolume; }
    // The device of the last Open (null before it).
    MciVideoWindow* GetVideo() const { return m_pVideo; }

    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    static constexpr UINT_PTR kLoopTimer = 1;
    HWND m_hParent = nullptr;
    int m_nSeekPos = 0;
    int m_nVolume = 0;
    MciVideoWindow* m_pVideo = nullptr;  // a child of this window's widget
    CString m_strMediaPath;
};

class CHMIMediaPlayerShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIMediaPlayerShape)
public:
    static constexpr int kTypeId = 634;
    enum { kPlaying = 0, kPaused = 1, kStopped = 2 };

    CHMIMediaPlayerShape();
    // Copies keep the file name (the copy plays the same file); the play state starts afresh.
    CHMIMediaPlayerShape(const CHMIMediaPlayerShape& src);
    CHMIMediaPlayerShape& operator=(const CHMIMediaPlayerShape& src);
    CQZDrawShape* Copy() override { return new CHMIMediaPlayerShape(*this); }
    void Serialize(CArchive& ar) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    // The shape's fill (the frame round the window), flat or not.
    void OnDraw3d(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }

    // Run mode only.
    void SetCurrentValue(const double& d) override;

    // Stops, then opens the file afresh at position 0; nothing without a window, or when the
    // name does not resolve inside the media folder, names no file or has no extension.
    int LoadMediaFile(int = 0);
    void PlayMedia();
    void StopMedia();
    // Pauses a playing shape; plays one that is paused or stopped.
    void PauseMedia();

    CHMIMediaWnd* GetMediaWnd() const;
    int GetPauseState() const { return m_nPauseState; }

    int m_nPauseState = kPaused;
    CString m_strMediaFile;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }
    QZPRect GetWindowRect() const override;

private:
    // The window's device plays the shape's file already
    BOOL IsFileLoaded() const;
    // The meaning of the last value: -1 before the first, else 0 stop, 1 play, 2 pause
    int m_nLastMeaning = -1;
};
