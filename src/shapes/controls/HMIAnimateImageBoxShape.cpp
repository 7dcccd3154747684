/*
 * Cycles through a list of pictures in a child window on a timer, with a shape that starts and
 * stops it. The shape passes its text lines to the window, which keeps its own copy, so later
 * edits reach the show only through another SetImageList or Start. ShowFrom alone loads a picture
 * and records which one is on show. Each tick starts from m_nNext and then moves it past the
 * picture shown.
 */
#include "shapes/controls/HMIAnimateImageBoxShape.h"

#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/sys/Paths.h"
#include "platform/win/PaintDC.h"
#include "shapes/controls/HMIPictureFile.h"

#include <cmath>

IMPLEMENT_SERIAL(CHMIAnimateImageBoxShape, CHMIWndControlShape, 0)

// ---- the window -----------------------------------------------------------------------------

BOOL CHMISlideShowCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CHMISlideShowCtrl::ShowFrom(int nFrom)
{
    std::vector<CString> lines;
    CHMIWndControlShape::SplitItemLines(m_strLines, lines);
    const int n = int(lines.size());
    for (int k = 0; k < n; ++k) {
        // Wraps once through the list: with 4 lines and nFrom 3, the order tried is 3, 0, 1, 2.
        // With no lines the loop never runs, so there is no modulo by zero.
        const int i = (nFrom + k) % n;
        const CString path = CHMIWndControlShape::ResolveMediaName(lines[size_t(i)]);
        QImage picture = path.IsEmpty() ? QImage() : HMIReadPictureFile(path);
        if (picture.isNull())
            continue;  // passed over: one picture that does not load never halts the show
        // The members change only after a successful load, so when nothing loads the previous
        // picture and index stay.
        m_picture = std::move(picture);
        m_nShown = i;
        Invalidate(TRUE);
        // Paints at once and does not wait for the next paint message, so set the back colour
        // before calling in here.
        UpdateWindow();
        return i;
    }
    return -1;
}

void CHMISlideShowCtrl::SetImageList(const CString& strLines)
{
    m_strLines = strLines;
    std::vector<CString> lines;
    CHMIWndControlShape::SplitItemLines(m_strLines, lines);
    if (lines.empty())
        return;
    ShowFrom(0);
    m_nNext = 0;
}

void CHMISlideShowCtrl::Start(const CString& strLines, int nInterval)
{
    m_strLines = strLines;
    std::vector<CString> lines;
    CHMIWndControlShape::SplitItemLines(m_strLines, lines);
    m_nCount = int(lines.size());
    const int shown = ShowFrom(0);
    // The next index follows the picture really shown: with 3 lines where the first fails and
    // index 1 is shown, it becomes 2; after index 2 it wraps to 0. The count test guards the
    // modulo.
    m_nNext = m_nCount > 0 ? (shown < 0 ? 0 : (shown + 1) % m_nCount) : 0;
    // Starting a running show again replaces its timer, since the ID is the same, so ticks do not
    // double up. The timer is set even with no pictures; OnTimer then does nothing for it.
    SetTimer(kTimerID, UINT(nInterval));
    m_bRunning = TRUE;
}

void CHMISlideShowCtrl::Stop()
{
    // The last picture stays on show; only the ticking ends.
    KillTimer(kTimerID);
    m_bRunning = FALSE;
}

void CHMISlideShowCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerID && m_nCount > 0) {
        const int shown = ShowFrom(m_nNext % m_nCount);
        // When nothing loads, the position is kept and the next tick tries again from the same
        // place.
        if (shown >= 0)
            m_nNext = (shown + 1) % m_nCount;
    }
    CWnd::OnTimer(nIDEvent);
}

QRect CHMISlideShowCtrl::FitRect(const QSize& picture, const QSize& client)
{
    const int W = client.width(), H = client.height(), w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0)
        return QRect();
    // The scale starts at 1 and can only fall, to the smaller of the two ratios. A 400x200 picture
    // in a 200x150 client gives 0.5 for the width, and 0.75 for the height does not replace it;
    // the result is 200x100, placed at 0, 25.
    double s = 1.0;
    if (W < w)
        s = double(W) / w;
    if (H < h && double(H) / h < s)
        s = double(H) / h;
    const int dw = int(w * s), dh = int(h * s);
    return QRect(int(W - w * s) / 2, int(H - h * s) / 2, dw, dh);
}

void CHMISlideShowCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CBrush back(m_crBack);
    // The whole client area is filled first because the fitted picture may leave margins.
    dc.FillRect(&rc, &back);
    if (m_picture.isNull())
        return;
    const QRect at = FitRect(m_picture.size(), QSize(rc.Width(), rc.Height()));
    if (QPainter* p = dc.Painter()) {
        p->save();
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(at, m_picture);
        p->restore();
    }
}

// ---- the shape ------------------------------------------------------------------------------

