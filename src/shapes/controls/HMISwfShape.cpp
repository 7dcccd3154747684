/*
 * Hosts a window that notes each movie command and query as data and paints a fixed notice.
 * CreateWnd of the base class calls MakeWindow, keeps the result and then calls FillWindow, which
 * sets colours and scale, loads the file and starts it. Later changes come from values, property
 * changes, the option menu and script calls, and they reach the window through GetFlashWnd, which
 * gives null while no window exists. The shape keeps its file name, frame value and scale itself,
 * so they outlast the window.
 */
#include "shapes/controls/HMISwfShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/sys/Paths.h"
#include "platform/win/PaintDC.h"

#include <QDebug>

#include <cmath>
#include <mutex>
#include <set>

IMPLEMENT_DYNCREATE(CHMIFlashWnd, CWnd)
IMPLEMENT_DYNCREATE(CHMIFlashMainWnd, CWnd)
IMPLEMENT_SERIAL(CHMISwfShape, CHMIWndControlShape, 0)

namespace {
// The property ids of the library's fill: back colour, pattern colour, brush type
constexpr int kFillProps[] = {1712, 1713, 1715};

// Screens that have said already that they show a Flash movie (by model; a model that goes and
// another at its address says it again at worst).
void LogOncePerScreen(const CQZDataModel* model, const CString& file)
{
    static std::mutex lock;
    static std::set<const CQZDataModel*> told;
    std::lock_guard<std::mutex> guard(lock);
    // The address serves only as a key and is never dereferenced. insert() reports through second
    // whether the key was new, so test and registration are one step under the lock.
    if (!told.insert(model).second)
        return;
    qWarning("screen shows a Flash movie (%s): Flash movie not supported, the shape shows its frame only",
             file.IsEmpty() ? "no file" : file.GetString());
}
}  // namespace

// ---- the movie window -----------------------------------------------------------------------

BOOL CHMIFlashWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // WS_CHILD is added whatever style the caller passes, so a parent is needed.
    return CWnd::Create(nullptr, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Adds to both lists, while Ask adds to the id list alone, so equal indexes need not match. Play,
// IsPlaying, Stop leave two texts but three ids: 0x70, 0x81, 0x71.
void CHMIFlashWnd::Record(DispId id, const CString& call)
{
    m_dispIds.push_back(id);
    m_calls.push_back(call);
}

void CHMIFlashWnd::SetBackgroundColor(long nColor)
{
    CString s;
    s.Format("BackgroundColor %ld", nColor);
    Record(kBackgroundColor, s);
}
void CHMIFlashWnd::SetWMode(LPCTSTR lpszMode) { Record(kWMode, CString("WMode ") + lpszMode); }
void CHMIFlashWnd::SetScale(LPCTSTR lpszScale) { Record(kScale, CString("Scale ") + lpszScale); }
void CHMIFlashWnd::SetScaleMode(long nMode)
{
    CString s;
    s.Format("ScaleMode %ld", nMode);
    Record(kScaleMode, s);
}
void CHMIFlashWnd::SetLoop(BOOL bLoop) { Record(kLoop, bLoop ? "Loop 1" : "Loop 0"); }
void CHMIFlashWnd::SetBGColor(LPCTSTR lpszColor) { Record(kBGColor, CString("BGColor ") + lpszColor); }
void CHMIFlashWnd::Play() { Record(kPlay, "Play"); }
void CHMIFlashWnd::Stop() { Record(kStop, "Stop"); }
void CHMIFlashWnd::Back() { Record(kBack, "Back"); }
void CHMIFlashWnd::Forward() { Record(kForward, "Forward"); }
void CHMIFlashWnd::Rewind() { Record(kRewind, "Rewind"); }
void CHMIFlashWnd::GotoFrame(long nFrame)
{
    CString s;
    s.Format("GotoFrame %ld", nFrame);
    Record(kGotoFrame, s);
}
long CHMIFlashWnd::CurrentFrame()
{
    Ask(kCurrentFrame);
    return 0;
}
// Because the answer is fixed, callers that stop only a playing movie never get as far as Stop;
// their trace shows id 0x81 and no 0x71.
BOOL CHMIFlashWnd::IsPlaying()
{
    Ask(kIsPlaying);
    return FALSE;
}
void CHMIFlashWnd::LoadMovie(long nLayer, LPCTSTR lpszPath)
{
    CString s;
    // A null path must not reach %s, so it becomes empty text and the entry ends after the layer
    // number and a space.
    s.Format("LoadMovie %ld %s", nLayer, lpszPath ? lpszPath : "");
    Record(kLoadMovie, s);
}
void CHMIFlashWnd::SetVariable(LPCTSTR lpszName, LPCTSTR lpszValue)
{
    Record(kSetVariable, CString("SetVariable ") + lpszName + "=" + lpszValue);
}
CString CHMIFlashWnd::GetVariable(LPCTSTR)
{
    Ask(kGetVariable);
    return CString();
}

void CHMIFlashWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CBrush back(RGB(200, 200, 200));
    dc.FillRect(&rc, &back);
    CBrush frame(RGB(96, 96, 96));
    dc.FrameRect(&rc, &frame);
    // Without transparent mode the text would be drawn on boxes of the DC's background colour
    // instead of on the grey fill.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(kNotSupported, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- the stand-alone frame ------------------------------------------------------------------

BOOL CHMIFlashMainWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd)
{
    if (!CWnd::Create(AfxRegisterWndClass(0x3 | 0x8), nullptr, dwStyle, rect, pParentWnd, 0)) {
        qDebug("%s", "Failed to create CQZRealTimeWnd\n");
        return FALSE;
    }
    m_pParent = pParentWnd;
    CRect client;
    GetClientRect(&client);
    m_wndMovie.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, client, this, kMovieID);
    m_wndMovie.UpdateWindow();
    return TRUE;
}

