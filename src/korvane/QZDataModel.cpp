// The model record's layout is described in QZFormat.h.
#include "korvane/QZDataModel.h"

#include "korvane/QZBasicShapes.h"

#include "korvane/QZBackShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZImageShape.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZLoadContext.h"
#include "korvane/QZModelPrinter.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZWndControlShape.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <algorithm>

// Owns the shapes of one page in z-order, with one reference to each, along with the page
// background, the page settings and a property bag. Shapes enter through InsertShapeAt and leave
// through RemoveShape or ResetContent; AttachShape and DetachShape tie them to the model and
// canvas and run the model hooks. The factory methods return shapes that are not yet on the page
// and hold one reference, which insertion takes over. Lookups go through nested composites, but
// hit tests report only top-level shapes. Loading reads everything into local variables first and
// replaces the old content only once the whole stream has been accepted.
IMPLEMENT_SERIAL(CQZDataModel, CObject, 0)

CQZDataModelBase::CQZDataModelBase() = default;
CQZDataModelBase::~CQZDataModelBase() = default;

CQZDataModel::CQZDataModel() : m_crPage(gfxData.m_crPageBk), m_bShowPort(gfxData.m_bWithPort)
{
}

CQZDataModel::~CQZDataModel()
{
    // A canvas that still shows this model lets go of it first (and of the shapes' timers).
    if (m_pCanvas)
        m_pCanvas->SetCurrentModel(nullptr);
    ResetContent();
    // ResetContent leaves the background alone, so its reference is dropped here.
    SetBackDrawComp(nullptr);
    // The history may hold shapes that are off the page; they go with it, before the model.
    ResetHistory();
}

void CQZDataModel::AssignFrom(const CQZDataModel& src)
{
    // Without this test ResetContent would destroy the very shapes that are to be copied.
    if (this == &src)
        return;
    ResetContent();
    m_props = src.m_props;
    m_rcPage = src.m_rcPage;
    m_sizeCanvas = src.m_sizeCanvas;
    m_crPage = src.m_crPage;
    m_crBack = src.m_crBack;
    m_crPattern = src.m_crPattern;
    m_nBrushType = src.m_nBrushType;
    m_dGridX = src.m_dGridX;
    m_dGridY = src.m_dGridY;
    m_bShowGrid = src.m_bShowGrid;
    m_bDesignMode = src.m_bDesignMode;
    // Shapes are copied one by one; links are then joined to the copies of their ports.
    std::vector<std::pair<CQZPortShape*, CQZPortShape*>> portMap;
    for (CQZDrawShape* s : src.m_shapes) {
        CQZDrawShape* c = s->Copy();
        // Each copy is appended, so m_shapes[i] is the copy of src.m_shapes[i]. The link pass
        // below depends on this matching order for its static_cast.
        InsertShape(c);
        auto* ps = dynamic_cast<CQZDrawPortsShape*>(s);
        auto* pc = dynamic_cast<CQZDrawPortsShape*>(c);
        // Ports are paired by position; if the two counts differ, only the positions both shapes
        // have are paired.
        if (ps && pc)
            for (int i = 0; i < ps->GetPortsCount() && i < pc->GetPortsCount(); ++i)
                portMap.emplace_back(ps->GetPortAt(i), pc->GetPortAt(i));
    }
    auto mapPort = [&](CQZPortShape* p) -> CQZPortShape* {
        for (auto& [from, to] : portMap)
            if (from == p)
                return to;
        // A link end that was free, or whose port is not in the map, gets null rather than a
        // pointer into the source model.
        return nullptr;
    };
    // Links are joined in a second pass because a link may come before the shapes it connects in
    // z-order, when their ports have not been copied yet.
    for (size_t i = 0; i < src.m_shapes.size(); ++i)
        if (auto* l = dynamic_cast<CQZLinkShape*>(src.m_shapes[i]))
            static_cast<CQZLinkShape*>(m_shapes[i])->ConnectPorts(mapPort(l->GetFromPort()), mapPort(l->GetToPort()));
    // A source without a background also clears the one held here.
    SetBackDrawComp(src.m_pBack ? static_cast<CQZBackShape*>(src.m_pBack->Copy()) : nullptr);
}

// ---------------------------------------------------------------- shapes

