/*
 * Shows a picture file in a CHMIGifWnd and starts or stops its animation from the bound value. A
 * load goes through ReloadGifFile, which stops the animation, resolves the name, loads the file
 * and resizes the shape to the picture; PlayGif then starts it. These calls do nothing without a
 * window, so FillWindow repeats them once there is one.
 */
#include "shapes/controls/HMIGifShape.h"

#include "korvane/QZDrawHelper.h"
#include "platform/archive/CArchive.h"
#include "platform/sys/Paths.h"
#include "shapes/controls/HMIGifWnd.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CHMIGifShape, CHMIWndControlShape, 0)

CHMIGifShape::CHMIGifShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetNullPen(TRUE);
    SetBrushType(0);
}

CHMIGifShape::CHMIGifShape(const CHMIGifShape& src) : CHMIWndControlShape() { *this = src; }

// m_bShowing and m_bValueSeen are not assigned, so a new copy acts on its first value whatever the
// source has seen.
CHMIGifShape& CHMIGifShape::operator=(const CHMIGifShape& src)
{
    CHMIWndControlShape::operator=(src);
    m_strGifFile = src.m_strGifFile;
    m_dFrameValue = src.m_dFrameValue;
    return *this;
}

void CHMIGifShape::Serialize(CArchive& ar)
{
    CHMIWndControlShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strGifFile;
        return;
    }
    ar >> m_strGifFile;
    // With no window yet, the three calls below have no effect and FillWindow does the loading
    // later.
    if (!m_strGifFile.IsEmpty()) {
        ReloadGifFile();
        PlayGif();
        if (IsDesignMode())
            StopGif();
    }
}

CHMIGifWnd* CHMIGifShape::GetGifWnd() const { return dynamic_cast<CHMIGifWnd*>(GetWnd()); }

// The window covers just the picture, while the shape is 10 pixels larger each way: a 100 x 50
// picture gives a 110 x 60 shape and a 100 x 50 window.
QZPRect CHMIGifShape::GetWindowRect() const
{
    const QZPRect& rc = GetDrawRect();
    CHMIGifWnd* wnd = GetGifWnd();
    if (!wnd || wnd->GetPictureSize().cx <= 0)
        return rc;
    const CSize size = wnd->GetPictureSize();
    return QZPRect(rc.left, rc.top, rc.left + size.cx, rc.top + size.cy);
}

CWnd* CHMIGifShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMIGifWnd;
    if (!wnd->Create(WS_CHILD | WS_VISIBLE, CRect(rc), pParent, GetCtrlID())) {
        delete wnd;
        return nullptr;
    }
    return wnd;
}

void CHMIGifShape::FillWindow(CWnd*)
{
    m_bShowing = FALSE;
    if (m_strGifFile.IsEmpty())
        return;
    ReloadGifFile();
    PlayGif();
    // A running screen starts out animated, so a first value of 0 counts as a change and stops it,
    // while a first non-zero value leaves it playing.
    m_bShowing = TRUE;
    if (IsDesignMode()) {
        StopGif();
        m_bShowing = FALSE;
    }
}

int CHMIGifShape::ReloadGifFile(int)
{
    CHMIGifWnd* wnd = GetGifWnd();
    if (!wnd)
        return 0;
    if (wnd->IsRunning())
        wnd->StopAnimation();
    if (m_strGifFile.IsEmpty())
        return 0;
    // A name refused here leaves the earlier picture in the window, stopped; a failed Load empties
    // it.
    const CString path = ResolveMediaName(m_strGifFile);
    if (path.IsEmpty() || !PathFileExists(path) || CQZDrawHelper::FindExtension(path).IsEmpty())
        return 0;
    if (wnd->Load(path)) {
        // Must follow Load, because the window ignores a colour until its memory picture exists.
        wnd->SetBackColor(GetBkColor());
        FitToPicture();
        wnd->Invalidate(FALSE);  // its first frame, until it plays
    }
    return 0;
}

CRect CHMIGifShape::GetAnchoredRect(int nWidth, int nHeight) const
{
    const QZPRect& rc = GetDrawRect();
    CRect out(rc.left, rc.top, rc.left + nWidth, rc.top + nHeight);
    out.NormalizeRect();
    return out;
}

void CHMIGifShape::FitToPicture()
{
    CHMIGifWnd* wnd = GetGifWnd();
    if (!wnd)
        return;
    const CSize size = wnd->GetPictureSize();
    const CRect rc = GetAnchoredRect(size.cx + 10, size.cy + 10);
    PositionShape(QZPRect(rc.left, rc.top, rc.right, rc.bottom));
}

void CHMIGifShape::PlayGif()
{
    if (CHMIGifWnd* wnd = GetGifWnd())
        wnd->Draw();
}

void CHMIGifShape::StopGif()
{
    CHMIGifWnd* wnd = GetGifWnd();
    if (wnd && wnd->IsRunning())
        wnd->StopAnimation();
}

int CHMIGifShape::GetFrameCount() const
{
    CHMIGifWnd* wnd = GetGifWnd();
    return wnd ? wnd->GetFrameCount() : 0;
}

void CHMIGifShape::SetCurrentFrame(int nIndex)
{
    if (CHMIGifWnd* wnd = GetGifWnd())
        wnd->SetCurrentFrame(nIndex);
}

void CHMIGifShape::SetCurrentValue(const double& d)
{
    if (!IsRunMode())
        return;
    // The first value always passes, even when it equals the initial stored one.
    if (m_bValueSeen && IsStoredValue(d))
        return;
    m_bValueSeen = TRUE;
    m_dCurrentValue = d;
    const BOOL show = d != 0.0;
    if (show != m_bShowing) {
        m_bShowing = show;
        if (!show) {
            StopGif();
            // Stopping alone would leave the last drawn frame; loading again brings back frame 0.
            ReloadGifFile();
        } else {
            ReloadGifFile();
            PlayGif();
        }
    }
    NotifyValueChange(d);
}

void CHMIGifShape::SetFrameValue(const double& d)
{
    m_dFrameValue = ClampToValueRange(d);
    if (CHMIGifWnd* wnd = GetGifWnd()) {
        // The fraction is cut off, so 2.9 selects frame 2; the window ignores an index beyond its
        // frames.
        wnd->SetCurrentFrame(int(m_dFrameValue));
        NotifyValueChange(d);
    }
}

void CHMIGifShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    if (m_strGifFile.IsEmpty())
        return;
    const CString path = ResolveMediaName(m_strGifFile);
    if (!path.IsEmpty() && PathFileExists(path))
        strOut += SVG_Image(path, GetDrawRect());
}