// Needs a successful Create first, since it works on the child window. The child is fitted to the
// client area before five calls are recorded, LoadMovie first and Play last.
void CHMIFlashMainWnd::ShowMovie(LPCTSTR lpszPath)
{
    CRect client;
    GetClientRect(&client);
    m_wndMovie.MoveWindow(&client, TRUE);
    m_wndMovie.ShowWindow(SW_SHOW);
    m_wndMovie.LoadMovie(0, lpszPath);
    m_wndMovie.SetBGColor("#C8C8C8");
    m_wndMovie.SetLoop(FALSE);
    m_wndMovie.SetWMode("Transparent");
    m_wndMovie.Play();
}

void CHMIFlashMainWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A size message can arrive before Create has made the child window; the handle test skips it,
    // and Create then sizes the child from the client rectangle.
    if (m_wndMovie.m_hWnd)
        m_wndMovie.MoveWindow(0, 0, cx, cy, TRUE);
}

// ---- the shape ------------------------------------------------------------------------------

CHMISwfShape::CHMISwfShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetNullPen(TRUE);
    SetBrushType(0);
    // The menu options are separated by "@". State type 2 is the index of ExactFit counted from 0,
    // which agrees with the initial m_strScale; a change to the order here has to keep the two in
    // step.
    SetStateString("NoBorder@ShowAll@ExactFit");
    SetStateType(2);
}

CHMISwfShape::CHMISwfShape(const CHMISwfShape& src) : CHMIWndControlShape() { *this = src; }

// m_bValueSeen and m_bPlaying are left out because they describe what this object has done with
// its own window. A shape made by Copy therefore acts on its first value even if that value equals
// the stored one.
CHMISwfShape& CHMISwfShape::operator=(const CHMISwfShape& src)
{
    CHMIWndControlShape::operator=(src);
    m_strSwfFile = src.m_strSwfFile;
    m_dFrameValue = src.m_dFrameValue;
    m_strScale = src.m_strScale;
    return *this;
}

void CHMISwfShape::Serialize(CArchive& ar)
{
    CHMIWndControlShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The name follows the base record, and loading reads in the same order; both branches
        // must change together or stored screens no longer read back.
        ar << m_strSwfFile;
        return;
    }
    ar >> m_strSwfFile;
    if (!m_strSwfFile.IsEmpty()) {
        LoadSwfFile();
        if (IsDesignMode())
            StopSwf();
    }
}

// The cast of a null GetWnd() is null too, so callers need one test for both a missing window and
// one of another class.
CHMIFlashWnd* CHMISwfShape::GetFlashWnd() const { return dynamic_cast<CHMIFlashWnd*>(GetWnd()); }

// Brush type 0 asks for transparency, type 2 takes the pattern colour and any other type the back
// colour. Colours are recorded as decimal numbers: RGB(200, 200, 200) gives "BackgroundColor
// 13158600".
void CHMISwfShape::ApplyBackground()
{
    CHMIFlashWnd* wnd = GetFlashWnd();
    if (!wnd)
        return;
    if (GetBrushType() == 0) {
        wnd->SetWMode("transparent");
        wnd->SetBackgroundColor(-1);
    } else if (GetBrushType() == 2) {
        wnd->SetBackgroundColor(long(GetPatternColor()));
    } else {
        wnd->SetBackgroundColor(long(GetBkColor()));
    }
}

// On success the caller takes over the object, and DestroyWnd of the base class deletes it later.
// On failure it is deleted here and the null makes CreateWnd give up.
CWnd* CHMISwfShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMIFlashWnd;
    if (!wnd->Create("", WS_CHILD | WS_VISIBLE, CRect(rc), pParent, GetCtrlID())) {
        delete wnd;
        return nullptr;
    }
    return wnd;
}

void CHMISwfShape::FillWindow(CWnd*)
{
    LogOncePerScreen(GetModel(), m_strSwfFile);
    ApplyBackground();
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->SetScale("ExactFit");
    // A new window has played nothing yet. With an empty file name the flag stays FALSE, so the
    // first non-zero value still counts as a change to playing.
    m_bPlaying = FALSE;
    if (!m_strSwfFile.IsEmpty()) {
        LoadSwfFile();
        if (!IsDesignMode()) {
            PlaySwf();
            m_bPlaying = TRUE;
        }
    }
}

