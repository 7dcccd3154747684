#pragma once
// CHMIAlarmListShape (type 821): an alarm window (CHMIWarningWnd) over the shape's rectangle.
// When the window is made, its list takes its columns from the schema of the Alarm table
// (the database's own names when the table has a row, default headings when it is empty, no
// columns without a database); on every refresh of the screen the application's alarms it
// does not show yet are added at the top. The list follows the records by their sequence
// numbers and takes every alarm raised since its last refresh (CQuillmarkApp::GetAlarmsSince),
// so every new alarm appears once, also when a flood has trimmed the application's array
// several times between two refreshes; its row limit bounds what it keeps, and what the limit
// leaves out is counted and logged. A record acknowledged anywhere is shown acknowledged here
// too. Opening reads one row of the Alarm table for the headings, never the table, and reads
// it through the application's database reader: the list opens at once with the default
// headings and takes the database's names when that row comes, so a database held by its
// writer or by another program never holds up the screen that opens.
//
// The stored form is the window-control base's; the shape stores nothing of its own.
#include "database/DatabaseReader.h"
#include "shapes/controls/HMIWndControlShape.h"

class CHMIWarningWnd;
class CHMIAlarmListCtrl;

class CHMIAlarmListShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIAlarmListShape)
public:
    static constexpr UINT kTypeId = 821;

    CHMIAlarmListShape();
    CHMIAlarmListShape(const CHMIAlarmListShape& src);
    CHMIAlarmListShape& operator=(const CHMIAlarmListShape& src);
    CQZDrawShape* Copy() override { return new CHMIAlarmListShape(*this); }
    void Serialize(CArchive& ar) override;

    void LoadAlarmTable();
    void UpdateAlarmRows();
    BOOL PrintAlarmsReport();
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    // Mode 0 (running) enables the caption, the list and the buttons; any other disables them
    void DoModelSwitch(int nMode);

    CHMIWarningWnd* GetWarningWnd() const;
    CHMIAlarmListCtrl* GetList() const;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;

private:
    // The read of the row that names the headings
    CPendingRead m_read;
};
