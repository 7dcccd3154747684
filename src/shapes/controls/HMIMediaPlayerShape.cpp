/*
 * Plays a media file inside a drawing shape, in three layers: the shape decides what should
 * happen, a CHMIMediaWnd child window carries it out, and an MciVideoWindow inside that holds the
 * device. In run mode the shape's value steers playback through SetCurrentValue. A file reaches
 * the device by LoadMediaFile, which resolves the name, hands it to the window and has it opened
 * in a new device. The shape's m_nPauseState records its own last command and is not read back
 * from the device.
 */
#include "shapes/controls/HMIMediaPlayerShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/codepage/CodePage.h"
#include "platform/media/MciVideo.h"
#include "platform/sys/Paths.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CHMIMediaWnd, CWnd)
IMPLEMENT_SERIAL(CHMIMediaPlayerShape, CHMIWndControlShape, 0)

// ---- the window -----------------------------------------------------------------------------

CHMIMediaWnd::~CHMIMediaWnd() { CloseAndDestroy(); }

BOOL CHMIMediaWnd::Create(DWORD dwStyle, const RECT& rect, UINT nID)
{
    CWnd* parent = CWnd::FromHandle(m_hParent);
    if (!parent)
        return FALSE;
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, parent, nID);
}

HWND CHMIMediaWnd::Open()
{
    QWidget* host = GetWidget();
    if (!host)
        return nullptr;
    // A new device in a new video window, as MCIWndCreate makes one; the old one goes
    if (m_pVideo) {
        // The old window is deleted only when the event loop runs again, so it is closed and
        // hidden now to release the device and stay out of sight until then.
        m_pVideo->Close();
        m_pVideo->hide();
        m_pVideo->deleteLater();
    }
    m_pVideo = new MciVideoWindow(host);
    m_pVideo->setGeometry(host->rect());
    m_pVideo->setEnabled(host->isEnabled());
    // Without a path the video window still exists, just with nothing open.
    if (!m_strMediaPath.IsEmpty())
        m_pVideo->Open(ToNativePath(m_strMediaPath));
    m_pVideo->show();
    // The level is taken from the new device, so VolumeUp and VolumeDown count from what it really
    // uses. A level set before the reopening is not carried over.
    m_nVolume = m_pVideo->GetVolume();
    return GetSafeHwnd();
}

void CHMIMediaWnd::Close()
{
    if (m_pVideo)
        m_pVideo->Close();
}

void CHMIMediaWnd::CloseAndDestroy()
{
    Close();
    if (GetSafeHwnd())
        DestroyWindow();
}

void CHMIMediaWnd::OnDestroy()
{
    // The timer and the device are stopped while the video window still exists; after this the
    // pointer is null and the transport calls do nothing.
    StopLoop();
    Close();
    m_pVideo = nullptr;  // a child of the widget, which goes with it
}

void CHMIMediaWnd::Play()
{
    if (m_pVideo)
        m_pVideo->Play();
}

void CHMIMediaWnd::Stop()
{
    if (m_pVideo)
        m_pVideo->Stop();
}

void CHMIMediaWnd::Pause()
{
    if (m_pVideo)
        m_pVideo->Pause();
}

void CHMIMediaWnd::Resume()
{
    if (m_pVideo)
        m_pVideo->Resume();
}

void CHMIMediaWnd::Seek(int nPosition)
{
    if (m_pVideo)
        m_pVideo->Seek(nPosition);
}

int CHMIMediaWnd::GetPosition() const { return m_pVideo ? m_pVideo->GetPosition() : 0; }
int CHMIMediaWnd::GetLength() const { return m_pVideo ? m_pVideo->GetLength() : 0; }
int CHMIMediaWnd::GetMode() const { return m_pVideo ? m_pVideo->GetMode() : MCI_MODE_NOT_READY; }

