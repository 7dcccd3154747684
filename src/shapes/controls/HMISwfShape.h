#pragma once
// The Flash movie shape (type id 7833) and its window. Flash movies cannot be played here: no
// Flash runtime exists for this platform. The shape keeps everything a screen stores and the
// script host reaches (its file name, its frame value, its option menu NoBorder / ShowAll /
// ExactFit), its window paints its frame with "Flash movie not supported", and every call the
// shape makes of the movie is recorded as the window's call list ("LoadMovie 0 <path>",
// "Play", "Scale ExactFit", ...) instead of driving a player, and every member called, the
// questions too, by its dispatch id. The answers are those of a movie that never plays:
// IsPlaying FALSE, CurrentFrame 0, GetVariable "". A screen that shows such a
// shape says so once in the log.
//
// Values act on changes only: 0 stops and loads the movie again, any other value loads and plays
// it; a value with the meaning of the last (1 after 5) changes nothing. Stored after the library's record: the movie file name (an archive string), relative to
// the media folder.
#include "platform/win/CWnd.h"
#include "shapes/controls/HMIWndControlShape.h"

#include <vector>

class CHMIFlashWnd : public CWnd {
    DECLARE_DYNCREATE(CHMIFlashWnd)
public:
    static constexpr const char* kNotSupported = "Flash movie not supported";

    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetBackgroundColor(long nColor);
    void SetWMode(LPCTSTR lpszMode);
    void SetScale(LPCTSTR lpszScale);
    void SetScaleMode(long nMode);
    void SetLoop(BOOL bLoop);
    void SetBGColor(LPCTSTR lpszColor);
    void Play();
    void Stop();
    void Back();
    void Forward();
    void Rewind();
    void GotoFrame(long nFrame);
    long CurrentFrame();
    BOOL IsPlaying();
    void LoadMovie(long nLayer, LPCTSTR lpszPath);
    void SetVariable(LPCTSTR lpszName, LPCTSTR lpszValue);
    CString GetVariable(LPCTSTR lpszName);

    // The control's members by the dispatch ids of its type library
    enum DispId : long {
        kLoop = 0x6A,
        kPlay = 0x70,
        kStop = 0x71,
        kBack = 0x72,
        kForward = 0x73,
        kRewind = 0x74,
        kScaleMode = 0x78,
        kBackgroundColor = 0x7B,
        kGotoFrame = 0x7F,
        kCurrentFrame = 0x80,
        kIsPlaying = 0x81,
        kWMode = 0x85,
        kScale = 0x89,
        kBGColor = 0x8C,
        kLoadMovie = 0x8E,
        kSetVariable = 0x97,
        kGetVariable = 0x98,
    };

    // The commands and puts, as text
    const std::vector<CString>& GetCalls() const { return m_calls; }
    // Every member called, the questions too, by dispatch id in the order of the calls
    const std::vector<long>& GetDispIds() const { return m_dispIds; }
    void ClearCalls()
    {
        m_calls.clear();
        m_dispIds.clear();
    }

    void OnPaint() override;

private:
    void Record(DispId id, const CString& call);
    void Ask(DispId id) { m_dispIds.push_back(id); }
    std::vector<CString> m_calls;
    std::vector<long> m_dispIds;
};

// A stand-alone frame for one movie window (child id 2998); nothing in the player makes one.
class CHMIFlashMainWnd : public CWnd {
    DECLARE_DYNCREATE(CHMIFlashMainWnd)
public:
    static constexpr UINT kMovieID = 2998;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd);
    void ShowMovie(LPCTSTR lpszPath);
    CHMIFlashWnd* GetMovieWnd() { return &m_wndMovie; }

    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    CHMIFlashWnd m_wndMovie;
    CWnd* m_pParent = nullptr;
};

class CHMISwfShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMISwfShape)
public:
    static constexpr int kTypeId = 7833;

    CHMISwfShape();
    // Copies keep the file name and the frame value.
    CHMISwfShape(const CHMISwfShape& src);
    CHMISwfShape& operator=(const CHMISwfShape& src);
    CQZDrawShape* Copy() override { return new CHMISwfShape(*this); }
    void Serialize(CArchive& ar) override;
    void OnPropertyChange(int nID) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void SetCurrentValue(const double& d) override;
    // The option picked from the menu (its index and text) becomes the movie's scale.
    void DoSubMenuChange(UINT nIndex, const CString& strText);

    int LoadSwfFile(int = 0);
    double GetFrameValue() const { return m_dFrameValue; }
    void SetFrameValue(const double& d);

    // What the Flash script host calls; without a window each does nothing and answers 0,
    // FALSE or "".
    void PlaySwf();
    void StopSwf();
    void SetSwfScaleMode(int nMode);
    void SetSwfLoop(BOOL bLoop);
    void SwfRewind();
    int GetSwfCurrentFrame();
    void SwfGotoFrame(int nFrame);
    void SwfBack();
    BOOL SwfIsPlaying();
    void SwfForward();
    void PutSwfScale(const CString& strScale);
    void SetSwfVariable(const CString& strName, const CString& strValue);
    CString GetSwfVariable(const CString& strName);

    const CString& GetScale() const { return m_strScale; }
    CHMIFlashWnd* GetFlashWnd() const;

    double m_dFrameValue = 0.0;
    CString m_strSwfFile;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }

private:
    void ApplyBackground();
    CString m_strScale = "ExactFit";
    BOOL m_bValueSeen = FALSE;
    // A running screen plays a movie with a file at once; values switch between the two.
    BOOL m_bPlaying = FALSE;
};
