// The alarm table on a running screen over the real application: alarms raised by its alarm
// check, the project database, the alarm window's layout, buttons and keyboard, and
// acknowledgement by mouse, menu and buttons read back from the Events table.
#include "AlarmSupport.h"
#include "ModelBytes.h"

#include "platform/win/CMenu.h"
#include "platform/win/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace lists_test;

namespace {

qmtest::OdbcTestDirCleanup g_cleanup;

QPoint Centre(CListCtrl& list, int row, int col)
{
    CRect r;
    list.GetSubItemRect(row, col, LVIR_LABEL, r);
    return QPoint(r.CenterPoint().x, r.CenterPoint().y);
}

QWidget* Client(CListCtrl& list) { return list.ListView()->client; }

std::vector<CString> Headings(CHMIProListCtrl& list)
{
    std::vector<CString> out;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        out.push_back(list.GetColumnHeading(c));
    return out;
}

} // namespace

TEST(AlarmWindow, LayoutButtonsAndTabRing)
{
    CWnd parent;
    parent.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500), nullptr, 0);
    parent.ShowWindow(SW_SHOWNORMAL);
    CHMIWarningWnd w;
    ASSERT_TRUE(w.Create(0x50800000, CRect(0, 0, 800, 400), &parent, 7));
    CRect rc;
    w.GetClientRect(&rc);
    w.MoveWindow(0, 0, 800 + (800 - rc.Width()), 400 + (400 - rc.Height()));
    w.GetClientRect(&rc);
    ASSERT_EQ(rc.Size(), CSize(800, 400));
    auto place = [&w](CWnd* c) {
        CRect r;
        c->GetWindowRect(&r);
        w.ScreenToClient(&r);
        return r;
    };
    EXPECT_EQ(place(w.GetCaption()), CRect(0, 0, 800, 25));
    EXPECT_EQ(place(w.GetList()), CRect(0, 48, 800, 400));
    EXPECT_EQ(place(w.GetButton(IDC_WARNING_NO_VOICE)), CRect(321, 27, 426, 48));
    CString text;
    w.GetButton(IDC_WARNING_CONFIRM_ALL)->GetWindowText(text);
    EXPECT_EQ(text, "Confirm &All");
    EXPECT_FALSE(w.GetList()->IsWindowEnabled()) << "the shape enables the list";

    std::vector<CString> boxes;
    SetMessageBoxRecorder([&](const CString& t, const CString&, UINT) {
        boxes.push_back(t);
        return IDOK;
    });
    w.GetButton(IDC_WARNING_NO_VOICE)->Click();
    w.GetButton(IDC_WARNING_PRINT)->Click();  // an empty list prints nothing
    w.GetButton(IDC_WARNING_CONFIRM_ALL)->Click();
    SetMessageBoxRecorder(nullptr);
    EXPECT_EQ(boxes, std::vector<CString>{"No voice"});

    // Tab: 200 -> 201 -> 202 -> 203 -> the list (enabled) -> 200; Escape is swallowed
    w.GetButton(IDC_WARNING_PRINT)->SetFocus();
    const UINT ring[] = {IDC_WARNING_CONFIRM, IDC_WARNING_CONFIRM_ALL, IDC_WARNING_NO_VOICE, IDC_WARNING_LIST,
                         IDC_WARNING_PRINT};
    for (UINT id : ring) {
        MSG m;
        m.message = WM_KEYDOWN;
        m.wParam = VK_TAB;
        EXPECT_TRUE(w.PreTranslateMessage(&m));
        CWnd* f = CWnd::GetFocus();
        while (f && f->GetParent() != &w)
            f = f->GetParent();
        ASSERT_TRUE(f) << id;
        EXPECT_EQ(UINT(f->GetDlgCtrlID()), id);
    }
    EXPECT_TRUE(w.GetList()->IsWindowEnabled());
    MSG esc;
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    EXPECT_TRUE(w.PreTranslateMessage(&esc));
    SavePng(Grab(w), "alarm-window-empty");
    w.DestroyWindow();
    parent.DestroyWindow();
}

