#pragma once
// The mixed page of library shapes that the drawing benchmarks measure, and measure other
// pages against: 1,000 rectangles, ellipses, lines, labels and two-shape composites in a
// 40 x 25 grid of 48 x 43 cells on a 1920 x 1080 page, one in ten turned.
#include "korvane/QZDataModel.h"

namespace benchpage {

constexpr int kColumns = 40;
constexpr int kShapes = 1000;
constexpr int kCellWidth = 48;
constexpr int kCellHeight = 43;

// The shape rectangle of grid cell i.
QZPRect CellRect(int i);
void BuildMixedPage(CQZDataModel& model);

}  // namespace benchpage
