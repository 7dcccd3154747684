// The screen model's creation operations for scripts: each makes a shape of one family, puts
// it on the page and records it in the undo history, whose step takes it off again.
#include "korvane/QZDataModel.h"

#include "korvane/QZArcShapes.h"
#include "korvane/QZBasicShapes.h"
#include "korvane/QZCalloutShapes.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDimLineShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZGridShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPNewGridShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRichTextShape.h"
#include "korvane/QZXNewTableShape.h"

#include <cmath>
#include <limits>

namespace {

// A shape put on the page: undoing takes it off (the step keeps it alive), redoing puts it
// back where it was.
class CQZInsertShapeAction : public CQZUndoAction {
public:
    CQZInsertShapeAction(CQZDataModel* pModel, CQZDrawShape* pShape)
        : m_pModel(pModel), m_pShape(pShape), m_nIndex(pModel->IndexOfShape(pShape))
    {
        m_pShape->AddRef();
    }
    ~CQZInsertShapeAction() override { m_pShape->Release(); }
    void Undo() override { m_pModel->RemoveShape(m_pShape); }
    void Redo() override
    {
        if (m_pModel->IndexOfShape(m_pShape) >= 0)
            return;
        m_pShape->AddRef();  // the reference the model takes over
        m_pModel->InsertShapeAt(m_nIndex, m_pShape);
    }

private:
    CQZDataModel* m_pModel;
    CQZDrawShape* m_pShape;
    int m_nIndex;
};

void RecordInsert(CQZDataModel* pModel, CQZDrawShape* pShape)
{
    pModel->AddUndoAction(std::make_unique<CQZInsertShapeAction>(pModel, pShape));
}

// Names a shape made here, hands it to the page with its one reference and records the step;
// a shape whose creation failed is let go.
template <class T>
T* Place(CQZDataModel* pModel, T* p, BOOL bCreated)
{
    if (!bCreated) {
        delete p;
        return nullptr;
    }
    p->AddRef();
    p->SetObjectCaption(pModel->GetUniqueCaption(p->GetType()));
    p->SetObjectName(pModel->GetUniqueName(p->GetType()));
    pModel->InsertShape(p);
    RecordInsert(pModel, p);
    return p;
}

QZPRect Normal(const QZPRect& rc)
{
    QZPRect r = rc;
    r.NormalizeRect();
    return r;
}

void GiveEndArrow(CQZDrawShape* p, BOOL bFlag)
{
    if (p && bFlag)
        p->SetEndArrowType2(gfxData.m_nDefaultArrowType);
}

} // namespace

CQZDrawShape* CQZDataModel::AddShapeByType(UINT nType, const QZPRect& rc, const CString& strText)
{
    CRect r(Normal(rc));
    CQZDrawShape* p = DoCreateShapeByType(nType, r, strText, nullptr);
    if (!p)
        return nullptr;
    if (!strText.IsEmpty())
        p->SetObjectCaption(strText);
    InsertShape(p);
    RecordInsert(this, p);
    return p;
}

CQZCompositeShape* CQZDataModel::AddCompositeShapeByType(UINT nType, const QZPRect& rc,
                                                         const std::vector<QZPFloat>& ports, const CString& strText,
                                                         UINT nResID)
{
    CRect r(Normal(rc));
    CQZCompositeShape* p = DoCreateCompositeShapeByType(nType, r, nullptr, strText, nResID, nullptr);
    if (!p)
        return nullptr;
    for (const QZPFloat& f : ports) {
        bool have = false;
        for (int i = 0; i < p->GetPortsCount() && !have; ++i)
            have = p->GetPortAt(i)->GetFracX() == f.x && p->GetPortAt(i)->GetFracY() == f.y;
        if (!have)
            p->CreateDefaultPort(f.x, f.y);
    }
    if (!strText.IsEmpty())
        p->SetObjectCaption(strText);
    InsertShape(p);
    RecordInsert(this, p);
    return p;
}

CQZCompositeShape* CQZDataModel::AddCompositeShapeWithoutUndo(const CString& strText, const QZPRect& rc, BOOL bWithPort)
{
    auto* p = new CQZCompositeShape;
    p->AddRef();
    p->Create(Normal(rc), CString());
    p->RemoveAllPorts();
    if (bWithPort)
        p->CreateDefaultPort(0.5, 0.5);
    p->SetObjectCaption(strText.IsEmpty() ? GetUniqueCaption(p->GetType()) : strText);
    p->SetObjectName(GetUniqueName(p->GetType()));
    InsertShape(p);
    return p;
}

