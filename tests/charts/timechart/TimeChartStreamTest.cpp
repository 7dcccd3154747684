// The time chart's stored form: a chart part built here byte by byte (several series, axes of
// both kinds with bands and reference lines, a measurement record) is spliced into a real
// screen stream, loaded through the screen model and the archive layer, checked, saved back
// byte for byte and drawn; truncated and corrupt streams fail at their offset and load
// nothing; chart files and copies keep what the stream keeps.
#include "ModelBytes.h"
#include "TimeChartSupport.h"

#include "platform/gdiplus/SysColors.h"
#include "screens/ExtDataModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace timechart_test;

namespace {

// A growing byte buffer whose methods append one value in its stored form and return the buffer,
// so a record is written as a chain of calls in stream order. Nothing is padded or aligned: the
// offset of a field is the sum of the sizes before it, and the tests that patch single fields
// count on that.
struct Bytes {
    std::vector<BYTE> b;
    template <class T>
    Bytes& raw(T v)
    {
        // The bytes are taken as they lie in memory, so width and byte order are those of T on
        // this machine. The integer writers below convert to a fixed-width type first, which is
        // why i16(1) adds two bytes although its argument is an int.
        const BYTE* p = reinterpret_cast<const BYTE*>(&v);
        b.insert(b.end(), p, p + sizeof v);
        return *this;
    }
    Bytes& i32(int v) { return raw(std::int32_t(v)); }
    Bytes& u32(unsigned v) { return raw(std::uint32_t(v)); }
    Bytes& i16(int v) { return raw(std::int16_t(v)); }
    Bytes& f64(double v) { return raw(v); }
    Bytes& str(const char* s)
    {
        // The short form of a string in an MFC archive: one length byte, then the characters
        // without a terminator. "Flow" takes five bytes and an empty string is a single zero. The
        // one-byte length keeps test strings below 255 characters.
        b.push_back(BYTE(std::strlen(s)));
        b.insert(b.end(), s, s + std::strlen(s));
        return *this;
    }
    Bytes& fill(size_t n, BYTE v = 0)
    {
        b.insert(b.end(), n, v);
        return *this;
    }
    Bytes& text(const char* s, size_t field)
    {
        // A field of fixed width, padded with zeros: "Arial" in 32 bytes is five letters and 27
        // zeros. A text as long as the field or longer is cut to it and leaves no terminator.
        const size_t n = std::min(std::strlen(s), field);
        b.insert(b.end(), s, s + n);
        return fill(field - n);
    }
    Bytes& logfont(int height, int weight, const char* face, int escapement = 0)
    {
        // The layout of a LOGFONT with single-byte characters: five 4-byte numbers, eight single
        // bytes and a face of 32 bytes, 60 in total. The angle is written twice because escapement
        // and orientation are separate fields.
        i32(height).i32(0).i32(escapement).i32(escapement).i32(weight);
        const BYTE rest[8] = {0, 0, 0, DEFAULT_CHARSET, 0, 1, ANTIALIASED_QUALITY, 0};
        b.insert(b.end(), rest, rest + 8);
        return text(face, 32);
    }
    Bytes& element(bool visible, CRect rc, COLORREF cr)
    {
        // The head shared by series, labels and notations: seven numbers, the rectangle and a
        // colour, twelve fields of four bytes. The resulting 48 bytes appear again in the offsets
        // that the corruption tests compute.
        i32(0).i32(0).i32(0).i32(0).i32(0).i32(visible).i32(1);
        return i32(rc.left).i32(rc.top).i32(rc.right).i32(rc.bottom).u32(cr);
    }
};

// Writes one series. Its size varies with the number of points and the length of the name, so
// offsets behind it depend on the arguments. For n points the x axis index lies 48 + 4 + 16n + 8
// bytes after the start of the series.
void Series(Bytes& w, const std::vector<HMITimeChartPoint>& pts, int xAxis, int yAxis, int number, COLORREF cr,
            const char* name, int kind, bool fill, int partner)
{
    w.element(true, CRect(), cr).i32(int(pts.size()));
    for (const auto& p : pts)
        w.f64(p.x).f64(p.y);
    // The first two numbers are the first and last point index, 0 and 3 for the four points of
    // Flow. The 3 and the 77 are values the load test looks for again in m_nFillStyle and
    // m_nSpare, so a field read out of order shows up there.
    w.i32(0).i32(int(pts.size()) - 1).i32(xAxis).i32(yAxis).i32(number).i32(1).i32(3).i32(kind).i32(2).i32(10).u32(77);
    w.i32(1).i32(fill).i32(0).i16(partner).u32(RGB(255, 200, 0)).str(name).i32(0);
}

// Writes one axis: settings, then the bands, the reference lines, and the label and title fonts
// last. Both lists carry their own count, so zero bands or lines still takes four bytes.
void Axis(Bytes& w, bool vertical, const char* fmt, const char* title, double lo, double hi, int bands, int lines,
          bool dates = false)
{
    w.i32(1).i32(1).i32(1).str(fmt).str(title);
    // The range is stored twice, high end before low end, followed by a tenth of it: 20 to 42 is
    // written as 42, 20, 42, 20, 2.2.
    w.f64(hi).f64(lo).f64(hi).f64(lo).f64((hi - lo) / 10);
    w.i32(0).i32(0).i32(vertical).i32(5).i32(5).u32(RGB(0, 0, 0)).u32(RGB(150, 150, 150)).u32(PS_DOT);
    w.f64(0).i32(dates).f64(0).f64(hi - lo).i32(1).i32(10).i32(vertical ? 2 : 2).i32(1);
    w.u32(unsigned(bands));
    // A band covers 60 to 80 percent of the range, 33.2 to 37.6 on the axis from 20 to 42. Its
    // text is a fixed field of 260 bytes, not a string with a length byte.
    for (int i = 0; i < bands; ++i)
        w.f64(lo + (hi - lo) * 0.6).f64(lo + (hi - lo) * 0.8).u32(RGB(200, 255, 200)).u32(RGB(200, 255, 200)).i32(6).text("alarm band", 260);
    w.u32(unsigned(lines));
    for (int i = 0; i < lines; ++i) {
        // The line lies at 30 percent of the range, 26.6 on the axis from 20 to 42, and so below
        // the band.
        w.f64(lo + (hi - lo) * 0.3).u32(RGB(255, 0, 0));
        const BYTE head[4] = {1, 1, 0, 0};
        w.b.insert(w.b.end(), head, head + 4);
        // Escapement counts tenths of a degree: 900 turns the text upright on the horizontal axis,
        // while a line on a vertical axis keeps level text.
        w.i32(PS_DASH).i16(1).i16(0).logfont(13, 400, "Arial", vertical ? 0 : 900).u32(0);
    }
    w.logfont(13, 400, "Arial").logfont(14, 700, "Arial");
}

// The chart's part: three series over one x axis (dates) and two y axes, one measurement.
Bytes ChartPart(int extra = 0)
{
    // Fifteen 4-byte words come before the series: the version, three colours and eleven numbers.
    // The series count is therefore at byte 60, and a word added here moves the offsets used
    // further down.
    Bytes w;
    w.u32(0).u32(RGB(171, 171, 171)).u32(RGB(171, 171, 171)).u32(RGB(255, 255, 255));
    w.i32(1).i32(1).i32(1).i32(1).i32(10).i32(4).i32(4).i32(4).i32(4).i32(5).i32(-1);
    const double t0 = 46019.4;  // 28 December 2025, 09:36
    w.u32(3);
    Series(w, {{t0, 20}, {t0 + 0.01, 35}, {t0 + 0.02, 30}, {t0 + 0.03, 42}}, 0, 0, 0, RGB(128, 0, 0), "Flow", 0, true, -1);
    Series(w, {{t0, 2}, {t0 + 0.015, 6}, {t0 + 0.03, 4}}, 0, 1, 1, RGB(0, 0, 255), "Pressure", 1, false, 1);
    Series(w, {{t0, 25}, {t0 + 0.03, 25}}, 0, 0, 2, RGB(0, 128, 0), "Limit", 2, false, 1);
    w.u32(1);
    Axis(w, false, "%H:%M", "time", t0, t0 + 0.03, 0, 1, true);
    w.u32(2);
    Axis(w, true, "%5.1f", "m3/h", 20, 42, 1, 1);
    Axis(w, true, "%4.2f", "bar", 2, 6, 0, 0);
    // One measurement, from point 1 of series 0 to point 2 of series 1. It spans two series on
    // different y axes, so drawing it needs both scales.
    w.u32(1).i32(0).i32(1).i32(1).i32(2);
    // The number of extra labels and notations closes the part. Version 0 has no records for them,
    // so a value other than zero gives a stream that must be refused.
    w.i32(extra);
    return w;
}

// The same chart in the record of version 1: a label and a notation after the measurement,
// each with its kind, then each axis's scale (the first value axis logarithmic) and the texts
// of its reference lines.
Bytes TaggedChartPart(int labelKind = 0)
{
    Bytes w = ChartPart();
    // The closing count of version 0 is taken off and written again below as 2, this time followed
    // by the elements it announces.
    w.b.resize(w.b.size() - 4);
    // The version is the first word of the part. It was zero and its low byte comes first, so
    // setting this one byte makes it 1.
    w.b[0] = 1;
    w.i32(2);
    w.i32(labelKind).element(true, CRect(300, 40, 420, 70), RGB(0, 0, 0)).str("Shift A").logfont(16, 400, "Arial");
    w.u32(RGB(255, 255, 200)).u32(0).i32(1).i32(0).u32(DT_CENTER).i32(-1);
    // The notation repeats the coordinates of the point it marks, x = t0 + 0.01 and y = 35, and
    // then names it as point 1 of series 0.
    w.i32(1).element(true, CRect(), RGB(0, 0, 0)).f64(46019.4 + 0.01).f64(35).i32(0).i32(1).str("peak");
    // The axes follow in the order of the part, x before y, with a scale and one text per
    // reference line. No count is written here, so the texts must match the number of lines given
    // to Axis in ChartPart.
    w.i32(1).str("");           // the time axis and its reference line
    w.i32(0).str("set point");  // the flow axis, logarithmic
    w.i32(1);                   // the pressure axis, without reference lines
    return w;
}

// A screen holding one default chart, and where its chart part begins and ends.
struct Screen {
    std::vector<BYTE> bytes;
    size_t at = 0, len = 0;
    // The chart is saved twice, once inside its screen and once alone, and the second result is
    // searched for in the first. That gives the position of the part without any knowledge of the
    // bytes around it. If it is not found, at equals the size of the screen, which the first test
    // checks.
    Screen()
    {
        CExtDataModel m;
        auto* c = new CHMITimeChartShape;
        c->Create(QZPRect(10, 10, 610, 370), "");
        m.InsertShape(c);
        bytes = kvtest::SaveModel(m);
        CMemFile mem;
        {
            // The archive buffers what it writes, so it is closed and gone before the memory file
            // is detached; otherwise the end of the part could be missing.
            CArchive ar(&mem, CArchive::store);
            c->SerializeChart(ar, 0);
            ar.Close();
        }
        const std::vector<BYTE> part = mem.Detach();
        const auto it = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
        at = size_t(it - bytes.begin());
        len = part.size();
    }
    std::vector<BYTE> With(const Bytes& part) const
    {
        // The new part may be longer or shorter than the default one. What follows it is appended
        // unchanged, and the loader meets it in the right place only if it consumes exactly the
        // bytes of the part.
        std::vector<BYTE> out(bytes.begin(), bytes.begin() + long(at));
        out.insert(out.end(), part.b.begin(), part.b.end());
        out.insert(out.end(), bytes.begin() + long(at + len), bytes.end());
        return out;
    }
};

CHMITimeChartShape* OnlyChart(CQZDataModel& m)
{
    // Anything other than a single chart gives null, so the callers' ASSERT_NE covers a wrong
    // count as well as a wrong type.
    return m.GetCompsCount() == 1 ? dynamic_cast<CHMITimeChartShape*>(m.GetShapeAt(0)) : nullptr;
}

} // namespace

