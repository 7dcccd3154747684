// The XY graph: construction, the series binding, and the operations on elements, points,
// annotations, cross-hairs and the ranges.
#include "charts/HMIGraphCtrl.h"

#include "app/Quillmark.h"
#include "platform/win/Res.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps the data of an XY graph window and changes it on request; painting and mouse handling only
// read or adjust the same members. Values arrive through RefreshValues, which reads one tag per
// series and hands the number to PlotXY, or directly through PlotXY and PlotY. Each new point
// widens the data range, while the displayed range moves only through SetRange. Elements,
// annotations and cross-hairs each have a current index, and their setters write both a shadow
// member and the current item. Changes end by invalidating the window, so they also work before
// the window exists.
IMPLEMENT_DYNCREATE(CHMIGraphCtrl, CWnd)

namespace {
Q_LOGGING_CATEGORY(lcGraph, "quillmark.charts")

constexpr BYTE kClipCharacterPrecis = 1, kAntialiasedQuality = 4;

void MakeGraphFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 1, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    kClipCharacterPrecis, kAntialiasedQuality, DEFAULT_PITCH, "Arial");
}
} // namespace

// The three containers move in step: each push to the deque has its push to the two extremes, and
// each pop its pop. m_ptMin and m_ptMax start at 0, so the bounds include the origin even when the
// points lie far from it.
bool CHMIGraphElement::AddPoint(const CHMIGraphPoint& p)
{
    m_lstPoints.push_back(p);
    m_xs.Push(p.m_dX);
    m_ys.Push(p.m_dY);
    m_bHasPoints = TRUE;
    if (m_lstPoints.size() <= CHMIGraphCtrl::kMaxPointsPerElement) {
        m_ptMin.m_dX = std::min(m_ptMin.m_dX, p.m_dX);
        m_ptMin.m_dY = std::min(m_ptMin.m_dY, p.m_dY);
        m_ptMax.m_dX = std::max(m_ptMax.m_dX, p.m_dX);
        m_ptMax.m_dY = std::max(m_ptMax.m_dY, p.m_dY);
        return false;
    }
    // Reached by the 100001st point: the oldest one goes, and the count is back at 100000. The
    // dropped point may have been an extreme, so widening is not enough and the bounds are worked
    // out again.
    m_lstPoints.pop_front();
    m_xs.PopFront();
    m_ys.PopFront();
    CHMIGraphPoint lo, hi;
    KeptBounds(lo, hi);
    // Without values KeptBounds leaves lo and hi at 0. Otherwise 0 is mixed in, as in the widening
    // branch: kept x values from 40 to 90 give bounds 0 to 90.
    m_ptMin = {std::min(0.0, lo.m_dX), std::min(0.0, lo.m_dY)};
    m_ptMax = {std::max(0.0, hi.m_dX), std::max(0.0, hi.m_dY)};
    return true;
}

bool CHMIGraphElement::KeptBounds(CHMIGraphPoint& lo, CHMIGraphPoint& hi) const
{
    // Both axes must have a value, and on failure lo and hi are left as the caller set them.
    if (!m_xs.HasValue() || !m_ys.HasValue())
        return false;
    lo = {m_xs.Min(), m_ys.Min()};
    hi = {m_xs.Max(), m_ys.Max()};
    return true;
}

// Needed after a point is changed in place, because the extremes hold their own copies of the
// values. It pushes the points again in deque order, so later PopFront calls still match the
// oldest point; the cost grows with the number of points.
void CHMIGraphElement::RebuildExtremes()
{
    m_xs.Clear();
    m_ys.Clear();
    for (const CHMIGraphPoint& p : m_lstPoints) {
        m_xs.Push(p.m_dX);
        m_ys.Push(p.m_dY);
    }
}

CHMIGraphCtrl::CHMIGraphCtrl()
{
    MakeGraphFont(m_fontTickLabel, 12);
    MakeGraphFont(m_fontTitle, 27);
    MakeGraphFont(m_fontXCaption, 12);
    MakeGraphFont(m_fontElementName, 12);
    // Repaint does nothing here, as there is no window yet. AddElement then sets up the rule that
    // the element list is never empty.
    SetRange(0, 1, 0, 1);
    AddElement();
    m_picDefault = res::Bitmap(kDefaultPictureId);
}

