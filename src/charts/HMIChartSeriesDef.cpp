// The series definition text of the live charts (see the header for its layout).
#include "charts/HMIChartSeriesDef.h"

#include "app/HMINameValue.h"
#include "app/Quillmark.h"
#include "korvane/QZDrawHelper.h"

#include <cstdio>

// Turns series definition text into two parallel lists, variable names and drawing data, with the
// colour field read by a helper; both lists are emptied first, so nothing of an earlier text
// survives.
COLORREF ParseSeriesColour(const CString& field)
{
    unsigned rgb[3] = {0, 0, 0};
    // sscanf stops at the first pair it cannot read and leaves that and the later ones at 0.
    std::sscanf(field.GetString(), "%02X%02X%02X", &rgb[0], &rgb[1], &rgb[2]);
    return RGB(int(rgb[0] & 0xFF), int(rgb[1] & 0xFF), int(rgb[2] & 0xFF));
}

void BuildSeriesDefs(const CString& text, CStringArray& names, CHMIChartSeriesDefArray& defs,
                     bool bDefaultWhenEmpty)
{
    names.clear();
    defs.clear();
    CHMINameValueArray items;
    ParseNameValueList(items, text);
    if (items.empty()) {
        if (bDefaultWhenEmpty) {
            CHMIChartSeriesDef def;
            def.m_dMin = 0;
            def.m_dMax = 100;
            def.m_crColor = RGB(255, 0, 0);
            defs.push_back(def);
            // The empty name keeps both lists the same length.
            names.push_back(CString());
        }
        return;
    }
    for (const CHMINameValue& item : items) {
        if (item.m_strValue.IsEmpty())
            continue;
        CStringArray fields;
        QZStringToStringArray(item.m_strValue, ",", fields);
        // A label cannot hold a comma: "FF0000,0,100,a,b,c" gives label "a" and name "b", and "c"
        // is ignored.
        if (fields.size() < 5)
            continue;
        // Tested after the drops above, so skipped items do not use up the limit.
        if (int(defs.size()) >= kMaxChartSeries)
            break;
        CHMIChartSeriesDef def;
        def.m_crColor = ParseSeriesColour(fields[0]);
        def.m_dMin = StringToDouble(fields[1]);
        def.m_dMax = StringToDouble(fields[2]);
        def.m_strLabel = fields[3];
        CString name = fields[4];
        name.Trim();
        name.MakeLower();
        defs.push_back(def);
        names.push_back(name);
    }
}