TEST(TimeChartStream, HandBuiltStreamLoadsAndSavesBackByteForByte)
{
    const Screen screen;
    ASSERT_LT(screen.at, screen.bytes.size()) << "the default chart's part is in its screen";
    const std::vector<BYTE> bytes = screen.With(ChartPart());
    CExtDataModel m;
    kvtest::LoadModel(m, bytes);
    CHMITimeChartShape* c = OnlyChart(m);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetSeriesCount(), 3);
    ASSERT_EQ(c->GetXAxisCount(), 1);
    ASSERT_EQ(c->GetYAxisCount(), 2);
    const CHMITimeChartDataSerie& flow = c->GetSeries(0);
    EXPECT_EQ(flow.m_strName, "Flow");
    EXPECT_EQ(flow.GetCount(), 4);
    EXPECT_TRUE(flow.OwnsPoints()) << "a loaded series owns its points";
    EXPECT_EQ(flow.GetPoints()[3].y, 42.0);
    EXPECT_TRUE(flow.m_bFillArea);
    EXPECT_EQ(flow.m_nFillPartner, -1);
    EXPECT_EQ(flow.m_nFillStyle, 3);
    EXPECT_EQ(flow.m_nSpare, 77u);
    EXPECT_EQ(c->GetSeries(1).GetYAxisIndex(), 1);
    EXPECT_EQ(c->GetSeries(1).m_nMarkerKind, 1);
    EXPECT_TRUE(c->GetXAxis(0).IsDateTime());
    EXPECT_EQ(c->GetXAxis(0).GetTitle(), "time");
    ASSERT_EQ(c->GetYAxis(0).GetBands().size(), 1u);
    EXPECT_STREQ(c->GetYAxis(0).GetBands()[0].szText, "alarm band");
    ASSERT_EQ(c->GetYAxis(0).GetReferenceLines().size(), 1u);
    EXPECT_EQ(c->GetYAxis(0).GetReferenceLines()[0].nPenStyle, PS_DASH);
    EXPECT_TRUE(c->GetYAxis(0).GetReferenceLines()[0].strText.IsEmpty());
    EXPECT_EQ(c->GetXAxis(0).GetReferenceLines()[0].lfFont.lfEscapement, 900);
    EXPECT_STREQ(c->GetYAxis(1).GetLabelLogFont().lfFaceName, "Arial");
    EXPECT_EQ(c->GetYAxis(1).GetTitleLogFont().lfWeight, 700);
    ASSERT_EQ(c->Measurements().size(), 1u);
    EXPECT_EQ(c->Measurements()[0].nEndPoint, 2);
    EXPECT_FALSE(c->TitleLabel().m_bVisible) << "the title label is not stored: it keeps its initial settings";
    EXPECT_EQ(c->TitleLabel().m_rcBounds, CRect(100, 100, 200, 175));

    // This covers the fields that have no assertion of their own: one dropped, reordered or
    // normalised while loading would change the bytes. It is done before MoveTo, which changes the
    // position of the chart.
    EXPECT_EQ(kvtest::SaveModel(m), bytes) << "saved back byte for byte";

    // Drawn: the stored measurement shows its box between point 1 of Flow and point 2 of
    // Pressure on every pass
    c->MoveTo(0, 0);
    const QImage img = Render(*c, 620, 380, "timechart-stored");
    CPoint a, b;
    // A is Flow at 35 on the axis from 20 to 42, B is Pressure at 4 on the axis from 2 to 6. The
    // box is looked for at positions taken from MapPoint, so the test does not depend on the
    // margins of the plot.
    ASSERT_TRUE(c->MapPoint(0, 1, a));
    ASSERT_TRUE(c->MapPoint(1, 2, b));
    const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    int onRow = 0, onColumn = 0;
    // Eight pixels at both ends are left out to keep the arrow heads and markers from being
    // counted. The line is dotted, so the test asks for more than three highlighted pixels instead
    // of an unbroken run. Taking the smaller and larger end lets the points lie either way round.
    for (int x = std::min(a.x, b.x) + 8; x < std::max(a.x, b.x) - 8; ++x)
        onRow += At(img, x, a.y) == hl;
    for (int y = std::min(a.y, b.y) + 8; y < std::max(a.y, b.y) - 8; ++y)
        onColumn += At(img, b.x, y) == hl;
    EXPECT_GT(onRow, 3) << "the dotted highlight line from B's x back to A at A's height";
    EXPECT_GT(onColumn, 3) << "and from B up to A's height";
    EXPECT_EQ(At(img, a.x + 3, a.y), hl) << "the arrow head pointing left at A";
}

