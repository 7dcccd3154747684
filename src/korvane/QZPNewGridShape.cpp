// Record layout: QZFormat.h.
#include "korvane/QZPNewGridShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CQZPNewGridShape, CQZRectShape, 0)

CQZPNewGridShape::CQZPNewGridShape()
{
    m_nType = QZ_TYPE_GRID;
}

void CQZPNewGridShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, 1, "CQZPNewGridShape");
}
