/*
 * Loads a composite symbol from its resource template, lays out ports by fractions of its size,
 * and finds parts inside it through a pointer that is checked against the composite's children
 * before reuse.
 */
#include "shapes/gauges/TemplateComposite.h"

namespace hmishape {

BOOL CreateFromTemplate(CQZCompositeShape& shape, const QZPRect& rc, const CString& strCaption, UINT nTemplateId)
{
    QZPRect r(rc);
    r.NormalizeRect();
    shape.SetCornerPoints(r);
    shape.CQZDrawPortsShape::Create(r, strCaption);
    shape.UpdatePosition();
    const BOOL bLoaded = shape.LoadFromResource(nTemplateId, "CompsRes", FALSE);
    // Taken after the load, because the loaded size replaces the requested one; of r only the
    // top-left corner still counts.
    const QZPRect snap = shape.GetSnapRect();
    shape.SetObjectCaption(strCaption);
    shape.PositionShape(QZPRect(r.left, r.top, r.left + snap.Width(), r.top + snap.Height()));
    return bLoaded;
}

void SetPortsAt(CQZDrawPortsShape& shape, std::initializer_list<std::pair<double, double>> fractions)
{
    shape.RemoveAllPorts();
    for (const auto& [fx, fy] : fractions)
        shape.CreateDefaultPort(fx, fy);
}

void SetTankPorts(CQZDrawPortsShape& shape)
{
    SetPortsAt(shape, {{0.5, 0.5}, {0.0, 0.5}, {1.0, 0.5}, {0.5, 0.0}, {0.5, 1.0}});
}

CQZDrawShape* CTemplatePart::Get(const CQZCompositeShape& owner)
{
    // The kept pointer is only compared with the current children, not dereferenced, so it may
    // outlive its part.
    if (m_pPart && QZFindShapeDeep(owner.GetChildren(), [this](CQZDrawShape* s) { return s == m_pPart; }))
        return m_pPart;
    m_pPart = m_by == By::Key ? owner.FindShapeWithKey1(m_pszText) : owner.FindShapeWithCaption(m_pszText);
    return m_pPart;
}

}  // namespace hmishape
