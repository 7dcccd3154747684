#pragma once
// The default style of new shapes that a screen carries (field 4 of the screen-file trailer,
// from version 16). The diagram library has no such record of its own yet; this is ours.
//
// Record (little-endian, archive conventions):
//   int      record version (1)
//   COLORREF line colour, fill colour, pattern colour, font colour
//   int      line width, pen style, brush type
//   CString  font face
//   int      font size (points), font weight
// A reader refuses any other record version.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CArchive;

class CQZPShapeDefaultStyle {
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar);
    bool operator==(const CQZPShapeDefaultStyle& o) const = default;

    COLORREF m_crLine = 0x000000;
    COLORREF m_crFill = 0xFFFFFF;
    COLORREF m_crPattern = 0xC0C0C0;
    COLORREF m_crFont = 0x000000;
    int m_nLineWidth = 1;
    int m_nPenStyle = 0;
    int m_nBrushType = 1;
    CString m_strFace = "Arial";
    int m_nFontSize = 9;
    int m_nFontWeight = 400;
};