CHMIAnimateImageBoxShape::CHMIAnimateImageBoxShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetNullPen(TRUE);
    SetBrushType(0);
}

CHMIAnimateImageBoxShape::CHMIAnimateImageBoxShape(const CHMIAnimateImageBoxShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CHMIAnimateImageBoxShape& CHMIAnimateImageBoxShape::operator=(const CHMIAnimateImageBoxShape& src)
{
    CHMIWndControlShape::operator=(src);
    // These two members belong to this class, so the base assignment does not bring them over; a
    // new member has to be added here too.
    m_strPictureFile = src.m_strPictureFile;
    m_dSecondValue = src.m_dSecondValue;
    return *this;
}

void CHMIAnimateImageBoxShape::Serialize(CArchive& ar)
{
    // The base record comes first in both directions; storing and loading must keep the same order
    // or older data is misread.
    CHMIWndControlShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strPictureFile;
        return;
    }
    ar >> m_strPictureFile;
    // The file name only decides whether the show starts; the pictures themselves come from the
    // text lines. In design mode, starting and stopping at once leaves the first loadable picture
    // standing still. Without a window both calls do nothing.
    if (!m_strPictureFile.IsEmpty()) {
        StartAnimation();
        if (IsDesignMode())
            StopAnimation();
    }
}

void CHMIAnimateImageBoxShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_SLIDE_INTERVAL, QZMakeIntValue(2000), CString()});
    m_custProps.push_back({P_ID_TEXT_LINES, QZMakeStringValue(CString()), CString()});
}

CHMISlideShowCtrl* CHMIAnimateImageBoxShape::GetSlideShow() const { return dynamic_cast<CHMISlideShowCtrl*>(GetWnd()); }

CString CHMIAnimateImageBoxShape::GetLines() const
{
    CString s;
    GetPropStringValue(s, P_ID_TEXT_LINES);
    return s;
}

CWnd* CHMIAnimateImageBoxShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* show = new CHMISlideShowCtrl;
    if (!show->Create(WS_CHILD | WS_VISIBLE, CRect(rc), pParent, GetCtrlID())) {
        delete show;
        return nullptr;
    }
    // Set before the list, because SetImageList may paint straight away.
    show->m_crBack = GetBkColor();
    show->SetImageList(GetLines());
    return show;
}


void CHMIAnimateImageBoxShape::RefillWindow(CWnd*)
{
    if (CHMISlideShowCtrl* show = GetSlideShow()) {
        // New lines end a running show: the first loadable picture appears and the timer stops
        // until the next start.
        show->SetImageList(GetLines());
        if (show->IsRunning())
            show->Stop();
    }
}

void CHMIAnimateImageBoxShape::StartAnimation()
{
    if (CHMISlideShowCtrl* show = GetSlideShow()) {
        show->m_crBack = GetBkColor();
        int interval = 2000;
        GetPropIntValue(interval, P_ID_SLIDE_INTERVAL);
        show->Start(GetLines(), interval);
    }
}

void CHMIAnimateImageBoxShape::StopAnimation()
{
    CHMISlideShowCtrl* show = GetSlideShow();
    if (show && show->IsRunning())
        show->Stop();
}

void CHMIAnimateImageBoxShape::SetCurrentValue(const double& d)
{
    if (!IsRunMode())
        return;
    // Compared before the member is overwritten, otherwise every value would look unchanged. A 5
    // that arrives twice leaves a running show alone, while 5 followed by 7 restarts it from the
    // first picture.
    const BOOL same = IsStoredValue(d);
    m_dCurrentValue = d;
    if (CHMISlideShowCtrl* show = GetSlideShow()) {
        if (d == 0.0) {
            if (show->IsRunning())
                show->Stop();
        } else if (!same || !show->IsRunning()) {
            // Value-driven starts use the fixed interval; the interval property counts only in
            // StartAnimation.
            show->Start(GetLines(), kValueInterval);
        }
    }
    NotifyValueChange(d);
}

void CHMIAnimateImageBoxShape::SetSecondValue(double d)
{
    m_dSecondValue = ClampToValueRange(d);
    // The value is kept in any case, but reported only while a window exists.
    if (GetWnd())
        NotifyValueChange(d);
}

void CHMIAnimateImageBoxShape::OnDraw3d(CDC* pDC)
{
    if (CHMISlideShowCtrl* show = GetSlideShow())
        show->m_crBack = GetBkColor();
    CHMIWndControlShape::OnDraw3d(pDC);
}

void CHMIAnimateImageBoxShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    if (m_strPictureFile.IsEmpty())
        return;
    const CString path = ResolveMediaName(m_strPictureFile);
    // A name that does not resolve or has no file adds nothing, so the export keeps just the base
    // fill.
    if (!path.IsEmpty() && PathFileExists(path))
        strOut += SVG_Image(path, GetDrawRect());
}
