// The series definition text: what each kind of item gives, with and without the default.
#include "charts/HMIChartSeriesDef.h"

#include <gtest/gtest.h>

namespace {

// Colours are written as RRGGBB in the text but held as a COLORREF with red in the low byte, so
// FF0000 is expected back as 0000FF.
struct SeriesCase {
    const char* text;
    bool withDefault;
    // "colour min max label|name" per series, ";"-joined
    const char* expect;
};

CString Describe(const CStringArray& names, const CHMIChartSeriesDefArray& defs)
{
    CString out;
    for (size_t i = 0; i < defs.size(); ++i) {
        if (i)
            out += ";";
        out.AppendFormat("%06X %g %g %s|%s", unsigned(defs[i].m_crColor), defs[i].m_dMin, defs[i].m_dMax,
                         defs[i].m_strLabel.GetString(), names[i].GetString());
    }
    return out;
}

} // namespace

TEST(ChartSeriesDef, ReadsTheTable)
{
    // The default series appears only for an empty text: a text whose entries are all malformed
    // gives no series even with withDefault set. A short entry between two good ones is skipped
    // without ending the parse. Names come back trimmed and in lower case, while labels keep their
    // spaces and case.
    const SeriesCase cases[] = {
        {"", true, "0000FF 0 100 |"},
        {"", false, ""},
        {"FF0000,0,10,x", true, ""},
        {"FF0000,0,10,x,t", true, "0000FF 0 10 x|t"},
        {"FF0000,0,10,x,T,extra", false, "0000FF 0 10 x|t"},
        {"speed$FF8000,0,1500,Pump speed,P1_Speed@00FF00,-10,60,Tank temperature,T2", false,
         "0080FF 0 1500 Pump speed|p1_speed;00FF00 -10 60 Tank temperature|t2"},
        {"a$b$c", true, ""},
        {"k$", true, ""},
        {"ff00,0,1, Level 1 ,  Level_1  ", false, "0000FF 0 1  Level 1 |level_1"},
        {"#FF0000,abc,12.5kg,l,v", false, "000000 0 12.5 l|v"},
        {"0000FF,5,1,inverted,v", false, "FF0000 5 1 inverted|v"},
        {"FF0000,0,1,a,b@FF0000,0,1,short@00FF00,2,3,c,d", false, "0000FF 0 1 a|b;00FF00 2 3 c|d"},
    };
    for (const SeriesCase& c : cases) {
        // Both arrays start filled, so a builder that appended instead of replacing would show up,
        // for example as two leftover series where the expected text is empty.
        CStringArray names{"stale"};
        CHMIChartSeriesDefArray defs(2);
        BuildSeriesDefs(c.text, names, defs, c.withDefault);
        EXPECT_EQ(Describe(names, defs), CString(c.expect)) << c.text;
    }
}

TEST(ChartSeriesDef, BoundsTheSeriesCount)
{
    CString text;
    for (int i = 0; i < 1000; ++i)
        text.AppendFormat("%sFF0000,0,1,s%d,v%d", i ? "@" : "", i, i);
    CStringArray names;
    CHMIChartSeriesDefArray defs;
    BuildSeriesDefs(text, names, defs, true);
    ASSERT_EQ(int(defs.size()), kMaxChartSeries);
    // Numbering starts at 0, so v63 is the 64th entry: the first ones are kept and the surplus at
    // the end is dropped.
    EXPECT_EQ(names.back(), CString("v63"));
}