// The record of version 1 keeps what the designer's form cannot: the extra labels and notations
// with their kinds, a logarithmic axis and the texts of the reference lines; all of it is drawn
TEST(TimeChartStream, LabelsNotationsLogarithmicAxesAndReferenceTextsComeBack)
{
    const Screen screen;
    const std::vector<BYTE> bytes = screen.With(TaggedChartPart());
    CExtDataModel m;
    kvtest::LoadModel(m, bytes);
    CHMITimeChartShape* c = OnlyChart(m);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetElementCount(), 2);
    auto* label = dynamic_cast<CHMITimeChartLabel*>(c->GetElement(0));
    auto* note = dynamic_cast<CHMITimeChartDataNotation*>(c->GetElement(1));
    // The stored kind decides which class is created, so a successful cast of both elements also
    // shows that the kinds were read in their order.
    ASSERT_TRUE(label && note);
    EXPECT_EQ(label->m_strText, "Shift A");
    EXPECT_EQ(label->m_crBackground, RGB(255, 255, 200));
    EXPECT_EQ(label->GetOwner(), c);
    EXPECT_EQ(note->m_strText, "peak");
    EXPECT_EQ(note->m_nPoint, 1);
    EXPECT_EQ(c->GetXAxis(0).m_nLinear, 1);
    EXPECT_EQ(c->GetYAxis(0).m_nLinear, 0) << "logarithmic, as stored";
    EXPECT_EQ(c->GetYAxis(0).GetReferenceLines()[0].strText, "set point");
    EXPECT_EQ(kvtest::SaveModel(m), bytes) << "saved back byte for byte, in version 1";

    c->MoveTo(0, 0);
    const QImage img = Render(*c, 620, 380, "timechart-labels");
    // The samples lie three pixels inside the corner for the fill and on the left edge for the
    // frame. They start from the label's present bounds, because the chart has been moved since it
    // was loaded.
    EXPECT_EQ(At(img, label->m_rcBounds.left + 3, label->m_rcBounds.top + 3), RGB(255, 255, 200)) << "the label's fill";
    EXPECT_EQ(At(img, label->m_rcBounds.left, label->m_rcBounds.top + 5), RGB(0, 0, 0)) << "and its frame";
    CPoint p;
    ASSERT_TRUE(c->MapPoint(0, 1, p));
    EXPECT_EQ(At(img, p.x, p.y), RGB(0, 0, 0)) << "the notation's square on its point";
    EXPECT_EQ(At(img, note->m_rcBounds.left + 2, note->m_rcBounds.top + 2), RGB(255, 255, 255)) << "its box";

    // A chart made in code: what it holds decides the version it is written in
    CExtDataModel made;
    auto* chart = new CHMITimeChartShape;
    chart->Create(QZPRect(0, 0, 400, 300), "");
    const HMITimeChartPoint pts[] = {{1, 10}, {2, 100}, {3, 1000}};
    chart->AddSeries(pts, 3, 0, 0, 0, TRUE);
    made.InsertShape(chart);
    // A plain series on linear axes needs nothing beyond version 0. The changes that follow are
    // what turns the answer to true, and with it the version that SaveModel writes.
    EXPECT_FALSE(chart->HoldsWhatVersion0Loses()) << "the designer's own form serves";
    chart->GetYAxis(0).m_nLinear = 0;
    // A logarithmic axis needs a range above zero; 10 to 1000 spans two decades and takes in the
    // three values of the series.
    chart->GetYAxis(0).SetRange(10, 1000);
    chart->AddNotation(0, 2)->m_strText = "top";
    chart->AddLabel(CRect(10, 10, 90, 40), "note");
    ASSERT_TRUE(chart->HoldsWhatVersion0Loses());
    const std::vector<BYTE> saved = kvtest::SaveModel(made);
    CExtDataModel back;
    kvtest::LoadModel(back, saved);
    CHMITimeChartShape* again = OnlyChart(back);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetYAxis(0).m_nLinear, 0);
    EXPECT_EQ(again->GetElementCount(), chart->GetElementCount());
    EXPECT_EQ(kvtest::SaveModel(back), saved);
}