void CHMIMediaWnd::SetVolume(int nVolume)
{
    // Remembered even without a device. The value is not limited here; VolumeUp and VolumeDown do
    // that, so that 980 goes to 1000 and 30 to 0.
    m_nVolume = nVolume;
    if (m_pVideo)
        m_pVideo->SetVolume(nVolume);
}

void CHMIMediaWnd::VolumeUp() { SetVolume(std::min(1000, m_nVolume + 50)); }
void CHMIMediaWnd::VolumeDown() { SetVolume(std::max(0, m_nVolume - 50)); }

void CHMIMediaWnd::Forward()
{
    // Held at the end of the medium: from 55000 in a length of 60000 the target is 60000, not
    // 65000. Back stops at 0 in the same way.
    m_nSeekPos = std::min(GetPosition() + 10000, GetLength());
    Seek(m_nSeekPos);
}

void CHMIMediaWnd::Back()
{
    m_nSeekPos = std::max(GetPosition() - 10000, 0);
    Seek(m_nSeekPos);
}

void CHMIMediaWnd::StartLoop()
{
    if (GetSafeHwnd())
        SetTimer(kLoopTimer, 5);
}

void CHMIMediaWnd::StopLoop()
{
    // The timer has to go before Stop, otherwise a tick could find the device stopped and start it
    // again.
    if (GetSafeHwnd())
        KillTimer(kLoopTimer);
    Stop();
}

void CHMIMediaWnd::OnTimer(UINT_PTR nIDEvent)
{
    // Looping works by polling: only a stopped device is started again, so a paused one is left in
    // its pause.
    if (nIDEvent == kLoopTimer && GetMode() == MCI_MODE_STOP)
        Play();
}

void CHMIMediaWnd::OnSize(UINT, int cx, int cy)
{
    if (m_pVideo)
        m_pVideo->setGeometry(0, 0, cx, cy);
}

// ---- the shape ------------------------------------------------------------------------------

CHMIMediaPlayerShape::CHMIMediaPlayerShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetNullPen(TRUE);
    SetBrushType(0);
}

CHMIMediaPlayerShape::CHMIMediaPlayerShape(const CHMIMediaPlayerShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CHMIMediaPlayerShape& CHMIMediaPlayerShape::operator=(const CHMIMediaPlayerShape& src)
{
    // Besides the base class only the file name is copied; the play state stays with each shape.
    // The copy constructor comes through here too.
    CHMIWndControlShape::operator=(src);
    m_strMediaFile = src.m_strMediaFile;
    return *this;
}

void CHMIMediaPlayerShape::Serialize(CArchive& ar)
{
    // Reading must follow the order of writing: the base class first, then the file name.
    CHMIWndControlShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strMediaFile;
        return;
    }
    ar >> m_strMediaFile;
    if (!m_strMediaFile.IsEmpty()) {
        LoadMediaFile();
        if (IsDesignMode())
            StopMedia();
    }
}

CHMIMediaWnd* CHMIMediaPlayerShape::GetMediaWnd() const { return dynamic_cast<CHMIMediaWnd*>(GetWnd()); }

QZPRect CHMIMediaPlayerShape::GetWindowRect() const
{
    QZPRect rc = GetDrawRect();
    // Normalised first, because a rectangle drawn from right to left would grow instead of shrink.
    // A shape of 200 by 100 leaves 180 by 80 for the window, and the shape's fill shows around it.
    rc.NormalizeRect();
    rc.DeflateRect(10, 10);
    return rc;
}

CWnd* CHMIMediaPlayerShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMIMediaWnd(pParent->GetSafeHwnd());
    // A window that could not be created is deleted here; otherwise the caller receives it.
    if (!wnd->Create(WS_CHILD | WS_VISIBLE, CRect(rc), GetCtrlID())) {
        delete wnd;
        return nullptr;
    }
    wnd->Open();
    wnd->SetVolume(0);
    return wnd;
}

void CHMIMediaPlayerShape::FillWindow(CWnd*)
{
    if (!m_strMediaFile.IsEmpty())
        LoadMediaFile();
    if (IsRunMode())
        PlayMedia();
}

