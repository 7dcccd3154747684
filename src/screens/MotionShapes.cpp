/*
 * Keeps the link key of two shapes that move or stretch another shape, and stores it after the
 * base class's record. Both classes use SerializeLink, so the added record has one layout and one
 * version check. Copying a shape goes through its assignment operator, which takes the key along.
 */
#include "screens/MotionShapes.h"

#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CQZPMovePathShape, CQZLineShape, 0)
IMPLEMENT_SERIAL(CQZPScaleRefShape, CQZRectShape, 0)

namespace {
constexpr int kMotionRecordVersion = 1;

void SerializeLink(CArchive& ar, CString& key, const char* cls)
{
    if (ar.IsStoring()) {
        ar << kMotionRecordVersion << key;
        return;
    }
    int version = 0;
    ar >> version;
    // With the current version at 1, a stored 0 or 2 throws before the key is read.
    if (version < 1 || version > kMotionRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, cls);
    ar >> key;
}
} // namespace

CQZPMovePathShape::CQZPMovePathShape() { m_nType = QZ_TYPE_MOVEPATH; }

CQZPMovePathShape& CQZPMovePathShape::operator=(const CQZPMovePathShape& src)
{
    CQZLineShape::operator=(src);
    m_strLinkKey = src.m_strLinkKey;
    m_pMoving = nullptr;  // a copy moves nothing until it is linked on its own page
    return *this;
}

void CQZPMovePathShape::Serialize(CArchive& ar)
{
    CQZLineShape::Serialize(ar);
    SerializeLink(ar, m_strLinkKey, "CQZPMovePathShape");
}

BOOL CQZPMovePathShape::SVG_DrawsFigure() const
{
    // An exact class match, so a derived class with its own runtime class gets FALSE.
    return GetRuntimeClass() == RUNTIME_CLASS(CQZPMovePathShape);
}

CQZPScaleRefShape::CQZPScaleRefShape() { m_nType = QZ_TYPE_SCALEREF; }

CQZPScaleRefShape& CQZPScaleRefShape::operator=(const CQZPScaleRefShape& src)
{
    CQZRectShape::operator=(src);
    m_strLinkKey = src.m_strLinkKey;
    return *this;
}

void CQZPScaleRefShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    SerializeLink(ar, m_strLinkKey, "CQZPScaleRefShape");
}

BOOL CQZPScaleRefShape::SVG_DrawsFigure() const
{
    return GetRuntimeClass() == RUNTIME_CLASS(CQZPScaleRefShape);
}