CHMIGraphCtrl::~CHMIGraphCtrl()
{
    // The window goes first, while the elements still exist, so a message handled during its
    // destruction does not meet deleted ones. The list holds raw pointers that this class owns,
    // hence the explicit deletes.
    if (m_hWnd)
        DestroyWindow();
    for (CHMIGraphElement* e : m_lstElements)
        delete e;
    m_lstElements.clear();
}

BOOL CHMIGraphCtrl::Create(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nID)
{
    LPCTSTR cls = AfxRegisterWndClass(0x0008 /* CS_DBLCLKS */);
    if (!CWnd::CreateEx(0, cls, "DropColorPaletteWnd", dwStyle, rect, pParent, nID)) {
        qCWarning(lcGraph, "Failed to create CHMIGraphCtrl");
        return FALSE;
    }
    UpdateWindow();
    return TRUE;
}

int CHMIGraphCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the window creation fail; a missing tooltip is only logged.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The read-out's tooltip follows the pointer; without it the graph still works
    if (!m_toolTip.Create(this, TTS_ALWAYSTIP) || !m_toolTip.AddTool(this, "Graph", nullptr, 1))
        qCWarning(lcGraph, "Error in creating ToolTip");
    return 0;
}

// ---------------------------------------------------------------- repaint and shadows

void CHMIGraphCtrl::Repaint()
{
    if (m_hWnd)
        Invalidate(TRUE);
}

void CHMIGraphCtrl::RepaintPlot()
{
    if (m_hWnd)
        InvalidateRect(&m_rcPlot, TRUE);
}

// The element setters call this so that no pen or brush made with the former colour, style or
// width stays in use.
void CHMIGraphCtrl::DropElementObjects()
{
    m_penLine.DeleteObject();
    m_penSymbol.DeleteObject();
    m_brLineFill.DeleteObject();
    m_brSymbol.DeleteObject();
}

CHMIGraphElement* CHMIGraphCtrl::GetElement(short index) const
{
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one. The list is then walked from its start, so the cost grows with the index.
    if (index < 0 || size_t(index) >= m_lstElements.size())
        return nullptr;
    return *std::next(m_lstElements.begin(), index);
}

// Loads the shadows from the current element, so that they describe the newly selected one and not
// the one before it.
void CHMIGraphCtrl::CopyElementShadows()
{
    if (CHMIGraphElement* e = GetCurrentElement()) {
        m_crElementLine = e->m_crLine;
        m_crElementSymbol = e->m_crSymbol;
        m_nElementLineStyle = e->m_nLineStyle;
        m_nElementLineWidth = e->m_nLineWidth;
        m_nElementSymbol = e->m_nSymbol;
        m_bElementSymbolFilled = e->m_bSymbolFilled;
        m_bElementVisible = e->m_bVisible;
        m_strElementName = e->m_strName;
    }
}

// The pointer leads into a vector: adding or removing an annotation can make it invalid, so fetch
// it again and do not store it. An index outside the list, such as -1, means that no annotation is
// current.
CHMIGraphAnnotation* CHMIGraphCtrl::CurrentAnnotation()
{
    if (m_nAnnotation < 0 || size_t(m_nAnnotation) >= m_lstAnnotations.size())
        return nullptr;
    return &m_lstAnnotations[size_t(m_nAnnotation)];
}

// As with annotations, the pointer holds only until the cross-hair vector changes.
CHMIGraphCrosshair* CHMIGraphCtrl::CurrentCrosshair()
{
    if (m_nCrosshair < 0 || size_t(m_nCrosshair) >= m_lstCrosshairs.size())
        return nullptr;
    return &m_lstCrosshairs[size_t(m_nCrosshair)];
}

void CHMIGraphCtrl::GetDisplayRange(double& xmin, double& xmax, double& ymin, double& ymax) const
{
    xmin = m_dXMin;
    xmax = m_dXMax;
    ymin = m_dYMin;
    ymax = m_dYMax;
}

void CHMIGraphCtrl::GetDataRange(double& xmin, double& xmax, double& ymin, double& ymax) const
{
    xmin = m_dDataXMin;
    xmax = m_dDataXMax;
    ymin = m_dDataYMin;
    ymax = m_dDataYMax;
}

// ---------------------------------------------------------------- series binding

