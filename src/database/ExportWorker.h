#pragma once
// The export of a query's rows to a spreadsheet file (a workbook, or a CSV file for a ".csv"
// path) in a worker thread of its own. The worker exports either a copy of rows taken on the
// caller's thread or the rows of a statement that it reads itself through the database reader
// (DatabaseReader.h), so that a slow or locked database holds up the worker, never the screens.
//
// The sheet has a header row and one row per record, six columns taken by name: ID, TagName,
// EventTime, UniqueID, Quality, CurrentValue (the History Report's RealData rows). A CSV cell
// is the value's text by CODBCDatabase::DBVariantToString; a workbook keeps numbers as numbers
// (at full precision) and times as dates shown "yyyy-mm-dd hh:mm:ss", so that a spreadsheet
// sums and sorts them. Rows without one of these columns are not exported: the export fails
// and says which column is missing.
//
// An existing target is removed first; the new file is written whole at the end (the
// spreadsheet's batch), so a stop at any point before leaves no file. Stopping is cooperative:
// a stop cancels the worker's read (the driver is asked to cancel the statement) and the
// worker looks at it after each row and while the workbook is written. Nobody waits for a
// stopped worker: it keeps what it uses until it ends on its own, and says so in the log when
// that takes longer than 30 s.
#include "database/DatabaseReader.h"
#include "database/ODBCAccess.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class CExportWorker {
public:
    enum class Result { Running, Done, Stopped, Failed };
    // Called on the worker thread as the last thing it does
    using FinishedFn = std::function<void()>;

    static constexpr const char* kColumns[6] = {"ID", "TagName", "EventTime", "UniqueID", "Quality", "CurrentValue"};
    static constexpr int kStopWarnMs = 30000;

    CExportWorker(const CString& path, std::vector<CODBCRow> rows);
    CExportWorker(const CString& path, CDatabaseReader& reader, const CString& sql);
    // Asks a worker still running to stop; does not wait for it
    ~CExportWorker();
    CExportWorker(const CExportWorker&) = delete;
    CExportWorker& operator=(const CExportWorker&) = delete;

    // False when the thread could not be started
    bool Start(FinishedFn onFinished = {});
    void RequestStop();
    // Waits for the worker to end, for a caller whose own time it is (never the screens'); at
    // once for a worker never started
    void Join();
    // The same for at most limit; false when it still runs
    bool WaitFor(std::chrono::milliseconds limit);
    bool IsFinished() const;
    // Whether the worker still reads its rows from the database
    bool IsReading() const;

    void GetProgress(int& nTotal, int& nDone) const;
    Result GetResult() const;
    CString GetError() const;
    // The file written (a ".xls" target is written as ".xlsx")
    const CString& GetWrittenPath() const;
    const CString& GetTarget() const;

    // A copy of the rows of the database's last query, for a worker
    static std::vector<CODBCRow> CopyRows(const CODBCDatabase& db);
    // Asks every running export to stop and waits up to grace for them; the number still
    // running then (the end of the run: a worker left running loses only its unfinished file)
    static int StopAll(std::chrono::milliseconds grace);

    struct State;

private:
    std::shared_ptr<State> m_state;
};