TEST(AlarmTable, HeadingsFollowTheAlarmTable)
{
    {
        AlarmApp a("nodb");
        AlarmScreen s;
        EXPECT_EQ(s.Add()->GetList()->GetColumnCount(), 0) << "no database, no columns";
    }
    AlarmApp a("headings");
    a.OpenDatabase("Headings.qmp");
    {
        AlarmScreen s;
        CHMIAlarmListShape* shape = s.Add();
        ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader));
        EXPECT_EQ(Headings(*shape->GetList()),
                  (std::vector<CString>{"index", "Tag", "ID", "Time", "Description", "Value", "Limit Value", "Confirm",
                                        "Alarm Group", "Zone", "Operator"}));
        a.Raise();
        shape->UpdateAlarmRows();
        EXPECT_EQ(shape->GetList()->GetItemText(0, 3).Left(2), "20") << "the time stands under Time";
    }
    a.app.FlushHistory();
    AlarmScreen s;
    CHMIAlarmListShape* shape = s.Add();
    ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader)) << "the row that names them is read aside";
    EXPECT_EQ(Headings(*shape->GetList()),
              (std::vector<CString>{"ID", "TagName", "TypeID", "EventTime", "Description", "CurrentValue", "LimitValue",
                                    "Confirm", "AlarmGroup", "CurZone", "OperatorName"}));
}

// Three alarms: three rows, newest first, black on red with column 2 yellow
TEST(AlarmTable, RowsNewestFirstInTheAlarmColours)
{
    AlarmApp a("rows");
    a.OpenDatabase("Rows.qmp");
    for (int k = 0; k < 3; ++k)
        a.Raise();
    AlarmScreen s;
    CHMIAlarmListShape* shape = s.Add();
    ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader)) << "the headings settled";
    CHMIAlarmListCtrl& list = *shape->GetList();
    EXPECT_TRUE(list.IsWindowEnabled());
    shape->UpdateAlarmRows();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 5), "83.00");
    EXPECT_EQ(list.GetItemText(2, 5), "81.00");
    EXPECT_EQ(list.GetItemText(0, 1), "boiler1") << "variable names are kept folded";
    EXPECT_EQ(list.GetItemText(0, 2), "1501");
    EXPECT_EQ(list.GetItemText(0, 4), "Boiler hot");
    EXPECT_EQ(list.GetItemText(0, 6), "80.00");
    EXPECT_EQ(list.GetItemText(0, 7), "0");
    EXPECT_EQ(list.GetItemImage(0, 0), 0);
    shape->UpdateAlarmRows();
    EXPECT_EQ(list.GetItemCount(), 3) << "a refresh without new records adds nothing";

    QCoreApplication::processEvents();
    const QImage img = Client(list)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SavePng(Grab(*shape->GetWnd()), "alarm-table-three");
    // Row 1, the time (column 3) and the type id (column 2): red back, black and yellow text
    CRect time, id;
    list.GetSubItemRect(1, 3, LVIR_LABEL, time);
    list.GetSubItemRect(1, 2, LVIR_LABEL, id);
    EXPECT_EQ(At(img, time.right - 5, time.CenterPoint().y), COLORREF(0x0000FF)) << "red back";
    auto any = [&img](const CRect& cell, COLORREF want) {
        for (int x = cell.left; x < cell.left + 110 && x < cell.right; ++x)
            for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
                if (At(img, x, y) == want)
                    return true;
        return false;
    };
    EXPECT_TRUE(any(time, 0x000000));
    EXPECT_FALSE(any(time, 0x00FFFF));
    EXPECT_TRUE(any(id, 0x00FFFF));
    EXPECT_FALSE(any(id, 0x000000));
}