CQZDrawShape* CQZDataModel::GetShapeAt(int i) const
{
    return (i >= 0 && size_t(i) < m_shapes.size()) ? m_shapes[size_t(i)] : nullptr;
}

void CQZDataModel::AttachShape(CQZDrawShape* pShape)
{
    pShape->SetModel(this);
    pShape->SetParentWnd(m_pCanvas);
    // An ID of 0 means not yet numbered. With the counter at 5, a new shape gets 5 and the counter
    // becomes 6; a shape arriving with ID 9 keeps it and moves the counter to 10, while one with
    // ID 3 leaves the counter at 5.
    if (pShape->GetShapeID() == 0)
        pShape->SetShapeID(m_nNextShapeID++);
    else
        m_nNextShapeID = std::max(m_nNextShapeID, pShape->GetShapeID() + 1);
    // The walk starts from a list of one, so the hook runs for the shape itself and then for
    // everything nested in it, after the model and canvas have been set.
    QZForEachShapeDeep({pShape}, [](CQZDrawShape* s) { CQZDrawShape::NotifyModelHook(s, TRUE); });
}

void CQZDataModel::DetachShape(CQZDrawShape* pShape)
{
    // The hooks run while the shape still has its model and canvas; clearing those first would
    // leave the hooks without them.
    QZForEachShapeDeep({pShape}, [this](CQZDrawShape* s) {
        OnShapeDetached(s);
        CQZDrawShape::NotifyModelHook(s, FALSE);
    });
    pShape->SetParentWnd(nullptr);
    pShape->SetModel(nullptr);
}

void CQZDataModel::InsertShape(CQZDrawShape* pShape) { InsertShapeAt(int(m_shapes.size()), pShape); }

CQZLinkShape* CQZDataModel::AddLinkShape(UINT nLinkType, const std::vector<POINT>& pts, CQZPortShape* pFrom,
                                         CQZPortShape* pTo, int nEndArrow)
{
    // A link needs at least one point; without any, nothing is created.
    if (pts.empty())
        return nullptr;
    auto* link = new CQZLinkShape;
    link->Create(pts.data(), int(pts.size()));
    link->SetLinkStyle(int(nLinkType));
    link->SetEndArrowType(nEndArrow);
    // The ends are connected before insertion, so the canvas is told about a link that already has
    // its ports. Either end may stay null.
    if (pFrom || pTo)
        link->ConnectPorts(pFrom, pTo);
    // Insertion takes the reference, so the model owns the link and the returned pointer is only
    // borrowed.
    InsertShape(link);
    return link;
}

int CQZDataModel::IndexOfShape(const CQZDrawShape* pShape) const
{
    auto it = std::find(m_shapes.begin(), m_shapes.end(), pShape);
    return it == m_shapes.end() ? -1 : int(it - m_shapes.begin());
}

void CQZDataModel::InsertShapeAt(int nIndex, CQZDrawShape* pShape)
{
    // Null and shapes already on the page are ignored; listing a shape twice would lead to it
    // being released twice.
    if (!pShape || std::find(m_shapes.begin(), m_shapes.end(), pShape) != m_shapes.end())
        return;
    // A reference is added only if the shape has none. One that comes from the factory with count
    // 1 keeps that count, and its reference passes to the model.
    if (pShape->GetRefCount() <= 0)
        pShape->AddRef();
    m_shapes.insert(m_shapes.begin() + std::clamp(nIndex, 0, int(m_shapes.size())), pShape);
    // Attaching comes before the canvas call, so the canvas receives a shape that already has its
    // model and ID.
    AttachShape(pShape);
    if (m_pCanvas)
        m_pCanvas->OnShapeAdded(pShape);
    SetModifiedFlag();
}

void CQZDataModel::RemoveShape(CQZDrawShape* pShape)
{
    auto it = std::find(m_shapes.begin(), m_shapes.end(), pShape);
    if (it == m_shapes.end())
        return;
    // The shape leaves the list first, so the canvas no longer finds it on the page, but it stays
    // attached until the canvas has invalidated its area and let go of it.
    m_shapes.erase(it);
    if (m_pCanvas) {
        m_pCanvas->InvalidateShape(pShape);
        m_pCanvas->OnShapeRemoved(pShape);
    }
    DetachShape(pShape);
    // The last step that uses the shape, as it may destroy it. A caller that wants to keep the
    // shape, for instance to insert it again, must hold a reference of its own.
    pShape->Release();
    SetModifiedFlag();
}