void CHMIGraphCtrl::BuildSeriesDefs(const CString& text)
{
    m_arTagNames.clear();
    // A new binding ends any zoom or pan, so the refreshes set the displayed range again.
    m_bExplored = FALSE;
    ClearGraph();
    CStringArray names;
    CHMIChartSeriesDefArray defs;
    ::BuildSeriesDefs(text, names, defs, false);
    // ClearGraph has left one fresh element, which the first series takes over; only later series
    // add their own. Tag i therefore belongs to element i, which RefreshValues relies on.
    // AddElement also makes the new element current, so the setters below reach the right one.
    for (size_t i = 0; i < defs.size(); ++i) {
        m_arTagNames.push_back(names[i]);
        if (i > 0)
            AddElement();
        SetElementName(defs[i].m_strLabel);
        SetElementLineColor(defs[i].m_crColor);
        SetElementNamesVisible(FALSE);
        // The limits only widen from what they were, at first 0 to 100: a series of 20 to 50
        // changes nothing, while one of -10 to 250 gives -10 to 250.
        m_dSeriesMin = std::min(m_dSeriesMin, defs[i].m_dMin);
        m_dSeriesMax = std::max(m_dSeriesMax, defs[i].m_dMax);
    }
}

BOOL CHMIGraphCtrl::ReadTagValue(const CString& name, double* value)
{
    CString n = name;
    // The expression is evaluated in trimmed lower case, so the spelling of a tag may differ in
    // case and outer blanks. A blank name or a missing application gives FALSE with the value at
    // 0.
    n.Trim();
    n.MakeLower();
    *value = 0;
    if (n.IsEmpty())
        return FALSE;
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->EvaluateExpression(n, value) : FALSE;
}

void CHMIGraphCtrl::RefreshValues(const CString&)
{
    // The refresh number is the x of every point plotted in this pass, so the series stay aligned.
    // It is raised before LiveXFrom reads it: the first refresh shows x from 0 to 1, which
    // SetRange accepts.
    const long long n = ++m_nRefreshes;
    if (!m_bExplored)
        SetRange(LiveXFrom(), double(n), m_dSeriesMin, m_dSeriesMax);
    for (size_t i = 0; i < m_arTagNames.size(); ++i) {
        double v = 0;
        // A tag that cannot be read adds no point for this refresh, but the count has moved on, so
        // its next point lands at the right x after a gap.
        if (!m_arTagNames[i].IsEmpty() && ReadTagValue(m_arTagNames[i], &v))
            PlotXY(double(n), v, short(i));
    }
    Repaint();
}

double CHMIGraphCtrl::LiveXFrom() const
{
    // Once an element has let its oldest points go, the range starts at the oldest one kept
    const auto kept = static_cast<long long>(kMaxPointsPerElement);
    // Up to refresh 100000 the range starts at 0; from then on it keeps a width of 100000, so
    // refresh 100250 shows 250 to 100250.
    return m_nRefreshes > kept ? double(m_nRefreshes - kept) : 0.0;
}

// ---------------------------------------------------------------- elements

void CHMIGraphCtrl::AddElement()
{
    auto* e = new CHMIGraphElement;
    // The number is the count before the insertion, so the first element is "Element-0". The new
    // element becomes the current one.
    e->m_strName.Format("Element-%d", int(m_lstElements.size()));
    m_lstElements.push_back(e);
    m_nElement = short(m_lstElements.size() - 1);
}

BOOL CHMIGraphCtrl::DeleteElement(short index)
{
    CHMIGraphElement* e = GetElement(index);
    if (!e) {
        qCWarning(lcGraph, "1 Element not found!");
        return FALSE;
    }
    // The pointer leaves the list before the object is deleted, so the list never holds a dangling
    // entry.
    m_lstElements.remove(e);
    delete e;
    // The current element stays the same element: only its removal makes the last one current
    if (m_lstElements.empty()) {
        // AddElement also sets the current index to 0. With m_bHasData off, the next point starts
        // a new data range instead of widening the old one.
        AddElement();
        m_bHasData = FALSE;
    } else if (index == m_nElement) {
        m_nElement = short(m_lstElements.size() - 1);
    } else if (index < m_nElement) {
        // Later elements move down one place. With elements 0 to 3 and 2 current, deleting 0 makes
        // the index 1, still the same element; deleting 3 leaves it at 2.
        --m_nElement;
    }
    Repaint();
    return TRUE;
}