// Double click, the row popup's "Confir&m", "&Confirm" and "Confirm &All": one Events row per
// alarm, never a second, and every alarm list shows it.
TEST(AlarmTable, AcknowledgementsAreLoggedOnceAndSeenByEveryList)
{
    AlarmApp a("ack");
    a.OpenDatabase("Ack.qmp");
    for (int k = 0; k < 5; ++k)
        a.Raise();
    AlarmScreen s;
    CHMIAlarmListShape* first = s.Add(QZPRect(0, 0, 1080, 230));
    CHMIAlarmListShape* second = s.Add(QZPRect(0, 240, 1080, 480));
    first->UpdateAlarmRows();
    second->UpdateAlarmRows();
    CHMIAlarmListCtrl& list = *first->GetList();
    auto events = [&a] {
        a.app.FlushHistory();
        return a.Rows("SELECT * FROM Events WHERE Name = 'Ack Alarm' ORDER BY ID");
    };

    QTest::mouseDClick(Client(list), Qt::LeftButton, {}, Centre(list, 0, 4));
    EXPECT_EQ(list.GetItemText(0, 7), "1");
    EXPECT_EQ(list.GetItemBkColor(0, 3), COLORREF(0x000000));
    EXPECT_EQ(list.GetItemTextColor(0, 3), COLORREF(0x0000FF));
    EXPECT_EQ(list.GetItemTextColor(0, 2), COLORREF(0x00FFFF));
    EXPECT_EQ(list.GetItemImage(0, 0), 2);
    ASSERT_EQ(events(), 1);
    EXPECT_EQ(a.Col(0, "TypeID"), "1001");
    EXPECT_EQ(a.Col(0, "Description"), "Ack alarmboiler1Boiler hot");
    QTest::mouseDClick(Client(list), Qt::LeftButton, {}, Centre(list, 0, 4));
    EXPECT_EQ(events(), 1) << "a repeat logs nothing";

    // The popup of a selected row: "Confir&m" is the bold default; Export, Query and
    // Property do nothing
    std::vector<CString> offered;
    UINT choice = ID_ALARM_EXPORT;
    SetPopupMenuChooser([&](CMenu& menu) -> UINT {
        offered.clear();
        for (const auto& item : menu.Items())
            offered.push_back(item.text);
        EXPECT_EQ(menu.GetDefaultItem(0), ID_ALARM_CONFIRM);
        return choice;
    });
    list.SetCurSel(1);
    for (UINT c : {ID_ALARM_EXPORT, ID_ALARM_QUERY, ID_ALARM_PROPERTY, ID_ALARM_CONFIRM}) {
        choice = c;
        QTest::mouseClick(Client(list), Qt::RightButton, {}, Centre(list, 1, 4));
    }
    SetPopupMenuChooser(nullptr);
    EXPECT_EQ(offered, (std::vector<CString>{"Confir&m", "", "&Export...", "&Print...", "&Query...", "&Property..."}));
    EXPECT_EQ(list.GetItemText(1, 7), "1");
    EXPECT_EQ(list.GetItemText(2, 7), "0");
    EXPECT_EQ(events(), 2);

    // "&Confirm" on two selected rows, then "Confirm &All" for the rest
    auto* window = first->GetWarningWnd();
    list.UnselectAll();
    list.SetCurSel(2);
    list.SetCurSel(3);
    window->GetButton(IDC_WARNING_CONFIRM)->Click();
    EXPECT_EQ(events(), 4);
    window->GetButton(IDC_WARNING_CONFIRM_ALL)->Click();
    EXPECT_EQ(events(), 5);
    window->GetButton(IDC_WARNING_CONFIRM_ALL)->Click();
    EXPECT_EQ(events(), 5);

    // The other list and a list made afterwards show them acknowledged without logging
    second->UpdateAlarmRows();
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(second->GetList()->GetItemText(r, 7), "1") << r;
    AlarmScreen later;
    CHMIAlarmListShape* third = later.Add();
    third->UpdateAlarmRows();
    EXPECT_EQ(third->GetList()->GetItemImage(4, 0), 2);
    SavePng(Grab(*first->GetWnd()), "alarm-table-acknowledged");
    EXPECT_EQ(events(), 5);
    EXPECT_EQ(a.Rows("SELECT * FROM Alarm WHERE Confirm <> 0"), 0) << "the Alarm rows keep Confirm 0";
}

// Across the application's trim from 100 records to 50, every new alarm appears once, on top
TEST(AlarmTable, EveryNewAlarmAppearsOnceAcrossTheTrim)
{
    AlarmApp a("trim");
    a.OpenDatabase("Trim.qmp");
    AlarmScreen s;
    CHMIAlarmListShape* shape = s.Add();
    CHMIAlarmListCtrl& list = *shape->GetList();
    for (int k = 0; k < 130; ++k) {
        a.Raise();
        shape->UpdateAlarmRows();
        ASSERT_EQ(list.GetItemCount(), k + 1);
        CString value;
        value.Format("%.2f", a.next - 1);
        ASSERT_EQ(list.GetItemText(0, 5), value) << k;
    }
    EXPECT_EQ(a.app.GetAlarmsCopy().GetSize(), 80);
}

