// The alarm table shape: its window, its columns from the Alarm table, its rows from the
// application's alarms (its place in the refresh pass: ListShapeKinds.cpp).
#include "lists/shape/HMIAlarmListShape.h"

#include "app/Quillmark.h"
#include "lists/HMIReportPrinter.h"
#include "lists/HMIWarningWnd.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <QImage>

IMPLEMENT_SERIAL(CHMIAlarmListShape, CHMIWndControlShape, 0)

namespace {

const char* const kDatabaseHeadings[11] = {"ID",          "TagName",      "TypeID",     "EventTime",
                                           "Description", "CurrentValue", "LimitValue", "Confirm",
                                           "AlarmGroup",  "CurZone",      "OperatorName"};
const char* const kDefaultHeadings[11] = {"index",       "Tag",   "ID",          "Time", "Description", "Value",
                                          "Limit Value", "Confirm", "Alarm Group", "Zone", "Operator"};

} // namespace

CHMIAlarmListShape::CHMIAlarmListShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
}

CHMIAlarmListShape::CHMIAlarmListShape(const CHMIAlarmListShape& src) : CHMIWndControlShape()
{
    *this = src;
}

CHMIAlarmListShape& CHMIAlarmListShape::operator=(const CHMIAlarmListShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMIAlarmListShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

CHMIWarningWnd* CHMIAlarmListShape::GetWarningWnd() const { return dynamic_cast<CHMIWarningWnd*>(GetWnd()); }

CHMIAlarmListCtrl* CHMIAlarmListShape::GetList() const
{
    CHMIWarningWnd* w = GetWarningWnd();
    return w ? w->GetList() : nullptr;
}

CWnd* CHMIAlarmListShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* w = new CHMIWarningWnd;
    if (!w->Create(0x50800000, CRect(rc.left, rc.top, rc.right, rc.bottom), pParent, GetCtrlID())) {
        delete w;
        return nullptr;
    }
    w->ModifyStyle(0, 0x50800005);
    return w;
}

void CHMIAlarmListShape::FillWindow(CWnd*)
{
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
    LoadAlarmTable();
    // The shape has a window only on a running screen
    DoModelSwitch(0);
}

namespace {

// Four times the heading, in a screen's device context with its own font
int HeadingWidth(const char* heading)
{
    QImage screen(1, 1, QImage::Format_ARGB32);
    CDC dc(&screen);
    return 4 * dc.GetTextExtent(heading).cx;
}

} // namespace

void CHMIAlarmListShape::LoadAlarmTable()
{
    CHMIAlarmListCtrl* list = GetList();
    if (!list)
        return;
    list->LockWindowUpdate();
    list->SetRedraw(FALSE);
    list->RemoveAllRows();
    list->DeleteAllColumns();
    m_read.Cancel();
    CQuillmarkApp* app = GetQuillmarkApp();
    // Without a database the list has no columns; the question never waits for the database
    if (app && !app->m_database.GetConnectText().IsEmpty()) {
        for (int c = 0; c < 11; ++c)
            list->InsertColumn(c, kDefaultHeadings[c], LVCFMT_LEFT, HeadingWidth(kDefaultHeadings[c]), 0);
        // The database's own names need those of one row, not the table: the first row alone
        m_read = app->m_databaseReader.Read(
            "SELECT * FROM Alarm WHERE ID = (SELECT MIN(ID) FROM Alarm)", [this](CQueryRows& rows) {
                CHMIAlarmListCtrl* shown = GetList();
                if (!shown || rows.rows.empty() || rows.rows.front()->GetCount() != 11)
                    return;
                for (int c = 0; c < 11; ++c) {
                    shown->SetColumnHeading(c, kDatabaseHeadings[c]);
                    shown->SetColumnWidth(c, HeadingWidth(kDatabaseHeadings[c]));
                }
            });
    }
    list->UnlockWindowUpdate();
    list->SetRedraw(TRUE);
}

void CHMIAlarmListShape::UpdateAlarmRows()
{
    CHMIAlarmListCtrl* list = GetList();
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!list || !app)
        return;
    if (app->m_bAlarmCheckOff) {
        list->RemoveAllRows();
        return;
    }
    // Every alarm raised since the last refresh, not only those the application's array still
    // holds: in a flood the array trims more than a refresh apart
    unsigned long long skipped = 0;
    const CHMIAlarmArray records = app->GetAlarmsSince(list->GetLastSequence(), list->GetRowLimit(), skipped);
    list->AddNewRecords(records, skipped);
    list->FollowAcknowledgements();
}

BOOL CHMIAlarmListShape::PrintAlarmsReport()
{
    CHMIAlarmListCtrl* list = GetList();
    if (!list)
        return FALSE;
    CHMIReportPrinter printer;
    return printer.Print(list, "Alarms Report");
}

void CHMIAlarmListShape::SVG_GenFill(CString& strOut, CString, CString)
{
    CHMIAlarmListCtrl* list = GetList();
    if (!list)
        return;
    const QZPRect& rc = GetDrawRect();
    CHMIReportPrinter printer;
    printer.GenerateSvgTable(strOut, list, rc.left, rc.top, rc.right, rc.bottom);
}

void CHMIAlarmListShape::DoModelSwitch(int nMode)
{
    CHMIWarningWnd* w = GetWarningWnd();
    if (!w)
        return;
    const BOOL enable = nMode == 0;
    if (w->GetCaption())
        w->GetCaption()->EnableWindow(enable);
    if (w->GetList())
        w->GetList()->EnableWindow(enable);
    for (UINT id = IDC_WARNING_PRINT; id <= IDC_WARNING_NO_VOICE; ++id)
        if (CWnd* b = w->GetButton(id))
            b->EnableWindow(enable);
}