void CQZDataModel::ResetContent()
{
    // The history's shapes belong to the content that goes.
    ResetHistory();
    // Moved out so that m_shapes is already empty while the canvas, the hooks and the releases
    // run.
    auto shapes = std::move(m_shapes);
    m_shapes.clear();
    // Links first, so that no link outlives the ports it points to while shapes go.
    std::stable_partition(shapes.begin(), shapes.end(), [](CQZDrawShape* s) { return dynamic_cast<CQZLinkShape*>(s); });
    for (CQZDrawShape* s : shapes) {
        if (m_pCanvas)
            m_pCanvas->OnShapeRemoved(s);
        DetachShape(s);
        s->Release();
    }
}

void CQZDataModel::SetBackDrawComp(CQZBackShape* pBack)
{
    // Setting the same background again must do nothing, since the code below would release it
    // before storing it again.
    if (m_pBack == pBack)
        return;
    if (m_pBack) {
        m_pBack->SetParentWnd(nullptr);
        m_pBack->SetModel(nullptr);
        m_pBack->Release();
    }
    m_pBack = pBack;
    if (m_pBack) {
        // Ownership works as for shapes: a background with no reference gets one, otherwise the
        // caller's reference is taken over.
        if (m_pBack->GetRefCount() <= 0)
            m_pBack->AddRef();
        m_pBack->SetModel(this);
        m_pBack->SetParentWnd(m_pCanvas);
    }
}

void CQZDataModel::SetCanvas(CQZPCanvasCore* pCanvas)
{
    // The model keeps a plain pointer to the canvas. Passing null detaches the shapes and the
    // background from it but leaves them in the model.
    m_pCanvas = pCanvas;
    for (CQZDrawShape* s : m_shapes)
        s->SetParentWnd(pCanvas);
    if (m_pBack)
        m_pBack->SetParentWnd(pCanvas);
}

// ---------------------------------------------------------------- factory

CQZDrawShape* CQZDataModel::DoCreateShapeByType(UINT nType, CRect& rc, CString, CQZToolBoxItem*)
{
    // The shape returned holds one reference and is not on the page. The caller must either insert
    // it, which hands that reference over, or release it.
    CQZDrawShape* p = nullptr;
    switch (nType) {
    case QZ_TYPE_RECT: p = new CQZRectShape; break;
    case QZ_TYPE_ELLIPSE: p = new CQZEllipseShape2; break;
    case QZ_TYPE_LINE: p = new CQZLineShape; break;
    case QZ_TYPE_PATH: p = new CQZPathShape; break;
    case QZ_TYPE_LABEL: p = new CQZPSimpleLabelShape; break;
    case QZ_TYPE_IMAGE: p = new CQZImageShape; break;
    case QZ_TYPE_COMPOSITE: p = new CQZCompositeShape; break;
    case QZ_TYPE_LINK: p = new CQZLinkShape; break;
    case QZ_TYPE_WNDCONTROL: p = new CQZWndControlShape; break;
    case QZ_TYPE_PORTS: p = new CQZDrawPortsShape; break;
    default: return nullptr;
    }
    p->AddRef();
    QZPRect r(rc);
    // A rectangle dragged from bottom right to top left has its edges swapped, so it is put in
    // order before the shape is created.
    r.NormalizeRect();
    p->Create(r, CString());
    // Runs after Create but before the caption and name are set, so a caption or name set in this
    // step is overwritten by the next two lines.
    DoInitCreateShape(p);
    // Uniqueness is checked against shapes already in the model: two rectangles created before
    // either is inserted can both become Rect1.
    p->SetObjectCaption(GetUniqueCaption(p->GetType()));
    p->SetObjectName(GetUniqueName(p->GetType()));
    return p;
}

CQZCompositeShape* CQZDataModel::DoCreateCompositeShapeByType(UINT nType, CRect& rc, void*, CString strFile, UINT,
                                                             CQZToolBoxItem* pItem)
{
    // What the shape factory makes for the id, when that is a composite.
    CQZDrawShape* p = DoCreateShapeByType(nType, rc, strFile, pItem);
    if (auto* comp = dynamic_cast<CQZCompositeShape*>(p))
        return comp;
    // The factory made some other kind of shape; its only reference is dropped so that it does not
    // leak.
    if (p)
        p->Release();
    return nullptr;
}

