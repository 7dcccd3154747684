#pragma once
// CMyListCtrlShape (type 629): the event list, a grid list (CHMIGridList) over the shape's
// rectangle showing the Events table of the project database: ID, Name, TypeID, EventTime and
// Description, each row coloured by its type code, the last row selected and scrolled into
// view. The window stays disabled, so the canvas takes the mouse; its rows are painted on the
// inactive-border colour.
//
// The list follows the table: on a refresh of its screen it adds the rows written since (by
// ID), at most once a second; a row with an empty field (an event without a description) is
// passed over. The rows are read by
// the application's database reader, never on the user-interface thread: while the writer or
// another program holds the database, the list waits and the screens go on. One read at a
// time; a refresh while one runs looks again after it.
//
// The stored form is the window-control base's; the shape stores nothing of its own.
#include "database/DatabaseReader.h"
#include "shapes/controls/HMIWndControlShape.h"

#include <chrono>

class CHMIGridList;

class CMyListCtrlShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CMyListCtrlShape)
public:
    static constexpr UINT kTypeId = 629;

    CMyListCtrlShape();
    CMyListCtrlShape(const CMyListCtrlShape& src);
    CMyListCtrlShape& operator=(const CMyListCtrlShape& src);
    CQZDrawShape* Copy() override { return new CMyListCtrlShape(*this); }
    void Serialize(CArchive& ar) override;

    // Reads the whole table into the emptied list
    void LoadEvents();
    // Reads the rows written since the last look, when a look is due and no read runs; TRUE
    // when it asked (the rows are added when they come)
    BOOL AppendNewEvents();
    // Whether a read of the list's rows runs
    BOOL IsReading() const { return m_read.IsReading(); }
    BOOL PrintEventsReport();
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    int GetEventCount() const;
    CHMIGridList* GetList() const;
    // How often a refresh looks for new rows (a second)
    void SetLookPeriod(std::chrono::milliseconds period) { m_lookPeriod = period; }

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }

private:
    // Reads the statement; its rows are added when they come
    void ReadRows(const CString& sql);
    // Adds the rows; with no columns yet, makes them from the first row
    int AddRows(const CQueryRows& rows);
    void ShowLastRow();

    long long m_nLastId = 0;
    std::chrono::steady_clock::time_point m_lastLook{};
    std::chrono::milliseconds m_lookPeriod{1000};
    CPendingRead m_read;
};