// Deletes the owned elements and puts one empty element in their place, which becomes current. The
// data range starts over with the next point, but the displayed range, colours and captions stay.
void CHMIGraphCtrl::ClearGraph()
{
    for (CHMIGraphElement* e : m_lstElements)
        delete e;
    m_lstElements.clear();
    AddElement();
    m_dDataXMin = m_dDataXMax = m_dDataYMin = m_dDataYMax = 0;
    m_bHasData = FALSE;
    Repaint();
}

BOOL CHMIGraphCtrl::SelectElement(short index)
{
    // Checked first, so a refused index leaves both the current element and the shadows as they
    // were.
    if (!GetElement(index)) {
        qCWarning(lcGraph, "Element not found!");
        return FALSE;
    }
    m_nElement = index;
    CopyElementShadows();
    return TRUE;
}

void CHMIGraphCtrl::SetAxisColor(COLORREF cr)
{
    m_crAxisLine = cr;
    // A pen keeps the colour it was created with, so the old one must go for the new colour to
    // show.
    m_penAxisLine.DeleteObject();
    Repaint();
}

void CHMIGraphCtrl::SetGridColor(COLORREF cr)
{
    m_crGridLine = cr;
    m_penGridLine.DeleteObject();
    Repaint();
}

void CHMIGraphCtrl::SetShowGrid(BOOL b)
{
    m_bGridLines = b;
    Repaint();
}

// The element setters: the shadow, the current element's field, the element objects dropped
#define QM_ELEMENT_SETTER(Name, Type, shadow, field, ...)  \
    void CHMIGraphCtrl::Name(Type v)                        \
    {                                                        \
        __VA_ARGS__;                                         \
        shadow = v;                                          \
        if (CHMIGraphElement* e = GetCurrentElement())       \
            e->field = v;                                    \
        DropElementObjects();                                \
        Repaint();                                           \
    }
// The last macro argument runs before v is stored, so the shadow and the element receive the same
// adjusted value: a line width of 9 becomes 5 in both. The setters act on the current element
// only, so call SelectElement or AddElement first.
QM_ELEMENT_SETTER(SetElementName, const CString&, m_strElementName, m_strName, )
QM_ELEMENT_SETTER(SetElementLineColor, COLORREF, m_crElementLine, m_crLine, )
QM_ELEMENT_SETTER(SetElementSymbolColor, COLORREF, m_crElementSymbol, m_crSymbol, )
QM_ELEMENT_SETTER(SetElementLineStyle, int, m_nElementLineStyle, m_nLineStyle, )
QM_ELEMENT_SETTER(SetElementLineWidth, int, m_nElementLineWidth, m_nLineWidth, v = std::clamp(v, 0, 5))
QM_ELEMENT_SETTER(SetElementSymbol, int, m_nElementSymbol, m_nSymbol, )
QM_ELEMENT_SETTER(SetElementSymbolFilled, BOOL, m_bElementSymbolFilled, m_bSymbolFilled, )
QM_ELEMENT_SETTER(SetElementVisible, BOOL, m_bElementVisible, m_bVisible, )
#undef QM_ELEMENT_SETTER

void CHMIGraphCtrl::SetElementNamesVisible(BOOL b)
{
    m_bElementNamesVisible = b;
    Repaint();
}

// ---------------------------------------------------------------- ranges and points

BOOL CHMIGraphCtrl::SetRange(double xmin, double xmax, double ymin, double ymax)
{
    // Written as a negated test so that NaN is refused too, since comparisons with it are false.
    // Equal limits are refused as well, and the range in force stays whole: either all four limits
    // change or none.
    if (!(xmin < xmax && ymin < ymax))
        return FALSE;
    m_dXMin = xmin;
    m_dXMax = xmax;
    m_dYMin = ymin;
    m_dYMax = ymax;
    Repaint();
    return TRUE;
}

