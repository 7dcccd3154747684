// The date-time picker shape: display modes, the operator's up-down changes reported as text,
// the edit text read and set, and its SVG element.
#include "ControlsTestSupport.h"
#include "shapes/controls/HMIDateTimeCtrlShape.h"

#include <QDateTimeEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace ctltest;

namespace {
// Needs a shape that already has its picker, since GetPicker is dereferenced. The result is null
// if the widget is not a QDateTimeEdit.
QDateTimeEdit* EditOf(CHMIDateTimeCtrlShape* s) { return qobject_cast<QDateTimeEdit*>(s->GetPicker()->GetWidget()); }
}  // namespace

TEST(HMIDateTimeCtrlShape, DisplayModes)
{
    // Mode -1 stands for a property left unset and is never passed to the shape. It shows that the
    // default is time only; 7 shows that an unknown mode falls back to the same format.
    const struct {
        int mode;
        const char* format;
    } cases[] = {{-1, "HH:mm:ss"}, {0, "yyyy-MM-dd HH:mm:ss"}, {1, "yyyy-MM-dd"}, {2, "HH:mm:ss"}, {7, "HH:mm:ss"}};
    for (const auto& c : cases) {
        // A fresh screen per case, so no mode is applied to a picker left from the case before.
        Screen s;
        auto* shape = new CHMIDateTimeCtrlShape;
        shape->Create(QZPRect(10, 10, 210, 40), "");
        if (c.mode >= 0)
            shape->PutPropIntValue(P_ID_MENU_OPTION, c.mode);
        s.model.InsertShape(shape);
        ASSERT_NE(shape->GetPicker(), nullptr);
        EXPECT_EQ(shape->GetType(), 633u);
        EXPECT_EQ(EditOf(shape)->displayFormat(), QString(c.format)) << c.mode;
        EXPECT_FALSE(EditOf(shape)->calendarPopup()) << "up-down buttons, no calendar";
        EXPECT_EQ(EditOf(shape)->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
        // Starts FALSE, so the check needs both a successful getter and a value it really wrote.
        BOOL bound = FALSE;
        EXPECT_TRUE(shape->GetPropBoolValue(bound, P_ID_VALUE_BOUND) && bound);
    }
}

TEST(HMIDateTimeCtrlShape, UpDownKeysReportEachChange)
{
    Screen s;
    auto* shape = new CHMIDateTimeCtrlShape;
    shape->Create(QZPRect(10, 10, 250, 40), "");
    shape->PutPropIntValue(P_ID_MENU_OPTION, 0);
    s.model.InsertShape(shape);
    QDateTimeEdit* e = EditOf(shape);
    ASSERT_TRUE(e->isEnabled());
    shape->SetCurrentEditText("2024-03-05 07:08:09");
    EXPECT_TRUE(s.canvas.reports.empty()) << "a moment set from code is not reported";
    CString text;
    shape->GetCurrentEditText(text);
    // The text read back keeps leading zeros but uses other separators than the text set: an
    // underscore before the day and dashes in the time.
    EXPECT_EQ(text, CString("2024-03_05 07-08-09"));

    e->setFocus();
    // The current section decides which field a key steps. Two ups take the seconds from 09 to 11,
    // then one down in the month section takes 03 to 02.
    e->setCurrentSection(QDateTimeEdit::SecondSection);
    QTest::keyClick(e, Qt::Key_Up);
    QTest::keyClick(e, Qt::Key_Up);
    e->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(e, Qt::Key_Down);
    // One report per key press, in order. Reports drop the leading zeros that GetCurrentEditText
    // keeps, so the same moment reads "2024-2_5 7-8-11" here and "2024-02_05 07-08-11" below.
    EXPECT_EQ(s.canvas.reports,
              (std::vector<std::string>{"item 2024-3_5 7-8-10", "item 2024-3_5 7-8-11", "item 2024-2_5 7-8-11"}));
    shape->GetCurrentEditText(text);
    EXPECT_EQ(text, CString("2024-02_05 07-08-11"));
    s.Save(s.Grab(), "datetime_picker.png");
}

TEST(HMIDateTimeCtrlShape, EditTextAndSvg)
{
    Screen s;
    auto* shape = s.Add<CHMIDateTimeCtrlShape>(QZPRect(10, 10, 210, 40));
    shape->SetCurrentEditText("2024-12-31 23:59:58");
    // Texts the parser cannot read are refused and the moment stays.
    for (const char* bad : {"", "not a date", "2024-03_05 07-08-09", "2024-13-40 25:61:61"}) {
        // The third text is in the form GetCurrentEditText returns, so that output cannot be fed
        // back in. The fourth has the accepted layout, but month 13 and hour 25 are out of range.
        shape->SetCurrentEditText(bad);
        CString text;
        shape->GetCurrentEditText(text);
        EXPECT_EQ(text, CString("2024-12_31 23-59-58")) << bad;
    }
    CString svg;
    shape->ExportToSVG(svg);
    EXPECT_NE(svg.Find("<rect"), -1) << svg.GetString();
    // The SVG carries the moment in the read-back form, not in the form it was set with.
    EXPECT_NE(svg.Find("2024-12_31 23-59-58"), -1) << svg.GetString();

    // Without a window the edit text is left as the caller had it.
    CHMIDateTimeCtrlShape loose;
    // A non-empty start value tells an untouched string from one that was cleared.
    CString keep = "kept";
    loose.GetCurrentEditText(keep);
    EXPECT_EQ(keep, CString("kept"));
    CString none;
    // Exporting must work without a picker too, and still draws the frame.
    loose.ExportToSVG(none);
    EXPECT_NE(none.Find("<rect"), -1);
}

TEST(HMIDateTimeCtrlShape, ReportText)
{
    // Numbers are written without padding, so March gives "3" and midnight gives "0-0-0". The
    // function is called without a picker, so the format is tested apart from any window.
    SYSTEMTIME st;
    st.wYear = 2024, st.wMonth = 3, st.wDay = 5, st.wHour = 7, st.wMinute = 8, st.wSecond = 9;
    EXPECT_EQ(CHMIDateTimePicker::ReportText(st), CString("2024-3_5 7-8-9"));
    st.wMonth = 12, st.wDay = 31, st.wHour = 0, st.wMinute = 0, st.wSecond = 0;
    EXPECT_EQ(CHMIDateTimePicker::ReportText(st), CString("2024-12_31 0-0-0"));
}
