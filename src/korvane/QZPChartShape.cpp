// Record layout: QZFormat.h.
#include "korvane/QZPChartShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CQZPChartShape, CQZCompositeShape, 0)

namespace {
constexpr int kRecordVersion = 1;
}

CQZPChartShape::CQZPChartShape()
{
    m_nType = QZ_TYPE_CHART;
}

CQZPChartShape::CQZPChartShape(const CQZPChartShape& src) : CQZCompositeShape()
{
    *this = src;
}

CQZPChartShape& CQZPChartShape::operator=(const CQZPChartShape& src)
{
    if (this == &src)
        return *this;
    CQZCompositeShape::operator=(src);
    m_nChartStyle = src.m_nChartStyle;
    m_data = src.m_data;
    return *this;
}

void CQZPChartShape::UpdateData(const CQZPChartData* pData)
{
    if (pData)
        m_data = *pData;
}

void CQZPChartShape::Serialize(CArchive& ar)
{
    CQZCompositeShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZPChartShape");
    if (ar.IsStoring())
        ar << m_nChartStyle;
    else
        ar >> m_nChartStyle;
    m_data.Serialize(ar);
}
