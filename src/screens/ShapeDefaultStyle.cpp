/*
 * Writes the default style as a run of fields behind a version number and reads it back in the
 * same order, so both branches must change together.
 */
#include "screens/ShapeDefaultStyle.h"

#include "platform/archive/CArchive.h"

void CQZPShapeDefaultStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(kRecordVersion) << UINT(m_crLine) << UINT(m_crFill) << UINT(m_crPattern) << UINT(m_crFont);
        ar << m_nLineWidth << m_nPenStyle << m_nBrushType << m_strFace << m_nFontSize << m_nFontWeight;
        return;
    }
    const ULONGLONG at = ar.GetPosition();
    int version = 0;
    ar >> version;
    if (version != kRecordVersion)
        ar.ThrowError(CArchiveException::badSchema, at,
                      "default shape style record version 1, found " + std::to_string(version));
    UINT line, fill, pattern, font;
    // Read into a local first, so that an archive that throws halfway leaves this object's style
    // as it was.
    CQZPShapeDefaultStyle s;
    ar >> line >> fill >> pattern >> font >> s.m_nLineWidth >> s.m_nPenStyle >> s.m_nBrushType >> s.m_strFace >>
        s.m_nFontSize >> s.m_nFontWeight;
    s.m_crLine = line;
    s.m_crFill = fill;
    s.m_crPattern = pattern;
    s.m_crFont = font;
    *this = s;
}