TEST(TimeChartStream, TruncatedAndCorruptStreamsFailAtTheirOffset)
{
    const Screen screen;
    const Bytes good = ChartPart();
    struct Corrupt {
        const char* name;
        Bytes part;
        const char* says;
    };
    // Works on a copy, so the cases stay independent of one another and good remains intact for
    // the truncated ones.
    auto patched = [&](size_t at, int v) {
        Bytes p = good;
        std::memcpy(p.b.data() + at, &v, 4);
        return p;
    };
    // The series count follows the fifteen words of the header, at byte 60. The point count of the
    // first series comes after that count and the 48-byte element head, at 112.
    const size_t seriesCount = 15 * 4, pointCount = seriesCount + 4 + 48;
    std::vector<Corrupt> cases = {
        {"series count", patched(seriesCount, 0x7FFFFFFF), "series"},
        {"point count", patched(pointCount, 0x10000000), "points"},
        {"negative point count", patched(pointCount, -1), "points"},
        {"extra elements", ChartPart(1), "labels or notations"},
        {"element kind", TaggedChartPart(7), "a label (0) or a notation (1)"},
    };
    // The cuts fall inside the version word, one byte into the series count, between two fields of
    // the first series, in the middle of the part, and inside the closing count, of which one byte
    // is left.
    for (size_t cut : {size_t(3), size_t(61), size_t(200), good.b.size() / 2, good.b.size() - 3}) {
        Bytes t;
        t.b.assign(good.b.begin(), good.b.begin() + long(cut));
        cases.push_back({"truncated", t, "expected"});
    }
    for (const Corrupt& c : cases) {
        CExtDataModel m;
        // A shape already in the model shows that a failed load leaves the model as it was. The
        // pointer is compared at the end, so an equal shape put in its place would not pass.
        auto* before = new CQZRectShape;
        before->Create(QZPRect(0, 0, 10, 10), "");
        m.InsertShape(before);
        std::vector<BYTE> bytes = screen.With(c.part);
        // With() puts the rest of the screen behind the part, and the loader would read on into it
        // as if it were chart data. Cutting the stream at the end of the shortened part makes the
        // data really run out there.
        if (std::string(c.name) == "truncated")
            bytes.resize(screen.at + c.part.b.size());
        try {
            kvtest::LoadModel(m, bytes);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const CArchiveException& e) {
            EXPECT_NE(e.m_nOffset, CArchiveException::kNoOffset) << c.name;
            EXPECT_GE(e.m_nOffset, screen.at) << c.name << ": within the chart's part";
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(m.GetCompsCount(), 1) << c.name << ": what was loaded before stays";
        EXPECT_EQ(m.GetShapeAt(0), before) << c.name;
    }
}

TEST(TimeChartStream, FileIndicesAndFontsAreCheckedBeforeUse)
{
    const Screen screen;
    Bytes part = ChartPart();
    // An axis label face of 32 letters without a terminator, a measurement of series 7 and a
    // series on x axis 9: loaded, kept, and never dereferenced
    const std::string face(32, 'A');
    // The first match is the font of the time axis's reference line, because Axis writes the lines
    // before the label and title fonts. The 32 letters fill its face field exactly and leave the
    // next field untouched.
    auto it = std::search(part.b.begin(), part.b.end(), std::begin("Arial"), std::end("Arial") - 1);
    ASSERT_NE(it, part.b.end());
    std::copy(face.begin(), face.end(), it);
    // Counted from the end: the closing count takes 4 bytes and the measurement before it four
    // numbers of 4. The first of them is the start series, and 7 is beyond the three series of the
    // chart.
    const size_t measure = part.b.size() - 4 - 16;
    const int seven = 7;
    std::memcpy(part.b.data() + measure, &seven, 4);
    // Header 60, series count 4, element head 48, point count 4, four points of 16 bytes and the
    // two point indices: byte 188 holds the x axis of Flow.
    const size_t xAxisOfFirst = 15 * 4 + 4 + 48 + 4 + 4 * 16 + 8;
    const int nine = 9;
    std::memcpy(part.b.data() + xAxisOfFirst, &nine, 4);
    CExtDataModel m;
    kvtest::LoadModel(m, screen.With(part));
    CHMITimeChartShape* c = OnlyChart(m);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetSeries(0).GetXAxisIndex(), 9);
    EXPECT_EQ(c->Measurements()[0].nStartSeries, 7);
    bool terminated = false;
    // One index runs over the x axes and then the y axes; with one and two of them, 0 is the time
    // axis and 1 and 2 are the value axes. A length of 31 is the longest name that leaves room for
    // a terminator in 32 bytes.
    for (int i = 0; i < c->GetXAxisCount() + c->GetYAxisCount(); ++i) {
        const CHMITimeChartAxis& a = i < c->GetXAxisCount() ? c->GetXAxis(i) : c->GetYAxis(i - c->GetXAxisCount());
        for (const LOGFONT* lf : {&a.GetLabelLogFont(), &a.GetTitleLogFont()})
            for (const auto& r : a.GetReferenceLines())
                terminated |= std::strlen(r.lfFont.lfFaceName) == 31 || std::strlen(lf->lfFaceName) == 31;
    }
    EXPECT_TRUE(terminated) << "an unterminated face name is cut within its field";
    c->MoveTo(0, 0);
    Render(*c, 620, 380);  // nothing out of range is touched
    CPoint p;
    EXPECT_FALSE(c->MapPoint(0, 0, p)) << "a series on an axis the chart does not have maps nowhere";
}