// Grows the data range to take in one point, moving only the limits that the point exceeds. With
// rounding, a limit goes out to the next whole number: y of 9.4 lifts a maximum of 8 to 10,
// without rounding to 9.4.
void CHMIGraphCtrl::WidenData(double x, double y, bool rounded)
{
    auto lo = [&](double v) { return rounded ? std::floor(v) : v; };
    auto hi = [&](double v) { return rounded ? std::ceil(v) : v; };
    // The first point replaces the range, so the zeros left by ClearGraph do not count. Its y is
    // rounded outward in either mode: 7.8 gives 7 to 8. A whole number gives a range of no width
    // until another point widens it.
    if (!m_bHasData) {
        m_dDataXMin = lo(x);
        m_dDataXMax = hi(x);
        m_dDataYMin = std::floor(y);
        m_dDataYMax = std::ceil(y);
        m_bHasData = TRUE;
        return;
    }
    if (x < m_dDataXMin)
        m_dDataXMin = lo(x);
    if (x > m_dDataXMax)
        m_dDataXMax = hi(x);
    if (y < m_dDataYMin)
        m_dDataYMin = lo(y);
    if (y > m_dDataYMax)
        m_dDataYMax = hi(y);
}

BOOL CHMIGraphCtrl::PlotXY(double x, double y, short element)
{
    WidenData(x, y, true);
    CHMIGraphElement* e = GetElement(element);
    if (!e) {
        qCWarning(lcGraph, "Element not found!");
        Repaint();
        return FALSE;
    }
    // A dropped point may have been what held the data range open, so the range is taken again
    // from all elements. The new point is already among those kept.
    if (e->AddPoint({x, y}))
        TakeDataRangeFromKept();
    Repaint();
    return TRUE;
}

// Joins the kept bounds of all elements, rounded outward: x from 1.2 to 3.4 and from 0.5 to 2 give
// 0 to 4. Elements without values are skipped, and if none has any, the range stays as it was.
void CHMIGraphCtrl::TakeDataRangeFromKept()
{
    bool any = false;
    for (const CHMIGraphElement* e : m_lstElements) {
        CHMIGraphPoint lo, hi;
        if (!e->KeptBounds(lo, hi))
            continue;
        lo = {std::floor(lo.m_dX), std::floor(lo.m_dY)};
        hi = {std::ceil(hi.m_dX), std::ceil(hi.m_dY)};
        // The first element with values overwrites the old limits; starting from a minimum with
        // them would keep an old spike in the range.
        if (!any) {
            m_dDataXMin = lo.m_dX;
            m_dDataYMin = lo.m_dY;
            m_dDataXMax = hi.m_dX;
            m_dDataYMax = hi.m_dY;
            any = true;
            continue;
        }
        m_dDataXMin = std::min(m_dDataXMin, lo.m_dX);
        m_dDataYMin = std::min(m_dDataYMin, lo.m_dY);
        m_dDataXMax = std::max(m_dDataXMax, hi.m_dX);
        m_dDataYMax = std::max(m_dDataYMax, hi.m_dY);
    }
}

BOOL CHMIGraphCtrl::PlotY(double y, short element)
{
    CHMIGraphElement* e = GetElement(element);
    if (!e)
        return FALSE;
    // The number of points already held serves as x, so an empty element gets its first points at
    // 0, 1 and 2.
    const double x = double(e->m_lstPoints.size());
    WidenData(x, y, false);
    if (e->AddPoint({x, y}))
        TakeDataRangeFromKept();
    Repaint();
    return TRUE;
}

BOOL CHMIGraphCtrl::GetPointX(int point, short element, double& value) const
{
    // Set first, so each failure returns 0. Point indexes count from the oldest point kept, so
    // once an element is full, each added point shifts them down by one.
    value = 0;
    const CHMIGraphElement* e = GetElement(element);
    if (!e) {
        qCWarning(lcGraph, "Element not found!");
        return FALSE;
    }
    if (point < 0 || size_t(point) >= e->m_lstPoints.size()) {
        qCWarning(lcGraph, "Point not found!");
        return FALSE;
    }
    value = e->m_lstPoints[size_t(point)].m_dX;
    return TRUE;
}

BOOL CHMIGraphCtrl::GetPointY(int point, short element, double& value) const
{
    double x = 0;
    if (!GetPointX(point, element, x)) {
        value = 0;
        return FALSE;
    }
    // GetPointX has already checked both indexes, so the element cannot be null here.
    value = GetElement(element)->m_lstPoints[size_t(point)].m_dY;
    return TRUE;
}

BOOL CHMIGraphCtrl::SetPointX(int point, short element, double value)
{
    double old = 0;
    // The read serves only as the check of both indexes, with its log message; the old value is
    // not used.
    const BOOL ok = GetPointX(point, element, old);
    if (ok) {
        GetElement(element)->m_lstPoints[size_t(point)].m_dX = value;
        GetElement(element)->RebuildExtremes();
    }
    Repaint();
    return ok;
}

