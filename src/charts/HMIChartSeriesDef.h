#pragma once
// One series of a live chart and the reading of the series definition text that declares them.
//
// The text is a list of items separated by "@"; an item is "key$value" or a bare value (the
// key is kept by the name-value list and used by no chart). A value is a list of fields
// separated by ","; fields 1 to 5 are read, later ones ignored, and an item with fewer than
// five fields or an empty value gives nothing:
//
//   1  colour RRGGBB, three hex pairs read in order (an unreadable pair stays 0)
//   2  lower end of the value axis (atof)
//   3  upper end of the value axis (atof)
//   4  label, blanks kept
//   5  variable name or expression, trimmed and lower-cased
//
// A screen file decides the text, and with it how many charts and rings a chart window makes;
// the reader keeps at most kMaxChartSeries series and drops the rest.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

using CStringArray = std::vector<CString>;

constexpr int kMaxChartSeries = 64;

class CHMIChartSeriesDef {
public:
    CHMIChartSeriesDef() = default;
    CHMIChartSeriesDef(const CHMIChartSeriesDef&) = default;
    CHMIChartSeriesDef& operator=(const CHMIChartSeriesDef&) = default;

    double m_dMin = 0;
    double m_dMax = 0;
    COLORREF m_crColor = 0;
    CString m_strLabel;
};
using CHMIChartSeriesDefArray = std::vector<CHMIChartSeriesDef>;

// The colour of field 1: "%02X%02X%02X" read pair by pair, each unread pair 0.
COLORREF ParseSeriesColour(const CString& field);

// Empties both lists and fills them from the text, entry i of one belonging to entry i of the
// other. With bDefaultWhenEmpty an empty text (no item at all) gives the one default series
// (red, 0 to 100, no label) with an empty variable name; a text whose items are all dropped
// gives no series either way.
void BuildSeriesDefs(const CString& text, CStringArray& names, CHMIChartSeriesDefArray& defs,
                     bool bDefaultWhenEmpty);