TEST(TimeChartStream, ChartFilesAndCopies)
{
    const Screen screen;
    CExtDataModel m;
    kvtest::LoadModel(m, screen.With(ChartPart()));
    CHMITimeChartShape* c = OnlyChart(m);
    ASSERT_NE(c, nullptr);
    c->AddLabel(CRect(20, 20, 120, 60), "note");
    c->AddNotation(0, 1);

    QTemporaryDir dir;
    const QByteArray path = dir.filePath("chart.tcf").toLocal8Bit();
    EXPECT_FALSE(c->SaveChartFile(path, 0)) << "version 0 writes nothing";
    EXPECT_FALSE(QFile::exists(path));
    c->m_nModified = 1;
    // Limit goes, Flow and Pressure stay. The measurement runs between those two, so it survives
    // and is counted again in the copy.
    c->RemoveSeries(2);
    // The labels and notations go with the file, each with its kind, and come back
    ASSERT_TRUE(c->SaveChartFile(path, 1));
    // A successful save clears the modified mark that was set by hand above.
    EXPECT_EQ(c->m_nModified, 0);
    CHMITimeChartShape other;
    ASSERT_TRUE(other.LoadChartFile(path));
    ASSERT_EQ(other.GetElementCount(), 2);
    EXPECT_NE(dynamic_cast<CHMITimeChartDataNotation*>(other.GetElement(1)), nullptr);
    EXPECT_FALSE(other.LoadChartFile(dir.filePath("missing").toLocal8Bit()));

    // The copy belongs to the caller. Its series and elements must name the copy as their owner
    // and hold their own points, or they would refer to the original after that is gone.
    std::unique_ptr<CHMITimeChartShape> copy(static_cast<CHMITimeChartShape*>(c->Copy()));
    EXPECT_EQ(copy->GetSeriesCount(), 2);
    EXPECT_EQ(copy->GetElementCount(), 2) << "labels and notations are cloned";
    EXPECT_EQ(copy->GetElement(0)->GetOwner(), copy.get());
    EXPECT_EQ(copy->GetSeries(0).GetOwner(), copy.get());
    EXPECT_NE(copy->GetSeries(0).GetPoints(), c->GetSeries(0).GetPoints()) << "owned points are copied";
    EXPECT_EQ(copy->Measurements().size(), 1u);

    CHMITimeChartShape plain;
    const HMITimeChartPoint pts[] = {{0, 1}, {1, 2}, {2, 4}};
    plain.AddSeries(pts, 3, 0, 0, 0, TRUE);
    // The measurement is added directly to the list, from point 0 to point 2 of the same series,
    // to show that a file written with version 2 carries it too.
    plain.Measurements().push_back({0, 0, 0, 2});
    ASSERT_TRUE(plain.SaveChartFile(path, 2));
    CHMITimeChartShape back;
    ASSERT_TRUE(back.LoadChartFile(path));
    EXPECT_EQ(back.GetSeriesCount(), 1);
    EXPECT_EQ(back.GetSeries(0).GetPoints()[2].y, 4.0);
    EXPECT_EQ(back.Measurements().size(), 1u);
}