CQZDrawShape* CQZDataModel::DoCreatePathShapeByType(int nPathType, CRect& rc, CString strCaption, CQZToolBoxItem*)
{
    QZPRect r(rc);
    r.NormalizeRect();
    const std::vector<POINT> pts = QZSimplePathPoints(nPathType, r);
    // No points means there is no outline for this path type, so no shape is made.
    if (pts.empty())
        return nullptr;
    auto* p = new CQZPolygonShape;
    p->AddRef();
    p->Create(pts.data(), int(pts.size()));
    // A caption given by the caller is used as it stands, even if another shape has it; only an
    // empty one is replaced by a generated caption. The name is generated in both cases.
    p->SetObjectCaption(strCaption.IsEmpty() ? GetUniqueCaption(p->GetType()) : strCaption);
    p->SetObjectName(GetUniqueName(p->GetType()));
    return p;
}

void CQZDataModel::DoInitCreateShape(CQZDrawShape*)
{
}

CQZDrawShape* CQZDataModel::AddShapeByTypeNew(UINT nType, const CRect& rc)
{
    // The factory takes a non-const rectangle, so it works on a copy and the caller's stays
    // unchanged.
    CRect r(rc);
    CQZDrawShape* p = DoCreateShapeByType(nType, r, CString(), nullptr);
    // Insertion takes over the factory's reference, so the caller must not release the shape it
    // gets back.
    if (p)
        InsertShape(p);
    return p;
}

CString CQZDataModel::CreateBaseName(UINT nType)
{
    switch (nType) {
    case QZ_TYPE_RECT: return "Rect";
    case QZ_TYPE_ELLIPSE: return "Ellipse";
    case QZ_TYPE_LINE: return "Line";
    case QZ_TYPE_PATH: return "Path";
    case QZ_TYPE_LABEL: return "Label";
    case QZ_TYPE_IMAGE: return "Image";
    case QZ_TYPE_COMPOSITE: return "Group";
    case QZ_TYPE_LINK: return "Link";
    case QZ_TYPE_WNDCONTROL: return "Control";
    default: {
        CString s;
        // The underscore keeps the type apart from the number added later: type 12 with number 1
        // gives Shape12_1, whereas without it the result would equal that of type 1 with number
        // 21.
        s.Format("Shape%u_", nType);
        return s;
    }
    }
}

CString CQZDataModel::CreateBaseCaption(UINT nType)
{
    return CreateBaseName(nType);
}

CString CQZDataModel::GetUniqueName(UINT nType)
{
    const CString base = CreateBaseName(nType);
    if (!m_bUniqueName)
        return base;
    // Takes the lowest free number: with Rect1 and Rect3 on the page the result is Rect2. The loop
    // ends because the model holds a finite number of shapes, and names inside composites count as
    // taken too.
    for (int n = 1;; ++n) {
        CString s;
        s.Format("%s%d", base.GetString(), n);
        if (!FindCompWithName(s))
            return s;
    }
}

CString CQZDataModel::GetUniqueCaption(UINT nType)
{
    const CString base = CreateBaseCaption(nType);
    if (!m_bUniqueCaption)
        return base;
    // Captions are numbered independently of names, so a shape's caption and name can end in
    // different numbers.
    for (int n = 1;; ++n) {
        CString s;
        s.Format("%s%d", base.GetString(), n);
        if (!FindShapeByCaption(s))
            return s;
    }
}

// ---------------------------------------------------------------- lookup

CQZDrawShape* CQZDataModel::FindCompWithName(const CString& strName) const
{
    // An empty name is refused, as it could otherwise match the first shape without one. The
    // caption and key lookups below follow the same rule.
    if (strName.IsEmpty())
        return nullptr;
    return QZFindShapeDeep(m_shapes, [&](CQZDrawShape* s) { return CQZDrawHelper::IsTwoStringEq(s->GetKeyId1(), strName); });
}

CQZDrawShape* CQZDataModel::FindShapeByCaption(const CString& strCaption) const
{
    if (strCaption.IsEmpty())
        return nullptr;
    return QZFindShapeDeep(m_shapes,
                  [&](CQZDrawShape* s) { return CQZDrawHelper::IsTwoStringEq(s->GetObjectCaption(), strCaption); });
}