// A flood of 20,000 alarms in 100 refresh passes of 200 (ten seconds at the player's pace):
// every alarm reaches each table or is counted as left out by its row limit, with a log line,
// while the application's array keeps its own trim. One table keeps the default limit, one
// keeps fewer rows than a pass brings.
TEST(AlarmTable, AFloodReachesEveryTableOrIsCountedByItsLimit)
{
    AlarmApp a("flood");  // without a database, whose writes would only slow the flood down
    AlarmScreen s;
    CHMIAlarmListShape* full = s.Add(QZPRect(0, 0, 1080, 230));
    CHMIAlarmListShape* small = s.Add(QZPRect(0, 240, 1080, 480));
    small->GetList()->SetRowLimit(150);
    for (CHMIAlarmListShape* shape : {full, small})
        for (int c = 0; c < 11; ++c)
            shape->GetList()->InsertColumn(c, "column", LVCFMT_LEFT, 60);
    static std::vector<std::string> logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        logged.push_back(m.toStdString());
    });
    constexpr int kPasses = 100, kPerPass = 200, kAlarms = kPasses * kPerPass;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int k = 0; k < kPerPass; ++k)
            a.Raise();
        full->UpdateAlarmRows();
        small->UpdateAlarmRows();
        ASSERT_LE(a.app.GetAlarmsCopy().GetSize(), 99) << "the application's array keeps its trim";
    }
    qInstallMessageHandler(previous);
    for (CHMIAlarmListShape* shape : {full, small}) {
        CHMIAlarmListCtrl& list = *shape->GetList();
        const int rows = list.GetItemCount();
        EXPECT_EQ(size_t(rows), std::min<size_t>(list.GetRowLimit(), kAlarms));
        EXPECT_EQ((unsigned long long)rows + list.GetDroppedCount(), (unsigned long long)kAlarms);
        // The newest alarms, newest on top, none twice and none missing among them
        for (int r = 0; r < rows; ++r) {
            CString value;
            value.Format("%.2f", a.next - 1 - r);
            ASSERT_EQ(list.GetItemText(r, 5), value) << "row " << r << " of " << rows;
        }
    }
    EXPECT_EQ(small->GetList()->GetRowLimit(), 150u);
    const auto told = std::count_if(logged.begin(), logged.end(),
                                    [](const std::string& m) { return m.find("keeps its newest 150 alarms") != std::string::npos; });
    EXPECT_GE(told, 1) << "the loss is on the log";
}

// A screen with an alarm table saves and loads back byte for byte, by class name and type id
TEST(AlarmTable, SavesAndReloadsByteIdentically)
{
    AlarmApp a("save");
    AlarmScreen s;
    CHMIAlarmListShape* shape = s.Add(QZPRect(20, 30, 620, 330));
    shape->SetCtrlID(4711);
    const std::vector<BYTE> bytes = kvtest::SaveModel(s.model);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 1);
    auto* back = dynamic_cast<CHMIAlarmListShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), 821u);
    EXPECT_EQ(back->GetDrawRect(), shape->GetDrawRect());
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}

// "&Print" prints the alarm list: 200 rows break to pages (the pages turned into PNG files)
TEST(AlarmTable, PrintButtonPrintsThePagedList)
{
    AlarmApp a("print");
    a.OpenDatabase("Print.qmp");
    AlarmScreen s;
    CHMIAlarmListShape* shape = s.Add();
    for (int k = 0; k < 200; ++k) {
        a.Raise();
        shape->UpdateAlarmRows();
    }
    ASSERT_EQ(shape->GetList()->GetItemCount(), 200);
    const QString dir = OutputPath("alarm-print");
    QDir(dir).removeRecursively();
    setenv("QUILLMARK_PRINT_DIR", dir.toLocal8Bit().constData(), 1);
    std::vector<CString> boxes;
    SetMessageBoxRecorder([&](const CString& t, const CString&, UINT) {
        boxes.push_back(t);
        return IDOK;
    });
    shape->GetWarningWnd()->GetButton(IDC_WARNING_PRINT)->Click();
    shape->PrintAlarmsReport();
    SetMessageBoxRecorder(nullptr);
    unsetenv("QUILLMARK_PRINT_DIR");
    EXPECT_TRUE(boxes.empty()) << "no leftover message box";
    const QString pdf = QDir(dir).filePath("Periodical List.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-png", "-r", "40", pdf, QDir(dir).filePath("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    EXPECT_GE(QDir(dir).entryList({"page*.png"}, QDir::Files).size(), 2) << "200 rows take more than a page";
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath("Periodical List (2).pdf"))) << "the second print has a file of its own";
}
