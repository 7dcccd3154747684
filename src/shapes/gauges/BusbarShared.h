#pragma once
// What the busbars of a one-line diagram do alike: the horizontal busbar and its junction dot
// here, the vertical busbar among the drawn shapes. They draw a bar from their corner points,
// a caption box centred on the label anchor and a framed value box at the second text point,
// and store both anchors after the library rectangle's record:
//
//   double label anchor x, y; double value anchor x, y   (records of format version 48 on)
//   int    label anchor x, y; int    value anchor x, y   (older records: POINTs, widened)
//   CString value text
//
// The half-thickness of a bar (and the radius of a dot) is the int property P_ID_BUS_WIDTH;
// a value from a damaged file is kept within 0 ... kMaxBusWidth where it sizes a rectangle, so
// that no coordinate can overflow. The value boxes show while the application's switch
// gfxData.m_bShowBusValue is on, as it is from start-up.
#include "korvane/QZPortShape.h"

class CArchive;

enum : int {
    P_ID_BUS_LABEL = 3008,
    P_ID_BUS_WIDTH = 3016,
};

namespace hmibus {

constexpr int kMaxBusWidth = 1000;

// P_ID_BUS_WIDTH, or the preset when the shape has no such property, kept within range.
int BusWidth(const CQZDrawShape& shape, int nPreset);
// The bounding rectangle of the shape's first four points (its corners).
QZPRect PointsBoundRect(const CQZDrawShape& shape);
// The same of the tracking copies of the corners, while the shape is dragged.
QZPRect TrackPointsBoundRect(const CQZDrawShape& shape);
// The centre of a rectangle by halving its sums, truncated toward zero (-5 ... 0 gives -2).
QZPPoint CenterPoint(const QZPRect& rc);
// A coordinate moved by d, kept within int (corner points come from files).
LONG Offset(LONG v, long long d);
// TRUE when the shape is among its canvas's selected shapes.
BOOL IsShapeSelected(const CQZDrawShape& shape);

// A box of the size centred on the point, normalised.
QZPRect CentredBox(const POINT& pt, const CSize& size);
// The extent of a text in the shape's font, measured in the shape's corners widened by the
// library's measuring margin.
CSize MeasureText(CQZDrawShape& shape, CDC* pDC, const CString& strText);
// Adds a box to a hit area (its four corners, closed) and to a bounding rectangle.
void AddBox(CQZArea* pArea, QZPRect& rcBound, const QZPRect& box);
// The hit area from the shape's points, and the bounding rectangle it gives.
QZPRect BuildPointsArea(CQZDrawShape& shape, CQZArea* pArea);

// The first steps of a busbar's creation: the corner points, the caption and the library's
// creation of a shape with ports.
void CreateBar(CQZDrawPortsShape& shape, const QZPRect& rc, const CString& strCaption);
// Measures the caption box (text + 4, 4) and, while the value boxes show, the value box
// (text + 10, 4) again; the hit area follows when a size changed.
void MeasureBoxes(CQZDrawShape& shape, CDC* pDC, const CString& strValueText, CSize& sizeCaption, CSize& sizeValue);

// The drawing order of a busbar: nothing while hidden; pending updates; the shadow; then the
// shape's own drawing between PrepareDC and ClearDC. No port marks.
void DrawInOrder(CQZDrawShape& shape, CDC* pDC);
// The caption in its box, in the busbar colours: red while selected, the library's disabled
// text colour while property 1733 says so, else the font colour. While the label is edited in
// place only the edit box is drawn.
void DrawLabel(CQZDrawShape& shape, CDC* pDC, const QZPRect& rc, int nMode);
// A value box: filled with the pattern colour, framed one unit, the text laid out a line per
// line break.
void DrawValueBox(CQZDrawShape& shape, CDC* pDC, const QZPRect& box, const CString& strText, COLORREF crText,
                  COLORREF crFrame);
// A box outline through five points (closed), turned by nAngle10 about ptCentre, drawn with
// the visual proxy's plain polyline.
void DrawBoxOutline(CDC* pDC, const QZPRect& box, int nAngle10, const POINT& ptCentre);
// A box outline with MoveTo and LineTo.
void DrawBoxLines(CDC* pDC, const QZPRect& box);

// Where a segment crosses the rectangle's sides (top, right, bottom, left, the search ending at
// the second crossing). Exactly one crossing gives TRUE with the point moved 11 inward from the
// side it lies on, along the axes nInward names; none or two give FALSE and leave pt alone.
enum : int { kInwardVertical = 1, kInwardHorizontal = 2, kInwardAll = 3 };
BOOL CrossPoint(const QZPRect& rc, const QZPLine& line, POINT& pt, int nInward);
// The same on the rectangle widened by nGrow on every side.
BOOL CrossPoint(const QZPRect& rc, int nGrow, const QZPLine& line, POINT& pt, int nInward);

// The two anchors after the library's record, by the record's version; the integer and
// tracking forms are rebuilt from what was read. SerializeRecord adds the value text.
void SerializeAnchors(CQZDrawShape& shape, CArchive& ar);
void SerializeRecord(CQZDrawShape& shape, CArchive& ar, CString& strValueText);
// The label and bar width records a busbar class declares.
void DeclareBusProps(QZPCustPropArray& props, const char* pszLabel, int nWidth);

} // namespace hmibus
