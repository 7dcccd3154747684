#pragma once
// The export of a query's rows to a spreadsheet file (a workbook, or a CSV file for a ".csv"
// path) in a worker thread of its own. The worker reads only its own copy of the rows, taken on
// the caller's thread, so a later query cannot change them under it.
//
// The sheet has a header row and one row per record, six columns taken by name: ID, TagName,
// EventTime, UniqueID, Quality, CurrentValue (the History Report's RealData rows), every cell
// the value's text by CODBCDatabase::DBVariantToString. Rows without one of these columns are
// not exported: the export fails and says which column is missing.
//
// An existing target is removed first; the new file is written whole at the end (the
// spreadsheet's batch), so a stop at any point before leaves no file. Stopping is cooperative:
// the worker looks at the stop flag after each row and while the workbook is written, and is
// never ended by force; whoever waits for it keeps waiting (and says so in the log after 30 s).
#include "database/HMICriticalSection.h"
#include "database/ODBCAccess.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CExportWorker {
public:
    enum class Result { Running, Done, Stopped, Failed };
    // Called on the worker thread as the last thing it does
    using FinishedFn = std::function<void(CExportWorker&)>;

    static constexpr const char* kColumns[6] = {"ID", "TagName", "EventTime", "UniqueID", "Quality", "CurrentValue"};
    static constexpr int kJoinWarnMs = 30000;

    CExportWorker(const CString& path, std::vector<CODBCRow> rows);
    // Asks the worker to stop and waits for it
    ~CExportWorker();
    CExportWorker(const CExportWorker&) = delete;
    CExportWorker& operator=(const CExportWorker&) = delete;

    // False when the thread could not be started
    bool Start(FinishedFn onFinished = {});
    void RequestStop();
    // Waits for the worker to end; never gives up
    void Join();
    bool IsFinished() const;

    void GetProgress(int& nTotal, int& nDone) const;
    Result GetResult() const;
    CString GetError() const;
    // The file written (a ".xls" target is written as ".xlsx")
    const CString& GetWrittenPath() const { return m_strWritten; }
    const CString& GetTarget() const { return m_strFile; }

    // A copy of the rows of the database's last query, for a worker
    static std::vector<CODBCRow> CopyRows(const CODBCDatabase& db);

private:
    void Run();
    void Finish(Result r, const CString& error);
    bool StopAsked();

    CString m_strFile;
    CString m_strWritten;
    std::vector<CODBCRow> m_rows;
    FinishedFn m_onFinished;
    std::thread m_thread;

    mutable CHMICriticalSection m_cs; // the counters and the result
    int m_nTotal = 0;
    int m_nDone = 0;
    int m_bStop = 0;
    Result m_result = Result::Running;
    CString m_strError;
    // The same request for the spreadsheet's workbook writer, which looks at it between cells
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_endLock;
    std::condition_variable m_ended;
    bool m_bEnded = false;
};
