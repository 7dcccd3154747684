#pragma once
// The two "History Report" dialogs over the RealData rows a query selects: dialog 190 lists
// them in a report list and prints them, dialog 28180 shows them in a grid and does not print.
// Both export the rows of a query to a workbook or a CSV file through an export worker, and
// open the file and its folder through the desktop once the export has finished (not before:
// the file exists only then).
//
// Both show the six columns ID, TagName, EventTime, UniqueID, Quality, CurrentValue, taken from
// each row by name, as the export writes them. The headings stand whatever a query found, and a
// line beside the buttons says what the view shows: how many records, or why there are none
// (nothing in the time range, a query the database refused, no database). Both open on the
// last hour of history, so the operator sees the newest records without a query first.
//
// The records are read by the application's database reader, never on the user-interface
// thread: while a read runs the line says so and the screens go on; a new query, or closing the
// dialog, cancels a read still running. An export says where its file is once it is written.
#include "database/reports/ExportThreadDlg.h"
#include "platform/win/CDialog.h"
#include "shapes/controls/HMIGridList.h"

#include <memory>

class CShapeGridCtrl;

class CHMIHistoryReportBase : public CDialog {
public:
    // Where the save dialog starts (the program folder when empty)
    CString m_strExportFolder;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Reads the statement's rows and shows them when they come
    void FillFromQuery(const CString& strSQL);
    // Whether the rows of the last query are still being read
    BOOL IsReading() const { return m_read.IsReading(); }
    // The last hour of every tag's history
    void FillFromRecent();
    // What the line beside the buttons says
    CString GetStatusText() const;
    void OnQueryCommand();
    void OnExportCommand();
    virtual void OnPrintCommand() {}
    void OnDestroy() override;

protected:
    CHMIHistoryReportBase(UINT nIDTemplate, CWnd* pParent, const int (&factors)[6]);
    // The view's side of FillFromQuery
    virtual CWnd* View() = 0;
    virtual void ClearView() = 0;
    virtual void AddViewColumn(int nCol, const char* heading, int nWidth) = 0;
    virtual void AddViewRow(int nRow, const std::vector<CString>& values) = 0;
    virtual void BeginRows(int nRows) {}
    virtual void EndRows() {}

private:
    // The query dialog on RealData; the statement, or "" when cancelled
    CString AskQuery();
    // FillFromQuery's work; bRecent words the status for the opening view
    void Fill(const CString& strSQL, bool bRecent);
    void ShowRows(const CQueryRows& rows, bool bRecent);
    void ShowEmpty(const CString& why);
    void ShowHeadings(const std::vector<CString>& names);
    int HeadingWidth(const char* heading);
    int m_factors[6];
    CPendingRead m_read;
};

class CHMIHistoryQueryDlg : public CHMIHistoryReportBase {
public:
    enum { IDD = 190 };
    explicit CHMIHistoryQueryDlg(CWnd* pParent = nullptr);

    CHMIGridList m_list;
    int m_nDay = 0;
    int m_nMonth = 0;
    int m_nYear = 0;

    BOOL OnInitDialog() override;
    void OnPrintCommand() override;
    // The year of a two-digit year as this dialog reads it (below 97: 2000 + it)
    static int FullYear(int twoDigits) { return twoDigits < 97 ? 2000 + twoDigits : 1900 + twoDigits; }
    int GetLastPrintResult() const { return m_nLastPrint; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CWnd* View() override { return &m_list; }
    void ClearView() override;
    void AddViewColumn(int nCol, const char* heading, int nWidth) override;
    void AddViewRow(int nRow, const std::vector<CString>& values) override;

private:
    int m_nLastPrint = -1;
};

class CHMIChartSetDlg : public CHMIHistoryReportBase {
public:
    enum { IDD = 28180 };
    explicit CHMIChartSetDlg(CWnd* pParent = nullptr);
    ~CHMIChartSetDlg() override;

    std::unique_ptr<CShapeGridCtrl> m_pGrid;

    BOOL OnInitDialog() override;

protected:
    CWnd* View() override;
    void ClearView() override;
    void AddViewColumn(int nCol, const char* heading, int nWidth) override;
    void AddViewRow(int nRow, const std::vector<CString>& values) override;
    void BeginRows(int nRows) override;
    void EndRows() override;
};
