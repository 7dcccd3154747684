// Record layout: HMIPlugInShape.h; the library interface: HMIPlugInApi.h.
#include "shapes/drawn/HMIPlugInShape.h"

#include "korvane/QZArea.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

IMPLEMENT_SERIAL(CHMIPlugInShape, CQZCompositeShape, 0)

namespace {

Q_LOGGING_CATEGORY(lcPlugin, "quillmark.plugin")

QZPluginText Text(const CString& s)
{
    // Borrows the string's buffer without copying it, so the CString must outlive the call that
    // receives the result. Callers therefore keep their texts in named locals.
    return {s.GetString(), size_t(s.GetLength())};
}

QZPluginRect Rect(const RECT& rc)
{
    return {int32_t(rc.left), int32_t(rc.top), int32_t(rc.right), int32_t(rc.bottom)};
}

QZPRect FromPlugin(const QZPluginRect& rc)
{
    return QZPRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The drawing calls of one QZDoDraw, onto the shape's device context.
struct Painter {
    CDC* pDC;
};

CDC* DcOf(QZPluginPainter* p)
{
    // The handle the library holds is really the address of the Painter on OnDraw's stack, so it
    // means nothing once QZDoDraw has returned.
    return reinterpret_cast<Painter*>(p)->pDC;
}

void FillRectCall(QZPluginPainter* p, const QZPluginRect* rc, uint32_t cr)
{
    if (!rc)
        return;
    const CRect r(rc->left, rc->top, rc->right, rc->bottom);
    DcOf(p)->FillSolidRect(&r, COLORREF(cr));
}

void LineCall(QZPluginPainter* p, QZPluginPoint a, QZPluginPoint b, uint32_t cr, int32_t width)
{
    CDC* dc = DcOf(p);
    // The width is held to 1..64: a library asking for 0 or -5 gets 1, and one asking for 200 gets
    // 64.
    CPen pen(PS_SOLID, width < 1 ? 1 : (width > 64 ? 64 : int(width)), COLORREF(cr));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
    // The old pen goes back before the local pen is destroyed at the end of the function, so the
    // context never keeps a dead object selected.
    dc->SelectObject(old);
}

void FrameRectCall(QZPluginPainter* p, const QZPluginRect* rc, uint32_t cr, int32_t width)
{
    if (!rc)
        return;
    // Right and bottom lie outside the rectangle, so the frame runs along right - 1 and bottom -
    // 1: for 0, 0, 10, 5 the corners are at x 0 and 9, y 0 and 4.
    const QZPluginPoint tl{rc->left, rc->top}, tr{rc->right - 1, rc->top}, br{rc->right - 1, rc->bottom - 1},
        bl{rc->left, rc->bottom - 1};
    LineCall(p, tl, tr, cr, width);
    LineCall(p, tr, br, cr, width);
    LineCall(p, br, bl, cr, width);
    // A GDI line leaves out its end point, so the left side aims one pixel above the corner in
    // order to cover the corner itself.
    LineCall(p, bl, QZPluginPoint{tl.x, tl.y - 1}, cr, width);
}

void EllipseCall(QZPluginPainter* p, const QZPluginRect* rc, uint32_t crFill, uint32_t crLine)
{
    if (!rc)
        return;
    CDC* dc = DcOf(p);
    CPen pen(PS_SOLID, 1, COLORREF(crLine));
    CBrush brush{COLORREF(crFill)};
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(rc->left, rc->top, rc->right, rc->bottom);
    // Both objects are deselected before the local brush and pen go out of scope.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void TextCall(QZPluginPainter* p, const QZPluginRect* rc, QZPluginText text, uint32_t cr, uint32_t format)
{
    // A text longer than 4096 bytes is dropped whole, not cut.
    if (!rc || !text.pText || text.nLength > 4096)
        return;
    CDC* dc = DcOf(p);
    // The library's text need not end in NUL, so it is copied by its length before anything treats
    // it as a string.
    const CString s(std::string(text.pText, text.nLength));
    CRect r(rc->left, rc->top, rc->right, rc->bottom);
    const COLORREF old = dc->SetTextColor(COLORREF(cr));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Only the layout flags; the library cannot ask for a measuring pass or tab expansion
    dc->DrawText(s.GetString(), s.GetLength(), &r, UINT(format) & 0x2F);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(old);
}

// Filled by position, so the functions must stand in the order of the fields in QZPluginDrawCalls.
// The first two values are the size and version that the interface puts at the head of each block.
const QZPluginDrawCalls kDrawCalls = {sizeof(QZPluginDrawCalls), QZ_PLUGIN_VERSION, FillRectCall, FrameRectCall,
                                      LineCall, EllipseCall, TextCall};

template <class Fn>
Fn Resolve(QLibrary* lib, const char* name)
{
    // The cast checks nothing: only the name ties the symbol to its signature, so Fn must be the
    // type HMIPlugInApi.h gives for that entry.
    return reinterpret_cast<Fn>(lib->resolve(name));
}

}  // namespace

CHMIPlugInShape::CHMIPlugInShape()
{
    SetType(kTypeId);
}

// Starts from the default constructor, so the assignment finds null library and context pointers
// and has nothing to release.
CHMIPlugInShape::CHMIPlugInShape(const CHMIPlugInShape& src) : CHMIPlugInShape()
{
    *this = src;
}

CHMIPlugInShape::~CHMIPlugInShape()
{
    ReleaseLibrary();
}

CHMIPlugInShape& CHMIPlugInShape::operator=(const CHMIPlugInShape& src)
{
    // Without this test, assigning a shape to itself would end its context and reload the library
    // without making a new context.
    if (this == &src)
        return *this;
    CQZCompositeShape::operator=(src);
    m_strLibPath = src.m_strLibPath;
    m_dSecondValue = src.m_dSecondValue;
    // This shape's own context goes with its old library; the copy gets a context of its own
    // when it is attached to a canvas.
    ReleaseLibrary();
    // A failed load is not reported to the caller: the path stays stored and the copy goes on as a
    // plain composite.
    if (!m_strLibPath.IsEmpty())
        LoadLibraryOf(m_strLibPath);
    return *this;
}

void CHMIPlugInShape::ReleaseLibrary()
{
    // The context has to end while the library is still held, because the code that destroys it
    // lives there. Clearing the pointers and entries afterwards leaves no call into a released
    // library, and a second call finds nothing to end.
    if (m_pLibrary && m_pContext && m_entries.pfnDestroy)
        m_entries.pfnDestroy(m_pContext);
    m_pContext = nullptr;
    m_entries = Entries();
    if (m_pLibrary)
        QZReleasePluginLibrary(m_pLibrary);
    m_pLibrary = nullptr;
}

BOOL CHMIPlugInShape::LoadLibraryOf(const CString& strPath)
{
    // The old library goes first, so a failed load leaves the shape with none instead of the
    // previous one.
    ReleaseLibrary();
    CString error;
    QLibrary* lib = QZLoadPluginLibrary(strPath, &error);
    if (!lib) {
        qCWarning(lcPlugin, "plug-in shape \"%s\": library \"%s\" not loaded: %s", GetKeyId1().GetString(),
                  strPath.GetString(), error.GetString());
        return FALSE;
    }
    // All 24 names are checked before any member is set, though only 13 of them are kept below. A
    // library lacking even an entry that is never called is refused and given back here, as the
    // shape does not hold it yet.
    for (const char* name : kQZPluginEntryNames) {
        if (!lib->resolve(name)) {
            qCWarning(lcPlugin, "CQZPSkinLibrary::Init: Can't find %s proc (library \"%s\" refused)", name,
                      qPrintable(lib->fileName()));
            QZReleasePluginLibrary(lib);
            return FALSE;
        }
    }
    Entries e;
    e.pfnGetResID = Resolve<QZGetResIDFn>(lib, "QZGetResID");
    e.pfnSetFirstValue = Resolve<QZSetValueFn>(lib, "QZSetFirstValue");
    e.pfnSetSecondValue = Resolve<QZSetValueFn>(lib, "QZSetSecondValue");
    e.pfnInitCreate = Resolve<QZInitCreateFn>(lib, "QZInitCreate");
    e.pfnDoResize = Resolve<QZDoResizeFn>(lib, "QZDoResize");
    e.pfnDoDraw = Resolve<QZDoDrawFn>(lib, "QZDoDraw");
    e.pfnDestroy = Resolve<QZDestroyFn>(lib, "QZDestroy");
    e.pfnDoSetProp = Resolve<QZDoSetPropFn>(lib, "QZDoSetProp");
    e.pfnDoStateChange = Resolve<QZDoStateChangeFn>(lib, "QZDoStateChange");
    e.pfnDoPropChange = Resolve<QZDoPropChangeFn>(lib, "QZDoPropChange");
    e.pfnDoEventDown = Resolve<QZDoMouseFn>(lib, "QZDoEventDown");
    e.pfnDoEventUp = Resolve<QZDoMouseFn>(lib, "QZDoEventUp");
    e.pfnDoDblClick = Resolve<QZDoMouseFn>(lib, "QZDoDblClick");
    // Entries and library are stored together, only after every check has passed. The context is
    // still null at this point, so Live() stays false until InitCreate has run.
    m_entries = e;
    m_pLibrary = lib;
    qCInfo(lcPlugin, "plug-in shape \"%s\": library \"%s\" loaded", GetKeyId1().GetString(), qPrintable(lib->fileName()));
    return TRUE;
}

void CHMIPlugInShape::InitCreate(BOOL bOnCanvas, const QZPRect& rc)
{
    if (!m_pLibrary || !m_entries.pfnInitCreate)
        return;
    const CString caption = GetObjectCaption();
    QZPluginRect result{0, 0, 0, 0};
    // The first call passes a null context and later ones pass the current one, which the library
    // may replace. A null answer keeps the context already held, so on a first call the shape
    // simply stays not live.
    QZPluginContext* ctx = m_entries.pfnInitCreate(m_pContext, bOnCanvas ? 1 : 0, Text(caption), Rect(rc), &result);
    if (ctx)
        m_pContext = ctx;
}

BOOL CHMIPlugInShape::Create(const QZPRect& rc, CString strCaption)
{
    SetCornerPoints(rc);
    // Calls the ports shape's Create directly, passing over any Create of the composite in
    // between.
    CQZDrawPortsShape::Create(rc, strCaption);
    // No default library: a shape names its own, and an empty name loads nothing
    if (m_strLibPath.IsEmpty() || !LoadLibraryOf(m_strLibPath))
        return TRUE;
    InitCreate(GetParentWnd() != nullptr, rc);
    // InitCreate must have run before this, since the library is asked through its context.
    // Without a context the id is -1, and any id of 0 or less means there is no template to load.
    const int id = Live() && m_entries.pfnGetResID ? m_entries.pfnGetResID(m_pContext) : -1;
    if (id > 0) {
        UpdatePosition();
        LoadFromLibResource(id);
        // Set again after the load, so the caller's caption stands whatever the template brought
        // with it.
        SetObjectCaption(strCaption);
        const QZPRect snap = GetSnapRect();
        // The template keeps its own size and only takes the top left corner of rc: with rc 100,
        // 50, 300, 150 and a template of 80 x 60, the shape ends up at 100, 50, 180, 110.
        PositionShape(QZPRect(rc.left, rc.top, rc.left + snap.Width(), rc.top + snap.Height()));
    }
    return TRUE;
}

BOOL CHMIPlugInShape::LoadFromLibResource(int nID)
{
    // The old sub-shapes go before anything can fail, so each FALSE below means they are gone, not
    // that they were kept.
    RemoveAllShapes();
    if (!m_pLibrary)
        return FALSE;
    // Only the last suffix is cut and the rest made lower case: a library file Pump.v2.so with id
    // 7 is looked up at :/plugins/pump.v2/CompsRes/7.
    const QString base = QFileInfo(m_pLibrary->fileName()).completeBaseName().toLower();
    QFile f(QStringLiteral(":/plugins/%1/CompsRes/%2").arg(base).arg(nID));
    if (!f.open(QIODevice::ReadOnly))
        return FALSE;
    const QByteArray bytes = f.readAll();
    // The template is read with the archive's checks; a damaged one leaves the composite empty
    // and never escapes as an exception
    const std::vector<BYTE> data(bytes.begin(), bytes.end());
    if (!LoadFromData(data))
        return FALSE;
    if (!GetStateString().IsEmpty() && GetStateType() == 0) {
        // The first option of the list is the state (the library keeps it by number)
        SetStateType(0);
    }
    return TRUE;
}

void CHMIPlugInShape::Serialize(CArchive& ar)
{
    CQZCompositeShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strLibPath;
        return;
    }
    ar >> m_strLibPath;
    // Needed for an empty name, which skips LoadLibraryOf and would otherwise leave the shape with
    // the library it had before reading. Reading makes no context; that waits for SetParentWnd.
    ReleaseLibrary();
    if (!m_strLibPath.IsEmpty())
        LoadLibraryOf(m_strLibPath);
}

void CHMIPlugInShape::GeometryUpdated(CQZArea* pArea)
{
    CQZCompositeShape::GeometryUpdated(pArea);
    if (!Live() || !m_entries.pfnDoResize)
        return;
    const QZPluginRect now = Rect(m_rcPosition);
    // Starts as the present rectangle, so a library that writes nothing asks for no change and the
    // function ends at the comparison.
    QZPluginRect asked = now;
    m_entries.pfnDoResize(m_pContext, now, &asked);
    if (asked.left == now.left && asked.top == now.top && asked.right == now.right && asked.bottom == now.bottom)
        return;
    QZPRect rc = FromPlugin(asked);
    // The library may give the edges in either order: 50, 10, 20, 40 becomes 20, 10, 50, 40.
    rc.NormalizeRect();
    m_rcPosition = rc;
    SetCornerPoints(rc);
    if (pArea) {
        // The area is emptied and built again, because the base call above worked with the
        // rectangle the library has just changed.
        pArea->Clear();
        pArea->BuildArea(rc);
    }
    UpdateDataManager();
    CalcExtendBoundRect();
}

void CHMIPlugInShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    CQZCompositeShape::SetParentWnd(pCanvas);
    // Tests the library and not Live(), because for a copied or loaded shape this is the call that
    // makes the first context. Detaching with a null canvas leaves the context as it is.
    if (m_pLibrary && pCanvas)
        InitCreate(TRUE, GetSnapRect());
}