CQZDrawShape* CQZDataModel::FindShapeWithKey2(const CString& strKey) const
{
    if (strKey.IsEmpty())
        return nullptr;
    return QZFindShapeDeep(m_shapes, [&](CQZDrawShape* s) { return CQZDrawHelper::IsTwoStringEq(s->GetKeyId2(), strKey); });
}

CQZDrawShape* CQZDataModel::FindShapeWithKey3(const CString& strKey) const
{
    if (strKey.IsEmpty())
        return nullptr;
    return QZFindShapeDeep(m_shapes, [&](CQZDrawShape* s) { return CQZDrawHelper::IsTwoStringEq(s->GetKeyId3(), strKey); });
}

CQZDrawShape* CQZDataModel::FindShapeByID(UINT nID) const
{
    // Composites are looked into, and the first match in walk order is returned.
    return QZFindShapeDeep(m_shapes, [&](CQZDrawShape* s) { return s->GetShapeID() == nID; });
}

void CQZDataModel::ShapesAtPt(const POINT& pt, int nTolerance, CQZDrawShapeSet& out) const
{
    // Goes backwards through the z-order, so the topmost shape comes first in out. Results are
    // appended; the caller must pass an empty set if it wants only this point's shapes.
    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
        CQZDrawShape* s = *it;
        if (!s->IsVisible())
            continue;
        QZPRect b = s->GetBoundRect();
        // A quick test by bounds before the exact one. Bounds from 10 to 20 with tolerance 3
        // become 7 to 23, so a point at 8 goes on to HitTest and one at 5 does not. Without the
        // inflation, near misses within the tolerance would be lost.
        b.InflateRect(nTolerance, nTolerance);
        if (b.Contains(pt) && s->HitTest(pt, nTolerance))
            out.push_back(s);
    }
}

CQZDrawShape* CQZDataModel::HitTest(const POINT& pt, int nTolerance) const
{
    CQZDrawShapeSet set;
    ShapesAtPt(pt, nTolerance, set);
    // The front entry is the topmost shape, thanks to the order ShapesAtPt fills the set in.
    return set.empty() ? nullptr : set.front();
}

QZPRect CQZDataModel::GetAllVisibleObjBoundRect() const
{
    QZPRect rc;
    // Hidden shapes do not widen the result, and the page background is not part of it.
    for (CQZDrawShape* s : m_shapes)
        if (s->IsVisible())
            rc = rc.Union(s->GetBoundRect());
    return rc;
}

// ---------------------------------------------------------------- page

void CQZDataModel::SetDesignMode(BOOL b)
{
    // The canvas is notified only when the mode really changes.
    if (m_bDesignMode == b)
        return;
    m_bDesignMode = b;
    if (m_pCanvas)
        m_pCanvas->OnDesignModeChanged();
}

void CQZDataModel::SetPagePosition(const QZPRect& rc)
{
    m_rcPage = rc;
    m_rcPage.NormalizeRect();
    // The background is given the normalized page rectangle, so it keeps covering the page.
    if (m_pBack)
        m_pBack->PositionShape(m_rcPage);
}


// ---------------------------------------------------------------- properties

BOOL CQZDataModel::GetModelPropValue(QZ_VALUE& v, const int& nID)
{
    return QZReadProp(m_props, nullptr, nID, v);
}

BOOL CQZDataModel::GetPropBoolValue(BOOL& b, int nID) const
{
    // The typed getters share one pattern: a local value of the wanted type is filled from the
    // bag, and the caller's variable is written only on success. On FALSE it keeps what it held,
    // so callers can preset a default.
    QZ_VALUE v = QZMakeBoolValue(FALSE);
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    b = v.m_bValue ? TRUE : FALSE;
    return TRUE;
}

BOOL CQZDataModel::GetPropIntValue(int& n, int nID) const
{
    QZ_VALUE v = QZMakeIntValue(0);
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    n = v.m_nValue;
    return TRUE;
}

BOOL CQZDataModel::GetPropDoubleValue(double& d, int nID) const
{
    QZ_VALUE v = QZMakeDoubleValue(0);
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    d = v.m_dValue;
    return TRUE;
}