BOOL CHMIMediaPlayerShape::IsFileLoaded() const
{
    CHMIMediaWnd* wnd = GetMediaWnd();
    // An open device is not enough: its path must also match the present name, which tells a file
    // renamed in the meantime from the one playing.
    return wnd && wnd->GetVideo() && wnd->GetVideo()->IsOpen() &&
           wnd->GetFileName() == ResolveMediaName(m_strMediaFile);
}

int CHMIMediaPlayerShape::LoadMediaFile(int)
{
    CHMIMediaWnd* wnd = GetMediaWnd();
    if (!wnd)
        return 0;
    // Stops before the name is checked, so a missing file or one without an extension leaves the
    // earlier one open but halted at its start. The result is 0 on every path; IsFileLoaded tells
    // whether loading worked.
    StopMedia();
    if (m_strMediaFile.IsEmpty())
        return 0;
    const CString path = ResolveMediaName(m_strMediaFile);
    if (path.IsEmpty() || !PathFileExists(path) || CQZDrawHelper::FindExtension(path).IsEmpty())
        return 0;
    m_nPauseState = kStopped;
    wnd->Stop();
    wnd->Close();
    // The name must be set before Open, which reads the path from the window.
    wnd->SetFileName(path);
    wnd->Open();
    wnd->Seek(0);
    wnd->ShowWindow(IsVisible() ? SW_SHOWNA : SW_HIDE);
    return 0;
}

void CHMIMediaPlayerShape::PlayMedia()
{
    if (CHMIMediaWnd* wnd = GetMediaWnd()) {
        m_nPauseState = kPlaying;
        wnd->Play();
    }
}

void CHMIMediaPlayerShape::StopMedia()
{
    if (CHMIMediaWnd* wnd = GetMediaWnd()) {
        m_nPauseState = kStopped;
        wnd->Stop();
        wnd->Seek(0);
    }
}

void CHMIMediaPlayerShape::PauseMedia()
{
    CHMIMediaWnd* wnd = GetMediaWnd();
    if (!wnd)
        return;
    // Works as a switch: playing becomes paused, while both paused and stopped become playing.
    if (m_nPauseState == kPlaying) {
        m_nPauseState = kPaused;
        wnd->Pause();
    } else {
        m_nPauseState = kPlaying;
        wnd->Play();
    }
}

void CHMIMediaPlayerShape::SetCurrentValue(const double& d)
{
    // Outside run mode the value is neither stored nor reported.
    if (!IsRunMode())
        return;
    m_dCurrentValue = d;
    // 0 stops, 2 pauses, and any other value plays, 0.5 and -3 included. Only a change of meaning
    // acts, so going from 1 to 5 does not disturb playback, yet NotifyValueChange below still
    // reports the 5.
    const int meaning = d == 0.0 ? 0 : d == 2.0 ? 2 : 1;
    if (meaning != m_nLastMeaning) {
        m_nLastMeaning = meaning;
        if (meaning == 0) {
            StopMedia();
        } else {
            // A file named since (by a script) is opened now; the one playing stays as it is
            if (!IsFileLoaded())
                LoadMediaFile();
            if (meaning == 1)
                PlayMedia();
            else if (CHMIMediaWnd* wnd = GetMediaWnd(); wnd && m_nPauseState != kPaused) {
                // A file loaded just above was left stopped; marking it paused means the next
                // PauseMedia starts it.
                m_nPauseState = kPaused;
                wnd->Pause();
            }
        }
    }
    NotifyValueChange(d);
}

void CHMIMediaPlayerShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    // The export shows a plain rectangle over the whole shape in place of the video.
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}

void CHMIMediaPlayerShape::OnDraw3d(CDC* pDC)
{
    YJDraw()->FillRect(pDC, GetDrawRect(), GetBkColor(), GetPatternColor(), GetBrushType(), nullptr);
}
