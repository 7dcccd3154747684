// Library texts and tables: the diagram library's edit box (the clock's time, and a ramp as a
// number), rich-edit box (date and time), form field (the user, with a choice list), its plain
// table and its table grid, whose "=" cells show the ramps, and two library charts that the
// page's timer script fills with the ramps every second, as bars and as a pie.
#include "DemoScreens.h"

#include "korvane/QZEditBoxShapes.h"
#include "korvane/QZPChartShape.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZPTableShape.h"
#include "korvane/QZXNewTableShape.h"

namespace demo {

using namespace screen_props;

namespace {

CQZPChartShape* Chart(CExtDataModel& m, const char* key, QZPRect rc, int style)
{
    auto* c = new CQZPChartShape;
    c->Create(rc, "");
    c->SetKeyId1(key);
    c->SetObjectName(key);
    c->SetBkColor(RGB(255, 255, 255));
    c->SetLineColor(RGB(120, 120, 120));
    c->SetFontColor(RGB(30, 30, 30));
    c->SetChartStyle(style);
    // What it shows before the first tick of the page's script
    CQZPChartData data(4, 1);
    for (int i = 0; i < 4; ++i) {
        data.SetData(i, 0, 20.0 * (i + 1));
        CString name;
        name.Format("Ramp %d", i + 1);
        data.SetColText(i, name);
    }
    c->UpdateData(&data);
    m.InsertShape(c);
    return c;
}

// Every second: the first four ramps into both charts, as the composite host's table protocol
const char* const kFillCharts =
    "var charts = [ramps_bars, ramps_pie];\r\n"
    "for (var k = 0; k < charts.length; k++) {\r\n"
    "  var c = charts[k];\r\n"
    "  c.DefineChartData(1, 4);\r\n"
    "  for (var i = 0; i < 4; i++) {\r\n"
    "    c.SetChartData(0, i, app.GetVarValue('Demo.Ramp' + (i + 1)));\r\n"
    "    c.SetChartColText(i, 'Ramp ' + (i + 1));\r\n"
    "  }\r\n"
    "  c.SetChartRowText(0, 'now');\r\n"
    "  c.UpdateChartData();\r\n"
    "}";

}  // namespace

void BuildLibraryTextsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Library texts", 200, 150, 780, 470);
    Label(m, "title", QZPRect(20, 8, 760, 34), "Edit boxes, form field, tables and charts", 14, 700);

    Label(m, "time_caption", QZPRect(20, 48, 120, 70), "Time", 9);
    Bind(Shape<CQZEditBoxShape>(m, "time_box", QZPRect(120, 46, 260, 70), RGB(255, 255, 255)), "$Time");
    Label(m, "ramp_caption", QZPRect(20, 80, 120, 102), "Ramp 3", 9);
    auto* number = Shape<CQZEditBoxShape>(m, "ramp_box", QZPRect(120, 78, 260, 102), RGB(255, 255, 255));
    number->SetAlignment(2);
    number->SetDecimals(1);
    Bind(number, "Demo.Ramp3");
    Label(m, "user_caption", QZPRect(20, 112, 120, 134), "User", 9);
    auto* user = Shape<CQZPOstrelBaseShape>(m, "user_field", QZPRect(120, 110, 260, 134), RGB(255, 255, 240));
    user->SetChoiceList("operator;admin");
    user->SetEditText("(nobody)");
    Bind(user, "$User");
    auto* rich = Shape<CQZPRichEditShape>(m, "date_rich", QZPRect(20, 146, 260, 226), RGB(255, 255, 255));
    rich->SetRichText("<b>Date and time</b>");
    Bind(rich, "$DateTime");

    auto* table = Shape<CQZPTableShape>(m, "ramp_table", QZPRect(290, 46, 520, 166), RGB(255, 255, 255));
    table->SetSize(4, 3);
    const char* const rows[4][3] = {{"Tag", "Value", "Unit"},
                                    {"Ramp 1", "=Demo.Ramp1", "%"},
                                    {"Ramp 2", "=Demo.Ramp2", "%"},
                                    {"Set point 5", "=Setpoint5", "m3/h"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            table->SetCellText(r, c, rows[r][c]);
    table->SetColumnWidth(0, 90);

    auto* grid = Shape<QZXNewTableShape>(m, "ramp_grid", QZPRect(540, 46, 760, 106), RGB(255, 255, 255));
    grid->init(2, 2);
    grid->SetCellText(0, 0, "Ramp 6");
    grid->SetCellText(0, 1, "=Demo.Ramp6");
    grid->SetCellText(1, 0, "Ramp 7");
    grid->SetCellText(1, 1, "=Demo.Ramp7");
    grid->ChangeCellBackColor(0, 0, 1, 0, RGB(220, 228, 240));

    Chart(m, "ramps_bars", QZPRect(20, 240, 420, 456), QZP_CHART_BAR);
    Chart(m, "ramps_pie", QZPRect(440, 240, 760, 456), QZP_CHART_PIE);
    m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 1000);
    m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT, kFillCharts);
}

}  // namespace demo