void CHMIPlugInShape::SetCurrentValue(const double& d)
{
    CQZCompositeShape::SetCurrentValue(d);
    if (Live() && m_entries.pfnSetFirstValue)
        m_entries.pfnSetFirstValue(m_pContext, d);
}

void CHMIPlugInShape::SetSecondValue(const double& d)
{
    // Stored before the test, so GetSecondValue answers correctly without a library too.
    m_dSecondValue = d;
    if (Live() && m_entries.pfnSetSecondValue)
        m_entries.pfnSetSecondValue(m_pContext, d);
}

void CHMIPlugInShape::DoStateChange(const CString& strState)
{
    // The state is kept in the shape first, so it changes even when no library is there to hear of
    // it.
    SetStateTypeText(strState);
    if (Live() && m_entries.pfnDoStateChange)
        m_entries.pfnDoStateChange(m_pContext, Text(strState));
}

void CHMIPlugInShape::OnPropertyChange(int nID)
{
    CQZCompositeShape::OnPropertyChange(nID);
    if (!Live() || !m_entries.pfnDoPropChange)
        return;
    // The value as stored, in its own type
    const QZ_VALUE* stored = m_props.Find(nID);
    if (!stored)
        return;
    const QZ_VALUE v = *stored;
    // The stored type number goes out unchanged, and the switch fills one member to match: bool,
    // int and other types go to nValue, float and double to dValue, strings to text. The remaining
    // members stay zero.
    QZPluginValue pv{sizeof(QZPluginValue), v.GetType(), 0, 0.0, {nullptr, 0}};
    // Declared outside the switch because pv.text points into it until the library call has
    // returned.
    CString text;
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL: pv.nValue = v.m_bValue; break;
    case QZ_VALUE::QZ_VT_INT: pv.nValue = v.m_nValue; break;
    case QZ_VALUE::QZ_VT_FLOAT: pv.dValue = v.m_fValue; break;
    case QZ_VALUE::QZ_VT_DOUBLE: pv.dValue = v.m_dValue; break;
    case QZ_VALUE::QZ_VT_STRING: text = v.m_strValue; pv.text = Text(text); break;
    default: pv.nValue = int32_t(v.m_dwValue); break;
    }
    m_entries.pfnDoPropChange(m_pContext, nID, &pv);
}