// Returns 0 on every path, so the result does not tell whether a movie was loaded.
int CHMISwfShape::LoadSwfFile(int)
{
    CHMIFlashWnd* wnd = GetFlashWnd();
    if (!wnd)
        return 0;
    if (wnd->IsPlaying())
        wnd->Stop();
    if (m_strSwfFile.IsEmpty())
        return 0;
    const CString path = ResolveMediaName(m_strSwfFile);
    // ResolveMediaName can return a path to a file that does not exist, hence the separate
    // existence test. A name without an extension is not loaded either.
    if (!path.IsEmpty() && PathFileExists(path) && !CQZDrawHelper::FindExtension(path).IsEmpty())
        wnd->LoadMovie(0, path);
    return 0;
}

// For a shape that is playing, 5 is stored and reported without any movie call; a following 0
// loads the movie again, and a 1 after that loads and plays it. A NaN differs from 0.0 and so
// counts as playing.
void CHMISwfShape::SetCurrentValue(const double& d)
{
    if (!IsRunMode())
        return;
    // The flag lets the first value through even when it equals the initial m_dCurrentValue;
    // without it, that value would never be reported.
    if (m_bValueSeen && IsStoredValue(d))
        return;
    // Flag and value are set before NotifyValueChange, so the same value coming back during that
    // call would end at the test above.
    m_bValueSeen = TRUE;
    m_dCurrentValue = d;
    const BOOL play = d != 0.0;
    CHMIFlashWnd* wnd = GetFlashWnd();
    if (wnd && play != m_bPlaying) {
        m_bPlaying = play;
        if (!play) {
            if (wnd->IsPlaying())
                wnd->Stop();
            LoadSwfFile();
        } else {
            LoadSwfFile();
            wnd->Play();
        }
    }
    NotifyValueChange(d);
}

void CHMISwfShape::OnPropertyChange(int nID)
{
    // The base class goes first, then the fill is sent again. The ids in kFillProps differ, so
    // ApplyBackground runs at most once per change.
    CHMIWndControlShape::OnPropertyChange(nID);
    for (int id : kFillProps)
        if (nID == id)
            ApplyBackground();
}

// Index and text are kept even without a window. Picking index 1, ShowAll, on a running shape
// records "Scale ShowAll".
void CHMISwfShape::DoSubMenuChange(UINT nIndex, const CString& strText)
{
    SetStateType(int(nIndex));
    m_strScale = strText;
    PutSwfScale(strText);
}

void CHMISwfShape::SetFrameValue(const double& d)
{
    // The value is limited to the shape's range and loses its fraction: 12.9 within the range is
    // stored as 12 and recorded as "GotoFrame 12". Without a window it is only stored.
    m_dFrameValue = ClampToValueRange(d);
    if (CHMIFlashWnd* wnd = GetFlashWnd()) {
        wnd->GotoFrame(long(m_dFrameValue));
        NotifyValueChange(d);
    }
}

void CHMISwfShape::PlaySwf()
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->Play();
}

void CHMISwfShape::StopSwf()
{
    CHMIFlashWnd* wnd = GetFlashWnd();
    if (wnd && wnd->IsPlaying())
        wnd->Stop();
}

void CHMISwfShape::SetSwfScaleMode(int nMode)
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->SetScaleMode(nMode);
}

void CHMISwfShape::SetSwfLoop(BOOL bLoop)
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->SetLoop(bLoop);
}

void CHMISwfShape::SwfRewind()
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->Rewind();
}

int CHMISwfShape::GetSwfCurrentFrame()
{
    CHMIFlashWnd* wnd = GetFlashWnd();
    return wnd ? int(wnd->CurrentFrame()) : 0;
}

void CHMISwfShape::SwfGotoFrame(int nFrame)
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->GotoFrame(nFrame);
}

void CHMISwfShape::SwfBack()
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->Back();
}

BOOL CHMISwfShape::SwfIsPlaying()
{
    CHMIFlashWnd* wnd = GetFlashWnd();
    return wnd ? wnd->IsPlaying() : FALSE;
}

void CHMISwfShape::SwfForward()
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->Forward();
}

// Changes the window's scale only; m_strScale, and with it GetScale, keeps the last menu choice.
void CHMISwfShape::PutSwfScale(const CString& strScale)
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->SetScale(strScale);
}

void CHMISwfShape::SetSwfVariable(const CString& strName, const CString& strValue)
{
    if (CHMIFlashWnd* wnd = GetFlashWnd())
        wnd->SetVariable(strName, strValue);
}

CString CHMISwfShape::GetSwfVariable(const CString& strName)
{
    CHMIFlashWnd* wnd = GetFlashWnd();
    return wnd ? wnd->GetVariable(strName) : CString();
}

void CHMISwfShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    // Needs no window: rectangle and colours come from the shape itself.
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}