CQZPortShape* CQZDataModel::AddPortShape(UINT nType, const POINT& pt, CQZDrawPortsShape* pOwner)
{
    CQZPortShape* port = nullptr;
    if (pOwner) {
        const QZPRect rc = Normal(pOwner->GetDrawRect());
        const double fx = rc.Width() > 0 ? double(pt.x - rc.left) / rc.Width() : 0.5;
        const double fy = rc.Height() > 0 ? double(pt.y - rc.top) / rc.Height() : 0.5;
        port = pOwner->CreateDefaultPort(fx, fy);
    } else {
        auto* holder = new CQZDrawPortsShape;
        const BOOL ok = holder->Create(QZPRect(pt.x - 6, pt.y - 6, pt.x + 6, pt.y + 6), CString());
        if (ok)
            holder->RemoveAllPorts();
        if (!Place(this, holder, ok))
            return nullptr;
        port = holder->CreateDefaultPort(0.5, 0.5);
    }
    if (port)
        port->SetPortType(int(nType));
    return port;
}

CQZDrawShape* CQZDataModel::AddDimLineShape(UINT nType, const POINT& pt1, const POINT& pt2, int nValue, BOOL)
{
    CQZDimLineShape* p = nullptr;
    switch (nType) {
    case QZ_TYPE_HORZ_DIMLINE: p = new CQZPHorzDimLineShape; break;
    case QZ_TYPE_VERT_DIMLINE: p = new CQZPVertDimLineShape; break;
    case QZ_TYPE_RADIUS_DIMLINE: p = new CQZPRadiusDimLineShape; break;
    default: p = new CQZDimLineShape; break;
    }
    return Place(this, p, p->CreateByTwoPoints(pt1, pt2, nValue, CString()));
}

CQZDrawShape* CQZDataModel::AddCalloutShape(UINT nType, const POINT& pt1, const POINT& pt2, int nA, int nB, BOOL)
{
    if (nType == QZ_TYPE_CAPTION) {
        auto* p = new CQZCaptionShape;
        return Place(this, p, p->Create(pt1, pt2, nA, nB));
    }
    CQZPCalloutShape* p = nullptr;
    switch (nType) {
    case QZ_TYPE_ROUND_CALLOUT: p = new CQZPRoundCalloutShape; break;
    case QZ_TYPE_CLOUD_CALLOUT: p = new CQZPCloudCalloutShape; break;
    default: p = new CQZPRectCalloutShape; break;
    }
    return Place(this, p, p->Create(pt1, pt2, nA, nB));
}

CQZDrawShape* CQZDataModel::AddArcLineShape(UINT, const POINT& pt1, const POINT& pt2, int nValue, BOOL)
{
    auto* p = new CQZPArcShape;
    return Place(this, p, p->Create(pt1, pt2, nValue));
}

CQZDrawShape* CQZDataModel::AddArcLine2Shape(UINT nType, const QZPRect& rc, const POINT& pt1, const POINT& pt2,
                                             int nDirection)
{
    const QZPRect r = Normal(rc);
    switch (nType) {
    case QZ_TYPE_PIE: {
        auto* p = new CQZPPieShape;
        return Place(this, p, p->Create(r, pt1, pt2, nDirection));
    }
    case QZ_TYPE_CHORD: {
        auto* p = new CQZPChordShape;
        return Place(this, p, p->Create(r, pt1, pt2, nDirection));
    }
    default: {
        auto* p = new CQZPArcShape2;
        return Place(this, p, p->Create(r, pt1, pt2, nDirection));
    }
    }
}

CQZDrawShape* CQZDataModel::AddTabelShape(UINT, const QZPRect& rc, int nRows, int nCols, BOOL, BOOL, BOOL)
{
    if (nRows < 1 || nCols < 1)
        return nullptr;
    auto* p = new CQZGridShape;
    return Place(this, p, p->Create(Normal(rc), nRows, nCols, CString()));
}

CQZDrawShape* CQZDataModel::AddNewTabelShape(UINT, const QZPRect& rc, int nRows, int nCols)
{
    if (nRows < 1 || nCols < 1)
        return nullptr;
    auto* p = new QZXNewTableShape;
    const BOOL ok = p->Create(Normal(rc), CString());
    if (ok)
        p->init(nRows, nCols);
    return Place(this, p, ok && p->GetRows() == nRows && p->GetColumns() == nCols);
}

CQZDrawShape* CQZDataModel::AddNewGridShape(UINT, const QZPRect& rc)
{
    auto* p = new CQZPNewGridShape;
    return Place(this, p, p->Create(Normal(rc), CString()));
}