void CHMIPlugInShape::OnCustomProperties()
{
    if (Live() && m_entries.pfnDoSetProp)
        m_entries.pfnDoSetProp(m_pContext);
}

BOOL CHMIPlugInShape::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZCompositeShape::OnLButtonDown(nFlags, pt);
    // Live() is tested after the base has handled the click, so a context dropped during that
    // handling is not used. The base's result is returned whatever the library does, here and in
    // the two handlers below.
    if (Live() && m_entries.pfnDoEventDown)
        m_entries.pfnDoEventDown(m_pContext, nFlags, QZPluginPoint{int32_t(pt.x), int32_t(pt.y)});
    return r;
}

BOOL CHMIPlugInShape::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZCompositeShape::OnLButtonUp(nFlags, pt);
    if (Live() && m_entries.pfnDoEventUp)
        m_entries.pfnDoEventUp(m_pContext, nFlags, QZPluginPoint{int32_t(pt.x), int32_t(pt.y)});
    return r;
}

BOOL CHMIPlugInShape::OnLButtonDblClk(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZCompositeShape::OnLButtonDblClk(nFlags, pt);
    if (Live() && m_entries.pfnDoDblClick)
        m_entries.pfnDoDblClick(m_pContext, nFlags, QZPluginPoint{int32_t(pt.x), int32_t(pt.y)});
    return r;
}

