#pragma once
// The stored form of a time chart, as the designer writes it after the rectangle shape's own
// part of a screen file (little-endian; int32 and uint32 are 4 bytes, a bool is an int32 read
// as true when not 0, a string is the archive's string form, a rectangle is left, top, right,
// bottom as int32, a colour is a uint32 0x00BBGGRR):
//
//   chart     version uint32 (0, or 1 and up), spare colour 1, spare colour 2, overlay text colour
//             (uint32 each), filled zoom rectangle, show legend, legend side, cursor snapping,
//             snap distance, margins left/top/right/bottom, axis spacing, current series
//             (int32 each);
//             series count uint32, then each series; x-axis count uint32, then each axis;
//             y-axis count uint32, then each axis; measurement count uint32, then 16 bytes each
//             (start series, start point, end series, end point, int32); extra element count
//             int32, then each element: version 0 its own fields without a class tag, version
//             1 and up its kind (int32: 0 label, 1 notation) and then its fields;
//             version 1 and up only: for each x axis and then each y axis, its scale (int32: 1
//             linear, 0 logarithmic) and the text (string) of each of its reference lines.
//   element   highlighted, spare A, spare B, selected, editing, visible, editable (int32 each),
//             bounds (4 x int32), colour (uint32): 48 bytes
//   label     element; text (string); font (raw 60-byte ANSI LOGFONT); background, second
//             colour (uint32); border, transparent (int32); text format (uint32); anchor series
//             (int32)
//   notation  element; x, y (double); series, point (int32); text (string)
//   series    element; point count int32, then count x 16 bytes (x, y double); range start,
//             range end, x axis, y axis, series number, line width, fill style, marker kind,
//             marker symbol, marker size (int32); spare (uint32); show markers, fill area,
//             inverting fill (int32); fill partner (int16); fill colour (uint32); name (string);
//             draw style (int32)
//   axis      (no element fields) auto scale, visible, grid (int32); label format, title
//             (string); full max, full min, visible max, visible min, step (double); position
//             y, position x, vertical, tick length, label gap (int32); colour, grid colour,
//             grid style (uint32); tick area (double); date labels (int32); marker block, span
//             (double); length, marker size, side, show series markers (int32); band count
//             uint32, then 288 bytes each (from, to double; colour, second colour uint32; fill
//             style int32; text 260 bytes, zero-terminated); reference-line count uint32, then
//             88 bytes each (value double; colour uint32; flag, show value byte; 2 spare bytes;
//             pen style int32; width int16; 2 spare bytes; font 60-byte LOGFONT; 4 bytes that
//             carry nothing); label font, title font (60-byte LOGFONT each)
//   LOGFONT   height, width, escapement, orientation, weight (int32); italic, underline,
//             strike-out, charset, out precision, clip precision, quality, pitch and family
//             (byte); face name (32 bytes, zero-terminated when shorter)
//
// The designer's form (version 0) does not hold whether an axis is logarithmic, the text of a
// reference line, or the kind of an extra element; its extra elements (labels and notations
// after the title label) cannot be told apart when read, so a version-0 stream that holds any
// is refused as a whole. The chart writes version 1 only when it holds one of these, and the
// designer's form otherwise, so that such a chart's bytes stay as they were.
//
// Every count is checked against the bytes left before anything is allocated, and the chart
// reads into fresh arrays that replace its own only once the whole record has been read.
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/GdiDefs.h"

namespace timechart_stream {

constexpr UINT kLogFontBytes = 60;
constexpr UINT kElementBytes = 48;
constexpr UINT kBandBytes = 288;
constexpr UINT kReferenceLineBytes = 88;
constexpr UINT kMeasurementBytes = 16;
constexpr UINT kPointBytes = 16;
// Fewer bytes than any stored series or axis can take, to bound their counts.
constexpr UINT kMinSeriesBytes = kElementBytes + 4 + 4 * 10 + 4 + 4 * 3 + 2 + 4 + 1 + 4;
constexpr UINT kMinAxisBytes = 4 * 3 + 1 + 1 + 8 * 5 + 4 * 5 + 4 * 3 + 8 + 4 + 8 * 2 + 4 * 4 + 4 + 4 + 2 * kLogFontBytes;

void WriteLogFont(CArchive& ar, const LOGFONT& lf);
// Always takes 60 bytes; the face name is kept within its field and terminated, and a height
// or width beyond 1000 pixels is read as 1000.
void ReadLogFont(CArchive& ar, LOGFONT& lf);
BOOL ReadBool(CArchive& ar);
// A count of items of at least nItemBytes each, refused (naming what) when the bytes left
// cannot hold them.
UINT ReadCount(CArchive& ar, UINT nItemBytes, const char* lpszWhat);

} // namespace timechart_stream