CQZDrawShape* CQZDataModel::AddNewRichShape(UINT, const QZPRect& rc)
{
    auto* p = new CQZPRichTextShape;
    return Place(this, p, p->Create(Normal(rc), CString()));
}

CQZLinkShape* CQZDataModel::AddLinkShape2(UINT nLinkType, const std::vector<POINT>& pts, CQZPortShape* pFrom,
                                          CQZPortShape* pTo, int nLast)
{
    CQZLinkShape* link = AddLinkShape(nLinkType, pts, pFrom, pTo, nLast);
    if (link) {
        link->SetObjectCaption(GetUniqueCaption(link->GetType()));
        link->SetObjectName(GetUniqueName(link->GetType()));
        RecordInsert(this, link);
    }
    return link;
}

BOOL CQZDataModel::ToBeLinked(const CQZPortShape* pFrom, const CQZPortShape* pTo) const
{
    return pFrom && pTo && pFrom != pTo && !pFrom->IsInSameNode(pTo);
}

CQZDrawShape* CQZDataModel::AddPolylineShape2(UINT, const std::vector<POINT>& pts, BOOL bFlag)
{
    if (pts.empty())
        return nullptr;
    auto* p = new CQZLineShape;
    CQZDrawShape* s = Place(this, p, p->Create(pts.data(), int(pts.size())));
    GiveEndArrow(s, bFlag);
    return s;
}

CQZDrawShape* CQZDataModel::AddFreeLineShape(UINT nType, const std::vector<POINT>& pts, BOOL bFlag)
{
    return AddPolylineShape2(nType, pts, bFlag);
}

CQZDrawShape* CQZDataModel::AddPolygonShape2(UINT, const std::vector<POINT>& pts)
{
    if (pts.empty())
        return nullptr;
    auto* p = new CQZPolygonShape;
    return Place(this, p, p->Create(pts.data(), int(pts.size())));
}

CQZDrawShape* CQZDataModel::AddBezierShape(UINT nType, const std::vector<POINT>& pts, BOOL bFlag)
{
    if (pts.empty())
        return nullptr;
    CQZBezierLineShape* p = nType == QZ_TYPE_EXT_BEZIER ? new CQZPExtBezierLineShape : new CQZBezierLineShape;
    CQZDrawShape* s = Place(this, p, p->Create(pts.data(), int(pts.size())));
    GiveEndArrow(s, bFlag);
    return s;
}

CQZDrawShape* CQZDataModel::AddCloseBezierShape2(UINT, const std::vector<POINT>& pts)
{
    if (pts.empty())
        return nullptr;
    auto* p = new CQZCloseBezierShape;
    return Place(this, p, p->Create(pts.data(), int(pts.size())));
}

CQZPortShape* CQZDataModel::PickNearestPort(const POINT& pt, int nDistance) const
{
    CQZPortShape* best = nullptr;
    double bestDist = std::numeric_limits<double>::max();
    QZForEachShapeDeep(m_shapes, [&](CQZDrawShape* s) {
        auto* ports = dynamic_cast<CQZDrawPortsShape*>(s);
        if (!ports)
            return;
        for (int i = 0; i < ports->GetPortsCount(); ++i) {
            CQZPortShape* port = ports->GetPortAt(i);
            const QZPPoint c = port->GetPortCenter();
            const double d = std::hypot(double(c.x - pt.x), double(c.y - pt.y));
            if (d < bestDist && (nDistance < 0 || d <= nDistance)) {
                best = port;
                bestDist = d;
            }
        }
    });
    return best;
}

void CQZDataModel::AddShape(CQZDrawShape* pShape)
{
    if (!pShape || FindShape(pShape) || pShape->GetModel())
        return;
    InsertShape(pShape);
    RecordInsert(this, pShape);
}

void CQZDataModel::ReplaceShape(CQZDrawShape* pOld, CQZDrawShape* pNew)
{
    const int i = IndexOfShape(pOld);
    if (i < 0 || !pNew || pNew == pOld || FindShape(pNew) || pNew->GetModel())
        return;
    // The old shape's references (history steps among them) keep it as long as they need it.
    ResetHistory();
    RemoveShape(pOld);
    InsertShapeAt(i, pNew);
}

BOOL CQZDataModel::ScaleAllShapes(double dScaleX, double dScaleY)
{
    if (!(dScaleX > 0) || !(dScaleY > 0))
        return FALSE;
    for (CQZDrawShape* s : m_shapes)
        s->ScaleShape(dScaleX, dScaleY, m_rcPage.left, m_rcPage.top);
    SetModifiedFlag();
    SetRectsDirty();
    return TRUE;
}