BOOL CHMIGraphCtrl::SetPointY(int point, short element, double value)
{
    double old = 0;
    const BOOL ok = GetPointX(point, element, old);
    if (ok) {
        GetElement(element)->m_lstPoints[size_t(point)].m_dY = value;
        // The extremes still hold the former y and would report it as a bound.
        GetElement(element)->RebuildExtremes();
    }
    Repaint();
    return ok;
}

void CHMIGraphCtrl::FitToData()
{
    // Without data the displayed range is copied, so the call below changes nothing. m_bHasData
    // stays off, so the first real point still replaces these values. A data range of no width is
    // refused by SetRange, and the view stays.
    if (!m_bHasData) {
        m_dDataXMin = m_dXMin;
        m_dDataXMax = m_dXMax;
        m_dDataYMin = m_dYMin;
        m_dDataYMax = m_dYMax;
    }
    SetRange(m_dDataXMin, m_dDataXMax, m_dDataYMin, m_dDataYMax);
}

// Moves v by powers of ten according to its own exponent e. With n = 0 one digit is left before
// the point: 1234 (e = 3) becomes 1.234, and 0.05 (e = -2) becomes 5. A positive n divides only
// values with e of 0 or more, so 1234 with n = 2 gives 12.34; a negative n multiplies only smaller
// ones, so 0.05 with n = -2 gives 5. Other combinations return v unchanged.
double CHMIGraphCtrl::ScaleByDecades(double v, int n)
{
    // Zero has no logarithm, and infinity or NaN no usable exponent to convert to int.
    if (v == 0 || !std::isfinite(v))
        return v;
    const int e = int(std::floor(std::log10(std::fabs(v))));
    if (n == 0) {
        for (int i = 0; i < -e; ++i)
            v *= 10;
        for (int i = 0; i < e; ++i)
            v /= 10;
    } else if (n > 0 && e >= 0) {
        for (int i = 0; i < n; ++i)
            v /= 10;
    } else if (n < 0 && e < 0) {
        for (int i = 0; i < -n; ++i)
            v *= 10;
    }
    return v;
}

// ---------------------------------------------------------------- appearance

void CHMIGraphCtrl::SetPlotBackColor(COLORREF cr)
{
    m_crPlotBack = cr;
    m_brPlotBack.DeleteObject();
    Repaint();
}

void CHMIGraphCtrl::SetBackColor(COLORREF cr)
{
    m_crBack = cr;
    m_brBack.DeleteObject();
    Repaint();
}

void CHMIGraphCtrl::SetBorderStyle(int n)
{
    m_nBorderStyle = short(n);
    // The background brush is dropped here too, so that it is made anew for the new style.
    m_brBack.DeleteObject();
    Repaint();
}

void CHMIGraphCtrl::SetCaptionColor(COLORREF cr)
{
    m_crText = cr;
    Repaint();
}

void CHMIGraphCtrl::SetXDivisions(int n)
{
    // A division count below 1 would divide the axis by nothing
    m_nXDivisions = short(std::clamp(n, 1, 1000));
    Repaint();
}

void CHMIGraphCtrl::SetYDivisions(int n)
{
    // Clamped as an int before the cast to short, so 70000 becomes 1000 and does not wrap to some
    // other count.
    m_nYDivisions = short(std::clamp(n, 1, 1000));
    Repaint();
}

void CHMIGraphCtrl::SetXCaption(const CString& s)
{
    m_strXCaption = s;
    Repaint();
}

void CHMIGraphCtrl::SetYCaption(const CString& s)
{
    m_strYCaption = s;
    Repaint();
}

void CHMIGraphCtrl::SetXLogScale(BOOL b)
{
    m_bXLogScale = b;
    Repaint();
}

void CHMIGraphCtrl::SetYLogScale(BOOL b)
{
    m_bYLogScale = b;
    Repaint();
}

