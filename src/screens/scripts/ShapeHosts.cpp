#include "screens/scripts/ShapeHosts.h"

#include "korvane/QZDrawShape.h"
#include "platform/archive/CObject.h"
#include "platform/automation/ProgIdRegistry.h"

namespace {

// The first row whose shape class the shape is decides. Classes that are not part of the
// player (no class record by that name) match nothing.
struct HostRow {
    const char* shapeClasses[3];
    const char* hostClass; // null: the shape's own OLE client item
};

constexpr HostRow kRows[] = {
    {{"CQZLinkShape"}, "CHMIShapeLinkHost"},
    {{"CQZTabShape"}, "CHMIShapeTabHost"},
    {{"CHMIGifShape"}, "CHMIShapeGifHost"},
    {{"CHMIAnimateImageBoxShape"}, "CHMIShapeGifHost"},
    {{"CMyRealTimeChartShape", "CMyListCtrlShape", "CHMIAlarmListShape"}, "CHMIShapeRealChartHost"},
    {{"CQZPNewOleShape"}, nullptr},
    {{"CHMIMediaPlayerShape"}, "CHMIShapeMediaPlayerHost"},
    {{"CHMISwfShape"}, "CHMIShapeSwfHost"},
    {{"QZXNewTableShape"}, "CHMIShapeTableHost"},
    {{"CHMINewPlotShape"}, "CHMIShapeXYChartHost"},
    {{"CExtGridWndShape"}, "CHMIShapeGridHost"},
    {{"CQZPNewGridShape"}, "CHMIShapeGridHost"},
    {{"CHMIListCtrlShape"}, "CHMIShapeListCtrlHost"},
    {{"CHMITreeCtrlShape"}, "CHMIShapeTreeCtrlHost"},
    {{"CHMIAdvanceListBoxShape"}, "CHMIShapeListBoxHost"},
    {{"CQZPOstrelBaseShape"}, "CHMIShapeOstrelHost"},
    {{"CQZPortShape"}, "CHMIShapePortHost"},
    // Every rectangle of the library holds ports, the date-time shape among them: its own row
    // goes before the ports row, or no screen could reach the date host.
    {{"CQZDateTimeShape"}, "CHMIShapeDateHost"},
    {{"CQZDrawPortsShape"}, "CHMIShapePortsHost"},
    {{"CHMIExtendChartShape"}, "CHMIShapeNewHost"},
};

bool IsA(const CQZDrawShape* shape, const char* className)
{
    const CRuntimeClass* rc = className ? CRuntimeClass::FromName(className) : nullptr;
    return rc && shape->IsKindOf(rc);
}

} // namespace

const char* ShapeHostClassName(const CQZDrawShape* pShape)
{
    if (!pShape)
        return nullptr;
    for (const HostRow& row : kRows)
        for (const char* cls : row.shapeClasses)
            if (cls && IsA(pShape, cls))
                return row.hostClass;
    return "CHMIShapeNewHost";
}

QString ShapeHostProgId(const char* hostClass)
{
    return automation::ShapeHostProgId(hostClass);
}

automation::DispatchPtr CreateHostOfClass(const char* hostClass, CQZDrawShape* pShape, const CString& key,
                                          CScriptViewLink* pView)
{
    if (!hostClass || !pShape)
        return nullptr;
    automation::DispatchPtr obj = automation::ProgIdRegistry::Global().CreateByClass(QString::fromLatin1(hostClass));
    auto* host = dynamic_cast<IShapeScriptHost*>(obj.get());
    if (!host)
        return nullptr;
    host->SetShape(pShape, pView);
    host->m_strScriptName = key;
    return obj;
}

automation::DispatchPtr CreateShapeHost(CQZDrawShape* pShape, const CString& key, CScriptViewLink* pView)
{
    return CreateHostOfClass(ShapeHostClassName(pShape), pShape, key, pView);
}
