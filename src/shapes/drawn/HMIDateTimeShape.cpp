/*
 * Displays the wall clock as text or as drawn line segments. No time is stored: OnDraw starts or
 * checks the timer, OnTimer only asks for a repaint, and each paint has GenEditingLabel read the
 * clock again. The style and the text-or-segments choice live in the property bag, where painting
 * looks them up each time. In segment mode OnDraw places the characters itself, with SegmentMask
 * and DrawSegments doing the glyphs.
 */
#include "shapes/drawn/HMIDateTimeShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/base/COleDateTime.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/DrawnShapeFrame.h"

IMPLEMENT_SERIAL(CHMIDateTimeShape, CQZDrawPortsShape, VERSIONABLE_SCHEMA | 1)

CHMIDateTimeShape::CHMIDateTimeShape()
{
    SetType(kTypeId);
    SetBkColor(RGB(0, 0, 0));
    SetLineColor(RGB(0, 255, 0));
    SetFontColor(RGB(255, 0, 0));
    SetPointSize(16);
    SetWeight(700);
    SetLineWidth(4);
    SetBrushType(0);
    SetWithLabelShow(TRUE);
    SetShowLabelAtFirst(TRUE);
    SetWithLabelEditing(FALSE);
    SetPolyObject(TRUE);
    // The order of these names must match the case numbers in GenEditingLabel, since the index of
    // the chosen name is what gets stored as the style.
    SetStateString("YMD@HMS@YMDHMS@Y-M-D@Full Y-M-D@Week@MDY HMS@MDY");
    // The library keeps the chosen option as a number: its index
    SetStateType(0);
}

CHMIDateTimeShape::CHMIDateTimeShape(const CHMIDateTimeShape& src) : CHMIDateTimeShape()
{
    *this = src;
}

CHMIDateTimeShape::~CHMIDateTimeShape()
{
    // Inside a destructor a virtual call reaches this class's own OnDestroyShape, not an override
    // in a derived class.
    OnDestroyShape();
    hmishape::StopTimer(*this, m_nTimerID);
}

CHMIDateTimeShape& CHMIDateTimeShape::operator=(const CHMIDateTimeShape& src)
{
    // A copy has no timer of its own until its first paint
    CQZDrawPortsShape::operator=(src);
    m_nAnimatePeriod = src.m_nAnimatePeriod;
    return *this;
}

CQZDrawShape* CHMIDateTimeShape::Copy()
{
    return new CHMIDateTimeShape(*this);
}

// The period is the one field written after the base's record; the timer id belongs to a running
// display and is not saved.
void CHMIDateTimeShape::Serialize(CArchive& ar)
{
    CQZDrawPortsShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nAnimatePeriod;
    else
        ar >> m_nAnimatePeriod;
}

BOOL CHMIDateTimeShape::Create(const QZPRect& rc, CString strCaption)
{
    AllocMemory(4);
    SetCornerPoints(rc);
    const BOOL r = CQZDrawPortsShape::Create(rc, strCaption);
    PutPropStringValue(P_ID_TEXT_LINES, "####.##");
    return r;
}

void CHMIDateTimeShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerID, pCanvas, m_pCanvas);
}

// The index is kept in two places that must agree: the state type for the option list, and the
// property that GenEditingLabel reads to choose the format.
void CHMIDateTimeShape::DoSubMenuChange(const int& nIndex, const CString&)
{
    SetStateType(nIndex);
    PutPropIntValue(P_ID_DATE_STYLE, nIndex);
}

void CHMIDateTimeShape::OnTimer(UINT nID)
{
    // The id is -1 while there is no timer. The test for a positive id keeps that -1, cast to
    // UINT, from matching a real timer number; other timers go on to the base.
    if (m_nTimerID > 0 && nID == UINT(m_nTimerID)) {
        UpdateControl();
        return;
    }
    CQZDrawPortsShape::OnTimer(nID);
}

void CHMIDateTimeShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawPortsShape::SVG_GenFill(strOut, str1, str2);
    CQZDrawHelper::SVG_Poly(strOut, GetPoints(), GetPointCount(), GetLineColor(), GetBkColor(), 1, 0);
}

void CHMIDateTimeShape::DoAddCustProp()
{
    CQZDrawPortsShape::DoAddCustProp();
    m_custProps.push_back({P_ID_SHOW_AS_TEXT, QZMakeBoolValue(TRUE), CString()});
    m_custProps.push_back({P_ID_TEXT_LINES, QZMakeStringValue(CString()), CString()});
    m_custProps.push_back({P_ID_DATE_STYLE, QZMakeIntValue(0), CString()});
}

// The shadow needs a shown label and a brush type other than 0. The constructor sets brush type 0,
// so a new display casts none until a fill is chosen.
void CHMIDateTimeShape::OnDrawShadow(CDC* pDC)
{
    if (GetWithLabelShow() && GetShowLabelAtFirst() && GetBrushType())
        CQZDrawPortsShape::OnDrawShadow(pDC);
}

void CHMIDateTimeShape::OnDrawFlat(CDC* pDC)
{
    CQZDrawPortsShape::OnDrawFlat(pDC);
    YJDraw()->FillPoly(pDC, GetPoints(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType(), nullptr);
}

BOOL CHMIDateTimeShape::CanAnimate() const
{
    return hmishape::CanAnimateRect(GetDrawRect());
}

void CHMIDateTimeShape::CheckAnimateTimer()
{
    hmishape::CheckTimerSized(*this, m_nTimerID, m_nAnimatePeriod, CanAnimate());
}

void CHMIDateTimeShape::OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int)
{
    DoDrawText(pDC, GenEditingLabel(), rc, GetDrawFormatType(), GetFontColor());
}