// Walks the text once and counts conversions that take a double. "%5.1f%%" passes with one; "%d",
// "%lf", "%*f" and a lone "%" at the end are refused at the character that does not fit. Plain
// text without a conversion fails the final count, as do two conversions, since a single value is
// formatted.
bool CHMIGraphCtrl::IsLabelFormat(const CString& format)
{
    const char* s = format.GetString();
    int conversions = 0;
    for (int i = 0; s[i];) {
        if (s[i] != '%') {
            ++i;
            continue;
        }
        ++i;
        if (s[i] == '%') {
            ++i;
            continue;
        }
        // The test of s[i] must come first: strchr also finds the terminating zero, and the loop
        // would run past the end of the text.
        while (s[i] && std::strchr("-+ #0", s[i]))
            ++i;
        while (s[i] >= '0' && s[i] <= '9')
            ++i;
        if (s[i] == '.') {
            ++i;
            while (s[i] >= '0' && s[i] <= '9')
                ++i;
        }
        if (!s[i] || !std::strchr("fFeEgGaA", s[i]))
            return false;
        ++i;
        ++conversions;
    }
    return conversions == 1;
}

BOOL CHMIGraphCtrl::SetXLabelFormat(const CString& s)
{
    // With date labels on, the text is a date format and is not checked here. Call SetXDateLabels
    // first: "%H:%M" is refused while the axis shows numbers.
    if (!IsLabelFormat(s) && !m_bXDateLabels) {
        qCWarning(lcGraph, "Tick label format refused: %s", s.GetString());
        return FALSE;
    }
    m_strXLabelFormat = s;
    Repaint();
    return TRUE;
}

BOOL CHMIGraphCtrl::SetYLabelFormat(const CString& s)
{
    if (!IsLabelFormat(s) && !m_bYDateLabels) {
        qCWarning(lcGraph, "Tick label format refused: %s", s.GetString());
        return FALSE;
    }
    m_strYLabelFormat = s;
    Repaint();
    return TRUE;
}

void CHMIGraphCtrl::SetXDateLabels(BOOL b)
{
    m_bXDateLabels = b;
    Repaint();
}

void CHMIGraphCtrl::SetYDateLabels(BOOL b)
{
    m_bYDateLabels = b;
    Repaint();
}

void CHMIGraphCtrl::SetBackPicture(const QImage& img)
{
    m_picBack = img;
    Repaint();
}

void CHMIGraphCtrl::SetPlotPicture(const QImage& img)
{
    m_picPlotBack = img;
    Repaint();
}

// ---------------------------------------------------------------- annotations

void CHMIGraphCtrl::AppendAnnotation()
{
    CHMIGraphAnnotation a;
    // Numbered by the count before the insertion, so the first is "Annotation-0"; it then becomes
    // current.
    a.m_strText.Format("Annotation-%d", int(m_lstAnnotations.size()));
    m_lstAnnotations.push_back(a);
    m_nAnnotation = short(m_lstAnnotations.size() - 1);
    qCDebug(lcGraph, "m_nAnnotation = %d", int(m_nAnnotation));
    Repaint();
}

void CHMIGraphCtrl::RemoveAnnotation(short index)
{
    if (index >= 0 && size_t(index) < m_lstAnnotations.size())
        m_lstAnnotations.erase(m_lstAnnotations.begin() + index);
    --m_nAnnotation;
    Repaint();
}

void CHMIGraphCtrl::CopyAnnotationShadows()
{
    if (CHMIGraphAnnotation* a = CurrentAnnotation()) {
        m_strAnnotationText = a->m_strText;
        m_dAnnotationX = a->m_ptAnchor.m_dX;
        m_dAnnotationY = a->m_ptAnchor.m_dY;
        m_crAnnotationText = a->m_crTextColor;
        m_crAnnotationBack = a->m_crBackColor;
        m_bAnnotationHorizontal = a->m_bHorizontal;
        m_bAnnotationVisible = a->m_bVisible;
    }
}

void CHMIGraphCtrl::SelectAnnotation(short index)
{
    // The index is stored unchecked. One outside the list selects nothing: the shadows keep their
    // values, and the setters then change only the shadows.
    m_nAnnotation = index;
    CopyAnnotationShadows();
}

#define QM_ANNOTATION_SETTER(Name, Type, shadow, field) \
    void CHMIGraphCtrl::Name(Type v)                    \
    {                                                    \
        shadow = v;                                      \
        if (CHMIGraphAnnotation* a = CurrentAnnotation()) \
            a->field = v;                                \
        Repaint();                                       \
    }