void CHMIPlugInShape::OnDraw(CDC* pDC)
{
    // The sub-shapes are painted first, so the library's drawing lies over them.
    CQZCompositeShape::OnDraw(pDC);
    if (!IsVisible() || !Live() || !m_entries.pfnDoDraw)
        return;
    // The texts live in these locals for the duration of the call
    const CString caption = GetObjectCaption(), name = GetObjectName(), face = GetFaceName(),
                  states = GetStateString(), state = GetStateTypeText();
    QZPluginDrawParams params{};
    params.cbSize = sizeof(params);
    params.nVersion = QZ_PLUGIN_VERSION;
    params.caption = Text(caption);
    params.name = Text(name);
    params.dMinValue = GetMinValue();
    params.dMaxValue = GetMaxValue();
    params.faceName = Text(face);
    params.nPointSize = GetPointSize();
    // A weight of 400 gives 0, one of 700 gives 1.
    params.bBold = GetWeight() >= 700 ? 1 : 0;
    params.nLineWidth = GetLineWidth();
    params.nPenStyle = GetPenStyle();
    params.crLine = GetLineColor();
    params.nBrushType = int32_t(GetBrushType());
    params.crBack = GetBkColor();
    params.crPattern = GetPatternColor();
    params.bResizeProtect = IsResizeProtect() ? 1 : 0;
    params.bRotateProtect = IsRotateProtect() ? 1 : 0;
    params.bLocked = IsLock() ? 1 : 0;
    params.stateString = Text(states);
    params.stateType = Text(state);
    Painter painter{pDC};
    // Saving the context here and restoring it after the call undoes any state that the drawing
    // calls leave changed.
    const int saved = pDC->SaveDC();
    m_entries.pfnDoDraw(m_pContext, reinterpret_cast<QZPluginPainter*>(&painter), &kDrawCalls, Rect(GetDrawRect()),
                        &params);
    pDC->RestoreDC(saved);
}

void CHMIPlugInShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    // Goes straight to the basic shape's fill, bypassing any version the composite has.
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
}
