#pragma once
// The warning report (the Alarm rows) and the events report (the Events rows), template 138:
// each opens on its whole table, is narrowed through the query dialog, and prints its list as
// a table through the report printer.
//
// A query's rows become columns and rows one way for both: when the first row has the table's
// full column count, the columns are the table's in the report's order, headed by their
// database names; otherwise (no rows, or another shape of result) the report's default
// headings stand there, and only rows of the full count are listed.
//
// The rows are read by the application's database reader, never on the user-interface thread:
// the list fills when they come, and a new query or closing the dialog cancels a read still
// running.
#include "database/DatabaseReader.h"
#include "platform/win/CDialog.h"
#include "shapes/controls/HMIGridList.h"

class CHMIReportPrinter;

class CHMIDbReportDlg : public CDialog {
public:
    enum { IDD = 138 };
    struct Column {
        const char* name;
        int factor;
    };

    CHMIGridList m_list;

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void LoadQuery(const CString& strSQL);
    BOOL IsReading() const { return m_read.IsReading(); }
    void OnDestroy() override;
    virtual void OnPrintReport();
    virtual void OnQuery() = 0;
    // How the last print went (for callers that look)
    int GetLastPrintResult() const { return m_nLastPrint; }

protected:
    CHMIDbReportDlg(CWnd* pParent, std::vector<Column> columns, std::vector<const char*> defaults,
                    const char* printTitle);
    void DoDataExchange(CDataExchange* pDX) override;
    virtual CString WholeTable() const = 0;

private:
    int HeadingWidth(const char* heading, int factor);
    void ShowRows(const CQueryRows& rows);
    std::vector<Column> m_columns;
    std::vector<const char*> m_defaults;
    CString m_strPrintTitle;
    int m_nLastPrint = -1;
    CPendingRead m_read;
};

class CHMIWarningReportDlg : public CHMIDbReportDlg {
public:
    explicit CHMIWarningReportDlg(CWnd* pParent = nullptr);
    void OnQuery() override;

protected:
    CString WholeTable() const override { return "SELECT * from Alarm"; }
};

class CHMIEventsReportDlg : public CHMIDbReportDlg {
public:
    explicit CHMIEventsReportDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnQuery() override;

protected:
    CString WholeTable() const override { return "SELECT * from Events"; }
};
