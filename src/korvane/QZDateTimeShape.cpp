// Record layout: QZFormat.h.
#include "korvane/QZDateTimeShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

// Adds one date and time value to the rectangle shape and carries it through copying and
// archiving.
IMPLEMENT_SERIAL(CQZDateTimeShape, CQZRectShape, 0)

namespace {
constexpr int kRecordVersion = 1;
}

CQZDateTimeShape::CQZDateTimeShape()
{
    m_nType = QZ_TYPE_DATETIME;
}

CQZDateTimeShape& CQZDateTimeShape::operator=(const CQZDateTimeShape& src)
{
    CQZRectShape::operator=(src);
    m_dtValue = src.m_dtValue;
    return *this;
}

void CQZDateTimeShape::Serialize(CArchive& ar)
{
    // The base part and the record version come before the value in both directions, so the order
    // must not change.
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZDateTimeShape");
    if (ar.IsStoring()) {
        ar << double(DATE(m_dtValue));
        return;
    }
    double dt = 0;
    ar >> dt;
    m_dtValue = COleDateTime(DATE(dt));
}