BOOL CQZDataModel::GetPropStringValue(CString& s, int nID) const
{
    QZ_VALUE v = QZMakeStringValue(CString());
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    s = v.m_strValue;
    return TRUE;
}

BOOL CQZDataModel::GetPropColorValue(COLORREF& cr, int nID) const
{
    QZ_VALUE v = QZMakeColorValue(0);
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    cr = v.m_crValue;
    return TRUE;
}

BOOL CQZDataModel::GetPropFloatValue(float& f, int nID) const
{
    QZ_VALUE v = QZMakeFloatValue(0);
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    f = v.m_fValue;
    return TRUE;
}

BOOL CQZDataModel::GetPropDateValue(COleDateTime& dt, int nID) const
{
    QZ_VALUE v = QZMakeDateValue(COleDateTime(DATE(0)));
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    dt = v.m_dtValue;
    return TRUE;
}

BOOL CQZDataModel::GetPropDWordValue(DWORD& dw, int nID) const
{
    QZ_VALUE v = QZMakeDWordValue(0);
    if (!QZReadProp(m_props, nullptr, nID, v))
        return FALSE;
    dw = v.m_dwValue;
    return TRUE;
}

BOOL CQZDataModel::PutPropValue(int nID, const QZ_VALUE& v)
{
    // The typed put and change methods all come through here, which is how each of them marks the
    // model as modified. The mark is set even if the new value equals the old one.
    m_props.Put(nID, v);
    SetModifiedFlag();
    return TRUE;
}
BOOL CQZDataModel::PutPropBoolValue(int nID, BOOL b)
{
    return PutPropValue(nID, QZMakeBoolValue(b));
}
BOOL CQZDataModel::PutPropIntValue(int nID, int n)
{
    return PutPropValue(nID, QZMakeIntValue(n));
}
BOOL CQZDataModel::PutPropStringValue(int nID, const CString& s)
{
    return PutPropValue(nID, QZMakeStringValue(s));
}
void CQZDataModel::ChangeModelFloatProp(const float& f, const int& nID)
{
    PutPropValue(nID, QZ_VALUE(f));
}
void CQZDataModel::ChangeModelDoubleProp(const double& d, const int& nID)
{
    PutPropValue(nID, QZ_VALUE(d));
}
void CQZDataModel::ChangeModelDateTimeProp(const DATE& dt, const int& nID)
{
    // DATE is a plain double, so the constructor used for doubles could not tell it apart; the
    // named maker keeps it a date. Colours and DWORDs, which share an integer type, need named
    // makers for the same reason.
    PutPropValue(nID, QZ_VALUE::FromDate(dt));
}
void CQZDataModel::ChangeModelColorProp(const COLORREF& cr, const int& nID)
{
    PutPropValue(nID, QZ_VALUE::FromColor(cr));
}
void CQZDataModel::ChangeModelDWordProp(const DWORD& dw, const int& nID)
{
    PutPropValue(nID, QZ_VALUE::FromDWord(dw));
}

void CQZDataModel::NotifyObserver(LONG lCode, CObject* pObj)
{
    m_observers.Notify(this, lCode, pObj);
}

// ---------------------------------------------------------------- screen file

void CQZDataModel::Serialize(CArchive& ar)
{
    int flags = 0;
    SerializeS2(ar, flags);
}

void CQZDataModel::SerializeSimple(CArchive& ar)
{
    int flags = 0;
    SerializeS2(ar, flags);
}

