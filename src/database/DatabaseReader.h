#pragma once
// Reads of the project database that nobody on the user-interface thread waits for: the report
// dialogs' queries, the event list's refreshes and the exports' rows. The screens keep their
// timers and the devices their polling while a read waits for a slow server, or for a lock that
// the history writer or another program holds.
//
// Reads run on a few threads of the reader's own, each with a connection of its own to the
// project database (the connect text the database was last opened with), so a read never takes
// the lock of the database object that the writer holds. The project's SQLite file is opened
// read-only (a read never makes the file) and opened afresh for every read, so a file put back
// in place is the one read. A read that finds the file locked tries again every tenth of a
// second, for as long as the database's query time-out, and looks at its cancel between tries.
//
// Whoever asks holds the CDatabaseRead and may cancel it at any time, from the thread that gets
// the rows: a read still waiting never runs, a statement running is cancelled through the
// driver, and the rows are never handed over. Nothing here waits for a driver on the caller's
// thread; a driver that ignores the cancel costs a reading thread, never the screens.
#include "database/RowFetch.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What a read found: the rows, or why the statement did not run (the driver's words; the
// cancel's text for a read that was cancelled)
struct CQueryRows : CFetchedRows {
    CString error;
    bool Ran() const { return error.IsEmpty(); }
};

class CDatabaseRead : public std::enable_shared_from_this<CDatabaseRead> {
public:
    static constexpr const char* kCancelledText = "The read was cancelled.";
    explicit CDatabaseRead(CString sql = CString()) : m_strSQL(std::move(sql)) {}

    // Never blocks: the driver is asked to cancel by a thread of its own (a server's cancel
    // request may take as long as a connection does)
    void Cancel();
    bool IsCancelled() const { return m_bCancelled.load(); }
    // Whether its rows were handed over (or it was dropped)
    bool IsFinished() const { return m_bFinished.load(); }
    const CString& GetSQL() const { return m_strSQL; }

    // For the fetch: the statement that runs now; false when the read is cancelled already
    bool Attach(void* hstmt);
    void Detach();
    // For the reader, on the thread that gets the rows: hands them over unless the read was
    // cancelled, and marks the read finished
    void SetReceiver(std::function<void(CQueryRows&)> onRows) { m_onRows = std::move(onRows); }
    void HandOver(CQueryRows& rows);

private:
    CString m_strSQL;
    std::function<void(CQueryRows&)> m_onRows;
    std::atomic<bool> m_bCancelled{false};
    std::atomic<bool> m_bAttached{false};
    std::atomic<bool> m_bFinished{false};
    // Held while a statement is freed or cancelled, so that the one never meets the other
    std::mutex m_lock;
    void* m_hstmt = nullptr;
};

// The reads an asker holds: cancelled when another takes their place (=) or the holder goes;
// Add keeps the others (a chart's curves, each read on its own)
class CPendingRead {
public:
    CPendingRead() = default;
    ~CPendingRead() { Cancel(); }
    CPendingRead(const CPendingRead&) = delete;
    CPendingRead& operator=(const CPendingRead&) = delete;
    CPendingRead& operator=(std::shared_ptr<CDatabaseRead> read)
    {
        Cancel();
        return Add(std::move(read));
    }
    CPendingRead& Add(std::shared_ptr<CDatabaseRead> read)
    {
        std::erase_if(m_reads, [](const auto& r) { return r->IsFinished(); });
        m_reads.push_back(std::move(read));
        return *this;
    }
    void Cancel()
    {
        for (auto& r : m_reads)
            r->Cancel();
        m_reads.clear();
    }
    bool IsReading() const
    {
        for (const auto& r : m_reads)
            if (!r->IsFinished())
                return true;
        return false;
    }

private:
    std::vector<std::shared_ptr<CDatabaseRead>> m_reads;
};

class CDatabaseReader {
public:
    using ConnectFn = std::function<CString()>;
    using RowsFn = std::function<void(CQueryRows&)>;
    static constexpr int kThreads = 3;
    // The error of a read while the project database was never opened
    static constexpr const char* kNotOpenText = "The project database is not open.";

    // connect: the connect text of the project database (empty while it was never opened);
    // asked on the reading threads
    explicit CDatabaseReader(ConnectFn connect);
    // Shutdown with a short grace
    ~CDatabaseReader();
    CDatabaseReader(const CDatabaseReader&) = delete;
    CDatabaseReader& operator=(const CDatabaseReader&) = delete;

    // Runs sql on a reading thread. onRows gets what it found on the user-interface thread
    // (the thread of the Qt application; on the reading thread when there is none), unless
    // the read was cancelled before.
    std::shared_ptr<CDatabaseRead> Read(const CString& sql, RowsFn onRows);
    // A read of the statement on the calling thread, for a worker of the caller's own (an
    // export); it may outlive the reader (it then finds the read cancelled)
    using ReadHereFn = std::function<CQueryRows(const std::shared_ptr<CDatabaseRead>&)>;
    ReadHereFn Here() const;

    // How long a read waits for a locked file (the database's query time-out)
    void SetPatience(std::chrono::milliseconds patience);
    // Reads asked for whose rows are not handed over yet, cancelled ones that still run included
    int Outstanding() const;
    // Until no read is outstanding, running pump (the event loop) in between; false when
    // limit passed first
    bool WaitUntilIdle(std::chrono::milliseconds limit, const std::function<void()>& pump);
    // Cancels every read and waits up to grace for the reading threads; a thread that a driver
    // still holds is left to end on its own, and the log says so
    void Shutdown(std::chrono::milliseconds grace);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