TEST(TimeChartInteraction, SnappingTrendsAndCursor)
{
    CHMITimeChartShape empty;
    CPoint p(40, 50);
    empty.SnapToNearestSeries(p);
    EXPECT_EQ(p, CPoint(40, 50)) << "no series: the point stays";

    CHMITimeChartShape c;
    c.Create(QZPRect(0, 0, 500, 320), "");
    TimeChartSample(&c);
    const HMITimeChartPoint high[] = {{0, 7}, {5, 7}};
    c.AddSeries(high, 2, 1, 0, 0, TRUE);
    Render(c, 520, 340);
    // The cursor over x = 2 near the low series snaps to it
    CPoint at(c.GetXAxis(0).ValueToPixel(2.2), c.GetYAxis(0).ValueToPixel(2.5));
    // With the drag start at the snapped position the result becomes the start of a measurement:
    // series 0, point 2. The later snap near y = 6, away from the drag start, sets the end
    // instead, on the series at 7.
    c.m_ptDragStart = at;
    c.SnapToNearestSeries(at);
    EXPECT_EQ(at.y, c.GetYAxis(0).ValueToPixel(2));
    EXPECT_EQ(c.m_nStartSeries, 0);
    EXPECT_EQ(c.m_nMeasureEnds[0][1], 2);
    CPoint near7(c.GetXAxis(0).ValueToPixel(3), c.GetYAxis(0).ValueToPixel(6));
    c.SnapToNearestSeries(near7);
    EXPECT_EQ(c.m_nEndSeries, 1);

    // The trend is computed for the current series. With -1 the call adds nothing, so the count
    // stays at the sample series and the one at height 7.
    c.m_nCurrentSeries = -1;
    c.AddLinearTrend();
    EXPECT_EQ(c.GetSeriesCount(), 2) << "no current series: no trend";
    c.m_nCurrentSeries = 0;
    c.AddLinearTrend();
    ASSERT_EQ(c.GetSeriesCount(), 3);
    EXPECT_EQ(c.GetSeries(2).m_strName, "  linear trend");
    EXPECT_TRUE(c.GetSeries(2).OwnsPoints());

    // The cursor with its readout in the title label
    c.m_nMode = 4;
    // The cursor is placed slightly off the point (1, 8), so the start series of 0 can come from
    // snapping during the draw.
    c.m_ptCursor = CPoint(c.GetXAxis(0).ValueToPixel(1.2), c.GetYAxis(0).ValueToPixel(7.9));
    const QImage img = Render(c, 520, 340, "timechart-cursor");
    EXPECT_TRUE(c.TitleLabel().m_bVisible);
    EXPECT_EQ(c.m_nStartSeries, 0) << "snapped to the sample's point (1, 8)";
    EXPECT_NE(c.TitleLabel().m_strText.Find("X[01] :"), -1) << c.TitleLabel().m_strText.GetString();
    EXPECT_NE(c.TitleLabel().m_strText.Find("Y[01] :"), -1);
}