void CHMIDateTimeShape::OnDraw(CDC* pDC)
{
    if (!IsVisible())
        return;
    ApplyPendingUpdates();
    if (GetShadow() && gfxData.m_bWithShadow)
        OnDrawShadow(pDC);
    PrepareDC(pDC);
    // The timer is looked after from painting, and only outside design mode, so a display in the
    // editor does not start ticking by being painted.
    if (GetModel() && !GetModel()->IsDesignMode())
        CheckAnimateTimer();
    if (IsFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    const QZPRect r = GetSnapRect();
    BOOL asText = TRUE;
    GetPropBoolValue(asText, P_ID_SHOW_AS_TEXT);
    if (asText) {
        OnDrawTextAndEdit(pDC, r, TRUE);
    } else {
        const CString text = GenEditingLabel();
        const int s = GetPointSize(), u = 1;
        int x = 0;
        for (int i = 0; i < text.GetLength(); ++i) {
            // The step depends on the neighbours because a colon takes a narrower cell. With point
            // size 16, "12:30" puts its characters at 0, 20, 37, 54 and 74.
            if (i > 0)
                x += text[i] == ':' ? s + u : text[i - 1] == ':' ? s + 1 : s + 4 * u;
            // A character without segments, such as a space or a slash, draws nothing but still
            // takes up its width.
            if (const int mask = SegmentMask(text[i]))
                DrawSegments(pDC, mask, x, r);
        }
    }
    // Pairs with PrepareDC above; the early return for an invisible shape comes before both.
    ClearDC(pDC);
}

CString CHMIDateTimeShape::GenEditingLabel()
{
    // The clock is read once, so date and time come from the same moment even when a paint falls
    // on midnight.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const CString time = now.Format("%H:%M:%S");
    CString date, text;
    // The trailing space separates the date from the time in dateTime; style 0 cuts it off again
    // with Left.
    date.Format("%d/%d/%d ", now.GetYear(), now.GetMonth(), now.GetDay());
    const CString dateTime = date + time;
    int style = 0;
    GetPropIntValue(style, P_ID_DATE_STYLE);
    switch (style) {
    case 0: text = date.Left(date.GetLength() - 1); break;
    case 1: text = time; break;
    case 2: text = dateTime; break;
    case 3: text.Format("%d-%d-%d", now.GetYear(), now.GetMonth(), now.GetDay()); break;
    case 4: text.Format("%d-%d-%d %s", now.GetYear(), now.GetMonth(), now.GetDay(), time.GetString()); break;
    // COleDateTime counts weekdays from 1 for Sunday, hence the day - 1 index. Segments have no
    // letters, so that mode gets a digit, with Sunday as 7. A day outside 1 to 7 falls back to
    // date and time.
    case 5: {
        static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        static const char* const digits[] = {"7", "1", "2", "3", "4", "5", "6"};
        BOOL asText = TRUE;
        GetPropBoolValue(asText, P_ID_SHOW_AS_TEXT);
        const int day = now.GetDayOfWeek();
        text = day >= 1 && day <= 7 ? CString((asText ? names : digits)[day - 1]) : dateTime;
        break;
    }
    case 6: text.Format("%d/%d/%d  %s", now.GetMonth(), now.GetDay(), now.GetYear(), time.GetString()); break;
    case 7: text.Format("%d/%d/%d", now.GetMonth(), now.GetDay(), now.GetYear()); break;
    default: text = dateTime; break;
    }
    return text;
}

// Each digit is a sum of bits, one per segment: 128 top, 64 upper right, 32 lower right, 16
// bottom, 8 lower left, 4 upper left, 2 middle. '1' is 64 + 32 = 96, and '7' adds the top for 224.
// The codes 256 and 257 are not such sums and are compared as whole numbers.
int CHMIDateTimeShape::SegmentMask(char ch)
{
    switch (ch) {
    case '0': return 252;
    case '1': return 96;
    case '2': return 218;
    case '3': return 242;
    case '4': return 102;
    case '5': return 182;
    case '6': return 190;
    case '7': return 224;
    case '8': return 254;
    case '9': return 246;
    case '-': return 2;
    case '.': return 256;
    case ':': return 257;
    default: return 0;
    }
}

// A cell starts 4 pixels inside the rectangle and is built from the point size s: the top bar lies
// at Y + 1, the middle at Y + s + 3 and the bottom at Y + 2s + 4, which is 1, 19 and 36 for s =
// 16.
void CHMIDateTimeShape::DrawSegments(CDC* pDC, int nMask, int x, const QZPRect& rc)
{
    const int s = GetPointSize(), u = 1;
    const int X = int(rc.left) + 4 + x, Y = int(rc.top) + 4;
    CQZPVisualProxy* proxy = YJDraw();
    auto line = [&](int x1, int y1, int x2, int y2) { proxy->DoDrawLine(pDC, CPoint(x1, y1), CPoint(x2, y2)); };
    // The point and the colon are handled before the bit tests, none of which would match 256 or
    // 257, so without these branches nothing would be drawn for them.
    if (nMask == 256) {
        line(X + 2 * u, Y + 2 * s + 4 * u, X + s / 2, Y + 2 * s + 4 * u);
        return;
    }
    if (nMask == 257) {
        line(X + 4 * u, Y + s, X + s / 2 + 2 * u, Y + s);
        line(X + 4 * u, Y + 2 * s + u, X + s / 2 + 2 * u, Y + 2 * s + u);
        return;
    }
    if (nMask & 128)
        line(X + 2 * u, Y + u, X + s, Y + u);
    if (nMask & 64)
        line(X + s + u, Y + 2 * u, X + s + u, Y + s + 2 * u);
    if (nMask & 32)
        line(X + s + u, Y + s + 4 * u, X + s + u, Y + 2 * s + 3 * u);
    if (nMask & 16)
        line(X + 2 * u, Y + 2 * s + 4 * u, X + s, Y + 2 * s + 4 * u);
    if (nMask & 8)
        line(X + u, Y + s + 4 * u, X + u, Y + 2 * s + 3 * u);
    if (nMask & 4)
        line(X + u, Y + 2 * u, X + u, Y + s + 2 * u);
    if (nMask & 2)
        line(X + 2 * u, Y + s + 3 * u, X + s, Y + s + 3 * u);
}
