#pragma once
// CHMIRecordListCtrl: the report list of the record list shape, filled by scripts with the rows
// of a statement they give whole (running it is the job). ExecuteSimpleSql shows one column per
// field in the statement's order; ExecuteHistorySql shows an eight-field history result in its
// fixed column order (below). Fields are addressed by column name and an empty value is an
// empty cell, so no cell, heading or row moves or goes missing.
//
// Each fill reads its own result (a recordset of its own on the project database), so a fill
// never replaces the rows that another caller of the database object is reading.
//
// History layout: with the eight names as the database object's row map enumerates them
// (n1 … n8), the columns are n5, n4, n1, n2, n3, n6, n7, n8; a row's first cell (n5) has image
// 1 and the row's data is the integer of its n2 cell.
#include "lists/HMIProListCtrl.h"

class CQZDrawShape;

class CHMIRecordListCtrl : public CHMIProListCtrl {
    DECLARE_DYNAMIC(CHMIRecordListCtrl)
public:
    CHMIRecordListCtrl();

    // The rows filled; -1 when the statement failed (what was filled stays)
    int ExecuteSimpleSql(const CString& sql);
    int ExecuteHistorySql(const CString& sql);
    BOOL PrintList();
    // The eight history names in the order the row map enumerates them
    static std::vector<CString> HistoryColumnOrder(const std::vector<CString>& names);

    BOOL OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult) override;

    CQZDrawShape* m_pOwnerShape = nullptr;

private:
    template <class Fill>
    int Run(const CString& sql, Fill fill);
    void Empty();
};