// Each setter writes the shadow and, if an annotation is current, its field. X and Y move the
// anchor, which is in data coordinates, not pixels.
QM_ANNOTATION_SETTER(SetAnnotationText, const CString&, m_strAnnotationText, m_strText)
QM_ANNOTATION_SETTER(SetAnnotationX, double, m_dAnnotationX, m_ptAnchor.m_dX)
QM_ANNOTATION_SETTER(SetAnnotationY, double, m_dAnnotationY, m_ptAnchor.m_dY)
QM_ANNOTATION_SETTER(SetAnnotationColor, COLORREF, m_crAnnotationText, m_crTextColor)
QM_ANNOTATION_SETTER(SetAnnotationBackColor, COLORREF, m_crAnnotationBack, m_crBackColor)
QM_ANNOTATION_SETTER(SetAnnotationHorizontal, BOOL, m_bAnnotationHorizontal, m_bHorizontal)
QM_ANNOTATION_SETTER(SetAnnotationVisible, BOOL, m_bAnnotationVisible, m_bVisible)
#undef QM_ANNOTATION_SETTER

// ---------------------------------------------------------------- cross-hairs

void CHMIGraphCtrl::AppendCrosshair()
{
    // The new cross-hair starts with the defaults of its struct, not with the shadow values, and
    // becomes current.
    m_lstCrosshairs.push_back(CHMIGraphCrosshair());
    m_nCrosshair = short(m_lstCrosshairs.size() - 1);
    Repaint();
}

void CHMIGraphCtrl::RemoveCrosshair(short index)
{
    if (index >= 0 && size_t(index) < m_lstCrosshairs.size())
        m_lstCrosshairs.erase(m_lstCrosshairs.begin() + index);
    --m_nCrosshair;
    Repaint();
}

void CHMIGraphCtrl::CopyCrosshairShadows()
{
    if (CHMIGraphCrosshair* c = CurrentCrosshair()) {
        // The pointer position doubles as the shadow of the cross-hair position, so selecting a
        // cross-hair also changes what GetPointerX and GetPointerY return.
        m_dPointerX = c->m_ptPosition.m_dX;
        m_dPointerY = c->m_ptPosition.m_dY;
        m_crCrosshair = c->m_crLine;
        m_bCrosshairVisible = c->m_bVisible;
        m_nCrosshairBehaviour = short(c->m_nBehaviour);
        m_nCrosshairLines = c->m_nLines;
    }
}

void CHMIGraphCtrl::SelectCrosshair(short index)
{
    m_nCrosshair = index;
    CopyCrosshairShadows();
}

void CHMIGraphCtrl::SetCrosshairColor(COLORREF cr)
{
    m_crCrosshair = cr;
    if (CHMIGraphCrosshair* c = CurrentCrosshair())
        c->m_crLine = cr;
    Repaint();
}

void CHMIGraphCtrl::SetCrosshairVisible(BOOL b)
{
    m_bCrosshairVisible = b;
    if (CHMIGraphCrosshair* c = CurrentCrosshair())
        c->m_bVisible = b;
    RepaintPlot();
}

void CHMIGraphCtrl::SetCrosshairLines(short n)
{
    m_nCrosshairLines = n;
    if (CHMIGraphCrosshair* c = CurrentCrosshair())
        c->m_nLines = n;
    RepaintPlot();
}

void CHMIGraphCtrl::SetCrosshairX(double x)
{
    m_dPointerX = x;
    if (CHMIGraphCrosshair* c = CurrentCrosshair())
        c->m_ptPosition.m_dX = x;
    RepaintPlot();
}

void CHMIGraphCtrl::SetCrosshairY(double y)
{
    m_dPointerY = y;
    if (CHMIGraphCrosshair* c = CurrentCrosshair())
        c->m_ptPosition.m_dY = y;
    RepaintPlot();
}

void CHMIGraphCtrl::SetCrosshairBehaviour(short n)
{
    m_nCrosshairBehaviour = n;
    if (CHMIGraphCrosshair* c = CurrentCrosshair()) {
        c->m_nBehaviour = n;
        // Behaviour 2 snaps at once instead of waiting for the mouse. The search starts from the
        // pointer position and takes it by reference, so the result lands in m_dPointerX and
        // m_dPointerY and is then copied to the cross-hair, keeping the two equal.
        if (n == 2 && !m_lstElements.empty()) {
            FindNearestPoint(m_dPointerX, m_dPointerY);
            c->m_ptPosition = CHMIGraphPoint(m_dPointerX, m_dPointerY);
        }
    }
    RepaintPlot();
}
