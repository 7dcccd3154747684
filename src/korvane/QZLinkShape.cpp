// Record layout: QZFormat.h.
#include "korvane/QZLinkShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLoadContext.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CQZLinkShape, CQZDrawShape, 0)

CQZLinkShape::CQZLinkShape()
{
    m_nType = QZ_TYPE_LINK;
    m_bPolyObject = TRUE;
    m_nBrushType = 0;
}

CQZLinkShape::CQZLinkShape(const CQZLinkShape& src) : CQZDrawShape()
{
    *this = src;
}

CQZLinkShape::~CQZLinkShape()
{
    Disconnect();
}

CQZLinkShape& CQZLinkShape::operator=(const CQZLinkShape& src)
{
    if (this == &src)
        return *this;
    CQZDrawShape::operator=(src);
    m_nLinkStyle = src.m_nLinkStyle;
    m_nStartArrow = src.m_nStartArrow;
    m_nEndArrow = src.m_nEndArrow;
    return *this;
}

CQZDrawShape* CQZLinkShape::Copy()
{
    return new CQZLinkShape(*this);
}

BOOL CQZLinkShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZDrawShape::Create(rc, strCaption);
    m_points = {rc.TopLeft(), rc.BottomRight()};
    SyncPointForms();
    UpdateRectFromPoints();
    return TRUE;
}

void CQZLinkShape::ConnectPorts(CQZPortShape* pFrom, CQZPortShape* pTo)
{
    Disconnect();
    m_pFromPort = pFrom;
    m_pToPort = pTo;
    if (pFrom)
        pFrom->AddLinkShape(this);
    if (pTo)
        pTo->AddLinkShape(this);
    RelayoutTrackPoints();
}

void CQZLinkShape::Disconnect()
{
    if (m_pFromPort)
        m_pFromPort->RemoveLinkShape(this);
    if (m_pToPort)
        m_pToPort->RemoveLinkShape(this);
    m_pFromPort = m_pToPort = nullptr;
}

void CQZLinkShape::OnPortDeleted(CQZPortShape* pPort)
{
    if (m_pFromPort == pPort)
        m_pFromPort = nullptr;
    if (m_pToPort == pPort)
        m_pToPort = nullptr;
    pPort->RemoveLinkShape(this);
}

CQZPortShape* CQZLinkShape::GetOtherPort(const CQZPortShape* pPort) const
{
    if (pPort == m_pFromPort)
        return m_pToPort;
    if (pPort == m_pToPort)
        return m_pFromPort;
    return nullptr;
}

void CQZLinkShape::RelayoutTrackPoints()
{
    if (m_points.size() < 2)
        m_points.resize(2);
    if (m_pFromPort)
        m_points.front() = m_pFromPort->GetPortCenter();
    if (m_pToPort)
        m_points.back() = m_pToPort->GetPortCenter();
    SyncPointForms();
    UpdateRectFromPoints();
}

void CQZLinkShape::Serialize(CArchive& ar)
{
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        // An end whose port no longer belongs to a shape of this link's model is saved open, so
        // that the stream never names a port without its owner.
        auto storable = [this](CQZPortShape* p) -> CQZPortShape* {
            if (!p || !p->GetParentComp())
                return nullptr;
            return p->GetParentComp()->GetModel() == GetModel() ? p : nullptr;
        };
        ar.WriteObject(storable(m_pFromPort));
        ar.WriteObject(storable(m_pToPort));
        ar << m_nLinkStyle << m_nStartArrow << m_nEndArrow;
        return;
    }
    Disconnect();
    CQZPortShape* ends[2] = {nullptr, nullptr};
    for (auto& end : ends) {
        end = static_cast<CQZPortShape*>(ar.ReadObject(RUNTIME_CLASS(CQZPortShape)));
        if (end && !end->GetParentComp())
            if (CQZLoadScope* scope = CQZLoadScope::Current())
                scope->NoteUnowned(end);
    }
    m_pFromPort = ends[0];
    m_pToPort = ends[1];
    if (m_pFromPort)
        m_pFromPort->AddLinkShape(this);
    if (m_pToPort)
        m_pToPort->AddLinkShape(this);
    ar >> m_nLinkStyle >> m_nStartArrow >> m_nEndArrow;
    if (m_points.size() < 2) {
        m_points.resize(2);
        SyncPointForms();
    }
}

void CQZLinkShape::OnDrawFlat(CDC* pDC)
{
    if (m_points.size() < 2)
        return;
    YJDraw()->DoDrawPolyLine(pDC, m_points.data(), int(m_points.size()));
    if (m_nEndArrow)
        QZDrawArrowHead(pDC, m_points[m_points.size() - 2], m_points.back(), m_nLineWidth, m_crLine);
}

BOOL CQZLinkShape::SVG_DrawsFigure() const
{
    return GetRuntimeClass() == RUNTIME_CLASS(CQZLinkShape);
}

void CQZLinkShape::SVG_GenFill(CString& strOut, CString, CString)
{
    if (m_points.size() < 2 || SVG_GenPictureInstead(strOut, FALSE))
        return;
    const int width = SVG_LineWidth();
    CQZDrawHelper::SVG_PolyLine(strOut, m_points.data(), int(m_points.size()), m_crLine, width, m_nPenStyle);
    if (m_nEndArrow)
        QZArrowHeadSVG(strOut, m_points[m_points.size() - 2], m_points.back(), m_nLineWidth, width, m_crLine);
}