void CQZDataModel::SerializeS2(CArchive& ar, int&)
{
    if (ar.IsStoring()) {
        // The reading half below must take the fields in exactly this order and with the same
        // widths, because the stream carries no field names. A change to the layout needs a new
        // version number and a branch for it when reading.
        ar << int(QZ_LIBRARY_FORMAT_VERSION);
        ar << m_rcPage.left << m_rcPage.top << m_rcPage.right << m_rcPage.bottom;
        ar << m_sizeCanvas.cx << m_sizeCanvas.cy;
        ar << UINT(m_crPage) << UINT(m_crBack) << UINT(m_crPattern);
        ar << UINT(m_nBrushType) << GetGridX() << GetGridY() << int(m_bShowGrid);
        m_props.Serialize(ar);
        ar.WriteCount(m_shapes.size());
        for (CQZDrawShape* s : m_shapes)
            ar.WriteObject(s);
        // Written even when null: the archive then stores a null tag, which the reader sees as a
        // stream without a background.
        ar.WriteObject(m_pBack);
        m_nFileVersion = QZ_LIBRARY_FORMAT_VERSION;
        return;
    }

    // Watches over the shapes created while reading. If an exception leaves this method before
    // Commit, the model still has its old content.
    CQZLoadScope scope;
    const ULONGLONG start = ar.GetPosition();
    int version = 0;
    ar >> version;
    // Checked before anything else is read, since the meaning of the following bytes depends on
    // it. Version 0, negative values and versions newer than this code are refused.
    if (version < 1 || version > QZ_LIBRARY_FORMAT_VERSION)
        ar.ThrowError(CArchiveException::badSchema, start,
                      "a screen format version from 1 to " + std::to_string(QZ_LIBRARY_FORMAT_VERSION) + ", found " +
                          std::to_string(version));
    // The header goes into locals and not into members, so a failure further on cannot leave the
    // model with new page settings and old shapes.
    QZPRect page;
    CSize canvas;
    UINT crPage, crBack, crPattern, brush;
    int gridX, gridY, showGrid;
    ar >> page.left >> page.top >> page.right >> page.bottom >> canvas.cx >> canvas.cy;
    ar >> crPage >> crBack >> crPattern >> brush >> gridX >> gridY >> showGrid;
    CQZPropertyBag props;
    props.Serialize(ar);

    std::vector<CQZDrawShape*> loaded;
    CQZBackShape* pBack = nullptr;
    auto discard = [&]() {
        // Links go first so that none is left pointing at a port deleted before it.
        std::stable_partition(loaded.begin(), loaded.end(), [](CQZDrawShape* s) { return dynamic_cast<CQZLinkShape*>(s); });
        // Drops the one reference that the loop below added to each accepted shape.
        for (CQZDrawShape* s : loaded)
            s->Release();
        loaded.clear();
        if (pBack)
            pBack->Release();
        pBack = nullptr;
    };
    try {
        const ULONGLONG countAt = ar.GetPosition();
        const DWORD_PTR n = ar.ReadCount();
        // Each object needs at least a two-byte tag, so 50 shapes need 100 bytes, and with 99 left
        // the count is rejected. The test stands before reserve so that a damaged count cannot ask
        // for a huge block of memory.
        if (ULONGLONG(n) * 2 > ar.GetRemaining())
            ar.ThrowError(CArchiveException::endOfFile, countAt,
                          std::to_string(n) + " shapes, only " + std::to_string(ar.GetRemaining()) + " bytes left");
        loaded.reserve(size_t(n));
        for (DWORD_PTR i = 0; i < n; ++i) {
            const ULONGLONG objAt = ar.GetPosition();
            auto* s = static_cast<CQZDrawShape*>(ar.ReadObject(RUNTIME_CLASS(CQZDrawShape)));
            if (!s)
                ar.ThrowError(CArchiveException::badClass, objAt, "shape " + std::to_string(i) + ", found the null tag");
            // The claim comes before the shape gets a reference and a place in the list. If it
            // throws, for instance on an object that appeared earlier, discard does not release
            // that object a second time.
            QZClaimReadShape(ar, s, objAt, "shape " + std::to_string(i) + " as a new object");
            s->AddRef();
            loaded.push_back(s);
        }
        const ULONGLONG backAt = ar.GetPosition();
        pBack = static_cast<CQZBackShape*>(ar.ReadObject(RUNTIME_CLASS(CQZBackShape)));
        if (pBack) {
            QZClaimReadShape(ar, pBack, backAt, "a new page background");
            pBack->AddRef();
        }
        // A link can bring a port into the stream that no shape on the page contains. Accepting it
        // would leave the link pointing at a port without an owner.
        if (!scope.Unowned().empty())
            ar.ThrowError(CArchiveException::badIndex, ar.GetPosition(),
                          "every port that a link names to belong to a shape of the page");
    } catch (...) {
        discard();
        // Rethrows the original exception, so SerializeFile can report its message.
        throw;
    }

    // From here on the archive is not read any more, so the old content can go. ResetContent also
    // clears the history, whose shapes belong to the old page.
    scope.Commit();
    ResetContent();
    m_nFileVersion = version;
    m_rcPage = page;
    m_sizeCanvas = canvas;
    m_crPage = crPage;
    m_crBack = crBack;
    m_crPattern = crPattern;
    m_nBrushType = brush;
    m_dGridX = gridX;
    m_dGridY = gridY;
    m_bShowGrid = showGrid != 0;
    m_props = props;
    for (CQZDrawShape* s : loaded) {
        // Added directly and not through InsertShape: the reference was already taken in the read
        // loop, and a load should not count as a modification.
        m_shapes.push_back(s);
        AttachShape(s);
        if (m_pCanvas)
            m_pCanvas->OnShapeAdded(s);
    }
    // Link routes are laid out only after every shape is attached, because a link may end at a
    // shape that comes after it in the list.
    for (CQZDrawShape* s : m_shapes)
        if (auto* l = dynamic_cast<CQZLinkShape*>(s))
            l->RelayoutTrackPoints();
    // A stream without a page background keeps the one the model has (a derived model installs
    // its own when it is made).
    if (pBack) {
        CQZBackShape* pOldBack = m_pBack;
        m_pBack = nullptr;
        if (pOldBack) {
            pOldBack->SetParentWnd(nullptr);
            pOldBack->SetModel(nullptr);
            pOldBack->Release();
        }
        m_pBack = pBack;
        m_pBack->SetModel(this);
        m_pBack->SetParentWnd(m_pCanvas);
    }
    // Cleared last, so that a change flagged while shapes were being attached does not make a
    // freshly loaded page look edited.
    m_bModified = FALSE;
}

