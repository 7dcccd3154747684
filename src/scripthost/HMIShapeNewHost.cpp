#include "scripthost/HMIShapeNewHost.h"

#include "charts/HMIExtendChartShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZPChartData.h"
#include "korvane/QZPChartShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "script/DispatchTable.h"

REGISTER_SHAPE_HOST(CHMIShapeNewHost, "Quillmark.HMIShapeNewHost", "{13D8E646-8A17-4E8B-A798-05AC76909222}",
                    "{5D0920F7-8C85-4ABE-AC90-1B189811CB64}")

CHMIShapeNewHost::CHMIShapeNewHost() = default;
CHMIShapeNewHost::~CHMIShapeNewHost() = default;

void CHMIShapeNewHost::SetChartStyle(short nStyle)
{
    CQZCompositeShape* c = AsCompositeShape();
    if (!c || !c->IsKindOf(RUNTIME_CLASS(CQZPChartShape)))
        return;
    static_cast<CQZPChartShape*>(c)->SetChartStyle(int(nStyle));
    c->UpdateControl();
}

void CHMIShapeNewHost::DefineChartData(short nRows, short nCols)
{
    m_pChartData.reset();
    // The table refuses a negative size (it is then empty), so no cell can lie outside it
    m_pChartData = std::make_unique<CQZPChartData>(int(nCols), int(nRows));
}

void CHMIShapeNewHost::SetChartData(short nRow, short nCol, double dValue)
{
    if (m_pChartData)
        m_pChartData->SetData(nCol, nRow, dValue);
}

void CHMIShapeNewHost::UpdateSimpleChart(const CString&, short nKind)
{
    CQZDrawShape* s = GetShape();
    if (s && m_pChartData && s->IsKindOf(RUNTIME_CLASS(CHMIExtendChartShape))) {
        static_cast<CHMIExtendChartShape*>(s)->UpdateChartData(m_pChartData.get(), BOOL(nKind));
        s->UpdateControl();
    }
    // The table serves one update, whatever the shape is
    m_pChartData.reset();
}

void CHMIShapeNewHost::SetChartRowText(short nRow, const CString& strText)
{
    if (m_pChartData)
        m_pChartData->SetRowText(nRow, strText);
}

void CHMIShapeNewHost::SetChartColText(short nCol, const CString& strText)
{
    if (m_pChartData)
        m_pChartData->SetColText(nCol, strText);
}

const automation::DispatchMap<CHMIShapeHostBase>& CHMIShapeNewHost::ChartEntries()
{
    using H = CHMIShapeNewHost;
    static const auto map = automation::DispatchMap<CHMIShapeHostBase>::Of(dispatchtable::Table<H>(
        "HMIShapeNewHost", {
                               {"SetChartStyle", VT_EMPTY, {VT_I2}, &H::SetChartStyle},
                               {"DefineChartData", VT_EMPTY, {VT_I2, VT_I2}, &H::DefineChartData},
                               {"SetChartData", VT_EMPTY, {VT_I2, VT_I2, VT_R8}, &H::SetChartData},
                               {"UpdateChartData", VT_EMPTY, {}, &H::UpdateChartData},
                               {"UpdateSimpleChart", VT_EMPTY, {VT_BSTR, VT_I2}, &H::UpdateSimpleChart},
                               {"SetChartRowText", VT_EMPTY, {VT_I2, VT_BSTR}, &H::SetChartRowText},
                               {"SetChartColText", VT_EMPTY, {VT_I2, VT_BSTR}, &H::SetChartColText},
                           }));
    return map;
}

const CHMIShapeHostBase::Levels& CHMIShapeNewHost::StaticChain()
{
    static const Map own = Map().Append(CommonEntries()).Append(ChartEntries());
    static const Levels levels = BoundChain(own);
    return levels;
}