void CQZDataModel::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    // Abort closes without raising an error, which suits the failure path; Close can throw, and
    // then the delete below is not reached and the caller still owns the file.
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
    delete pFile;
}

BOOL CQZDataModel::SerializeFile(CFile* pFile, BOOL bStore, const char* lpszPathName)
{
    try {
        // With bNoFlushOnDelete, an archive destroyed by an exception does not write its
        // half-filled buffer to the file. The explicit Close below is therefore what flushes a
        // successful save.
        CArchive ar(pFile, (bStore ? CArchive::store : CArchive::load) | CArchive::bNoFlushOnDelete);
        ar.m_strFileName = lpszPathName;
        SerializeSimple(ar);
        ar.Close();
        // Stays inside the try block: if closing the file fails, the handler reports it and
        // releases the file through Abort. The archive has to be closed first, as it uses the file
        // until then.
        ReleaseFile(pFile, FALSE);
    } catch (const CException& e) {
        m_strLastError = e.what();
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    return TRUE;
}

BOOL CQZDataModel::OpenDocument(const char* lpszPathName)
{
    m_strLastError.Empty();
    auto* pFile = new CFile;
    CFileException fe;
    if (!pFile->Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        m_strLastError = fe.what();
        // The file never opened, so it is deleted directly rather than closed through ReleaseFile.
        delete pFile;
        return FALSE;
    }
    if (pFile->GetLength() == 0) {
        m_strLastError.Format("%s: the file is empty; a screen was expected", lpszPathName);
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    // SerializeFile frees pFile whether it succeeds or fails, so the pointer must not be used
    // after this call.
    if (!SerializeFile(pFile, FALSE, lpszPathName))
        return FALSE;
    // The path changes only after a successful load; a failed one leaves the model with its former
    // path and content.
    m_strPathName = lpszPathName;
    return TRUE;
}

BOOL CQZDataModel::SaveDocument(const char* lpszPathName)
{
    m_strLastError.Empty();
    // A CMirrorFile writes to a temporary file when the target exists and puts it in place on
    // Close, so a save that is aborted leaves the earlier file as it was.
    auto* pFile = new CMirrorFile;
    CFileException fe;
    if (!pFile->Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        m_strLastError = fe.what();
        delete pFile;
        return FALSE;
    }
    if (!SerializeFile(pFile, TRUE, lpszPathName))
        return FALSE;
    m_strPathName = lpszPathName;
    // Cleared only after the file has been closed successfully, so a failed save still counts as
    // unsaved changes.
    m_bModified = FALSE;
    return TRUE;
}

void CQZDataModel::ExportShapesToSVG(CString& strOut)
{
    // Shapes are written in z-order because SVG paints later elements over earlier ones. The
    // surrounding svg element is not added here.
    for (CQZDrawShape* s : m_shapes)
        s->SVG_GenFill(strOut, CString(), CString());
}
