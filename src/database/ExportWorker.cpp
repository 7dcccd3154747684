// The export worker: query rows to a spreadsheet file, in a thread of its own.
#include "database/ExportWorker.h"

#include "database/HMISpreadSheet.h"
#include "platform/odbc/WorkbookWriter.h"
#include "platform/codepage/iconv/ProjectCodePage.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

// The length is tested first, so a name shorter than the tail never matches; "A.CSV" matches
// ".csv".
bool EndsWithNoCase(const CString& s, const char* tail)
{
    const int n = int(std::strlen(tail));
    return s.GetLength() >= n && s.Right(n).CompareNoCase(tail) == 0;
}

// Types not listed, null among them, become text cells.
odbc::CellKind KindOf(const CDBVariant& v)
{
    switch (v.m_dwType) {
    case DBVT_UCHAR:
    case DBVT_SHORT:
    case DBVT_LONG:
    case DBVT_SINGLE:
    case DBVT_DOUBLE: return odbc::CellKind::Number;
    case DBVT_DATE: return odbc::CellKind::DateTime;
    default: return odbc::CellKind::Text;
    }
}

// A workbook's number keeps every digit: the shortest text that reads back as the same double
void WorkbookText(const CDBVariant& v, CString& text)
{
    if (v.m_dwType != DBVT_DOUBLE && v.m_dwType != DBVT_SINGLE) {
        CODBCDatabase::DBVariantToString(v, text);
        return;
    }
    char buf[64];
    const double d = v.m_dwType == DBVT_DOUBLE ? v.m_dblVal : double(v.m_fltVal);
    // Without a precision to_chars gives the shortest exact form, 24 characters at most for a
    // double: 0.1 stays "0.1". A float is widened first, so 0.1f gives 0.10000000149011612. No
    // terminator is written, hence the length from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    text = CString(buf, int(r.ptr - buf));
}

} // namespace

// Shared by the CExportWorker and its thread, so either may go first. The fields above the lock
// are set before the thread starts and need no locking; from then on the rows belong to the
// thread.
struct CExportWorker::State {
    CString strFile;
    CString strWritten;
    std::vector<CODBCRow> rows;
    // A statement to read first, and the reader's way of reading it on this thread
    CString strSQL;
    // Empty for a worker that was given its rows, which is how ReadRows knows there is nothing to
    // read.
    std::function<CQueryRows(const std::shared_ptr<CDatabaseRead>&)> readHere;
    std::shared_ptr<CDatabaseRead> read;
    FinishedFn onFinished;

    mutable std::mutex lock; // everything below
    int nTotal = 0;
    int nDone = 0;
    bool bStop = false;
    bool bStarted = false;
    bool bReading = false;
    Result result = Result::Running;
    CString strError;
    // Set after onFinished has returned, while result is set before it is called.
    bool bEnded = false;
    std::condition_variable ended;
    // The same request for the spreadsheet's workbook writer, which looks at it between cells
    std::atomic<bool> stop{false};

    bool StopAsked()
    {
        std::lock_guard g(lock);
        return bStop;
    }
    void Finish(Result r, const CString& error);
    void Run();
    bool ReadRows();
    void Export();
};

namespace {

std::mutex g_liveLock;
// Holds each started export until its thread is through, for StopAll. g_liveLock and a state's
// lock are never held together; keep it so, or two threads could block each other.
std::set<std::shared_ptr<CExportWorker::State>> g_live;
std::condition_variable g_liveChanged;

} // namespace

// Called once on every way out of Run. The lock is free while onFinished runs, so that it may ask
// for the result or the error; a Join from inside it would never return, since bEnded is set
// afterwards.
void CExportWorker::State::Finish(Result r, const CString& error)
{
    {
        std::lock_guard g(lock);
        result = r;
        strError = error;
    }
    if (onFinished)
        onFinished();
    std::lock_guard g(lock);
    bEnded = true;
    ended.notify_all();
}

// True lets Run go on to Export; on false Finish has been called already.
bool CExportWorker::State::ReadRows()
{
    if (!readHere)
        return true;
    {
        std::lock_guard g(lock);
        bReading = true;
    }
    // Read without the lock, so IsReading and RequestStop do not wait for the database.
    CQueryRows found = readHere(read);
    {
        std::lock_guard g(lock);
        bReading = false;
    }
    // Looked at before the error, because a cancelled read comes back with an error text and would
    // otherwise count as Failed.
    if (StopAsked()) {
        Finish(Result::Stopped, CString());
        return false;
    }
    if (!found.Ran()) {
        Finish(Result::Failed, "The records to export could not be read: " + found.error);
        return false;
    }
    rows.reserve(found.rows.size());
    for (auto& r : found.rows)
        rows.push_back(std::move(*r));
    return true;
}

void CExportWorker::State::Run()
{
    if (!ReadRows())
        return;
    Export();
}

void CExportWorker::State::Export()
{
    const std::string target = FileSystemName(strWritten.GetString());
    // No old file is the usual case and no error. This runs once the rows are in, so a read that
    // failed or was stopped leaves the old file in place.
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
        Finish(Result::Failed, "Cannot replace " + strWritten + ": " + CString(std::strerror(errno)));
        return;
    }
    {
        std::lock_guard g(lock);
        nTotal = int(rows.size());
        nDone = 0;
    }
    const bool bCsv = EndsWithNoCase(strFile, ".csv");
    CHMISpreadSheet sheet(strFile, bCsv ? "," : "TestSheet", true);
    sheet.BeginBatch();
    // The sheet keeps a pointer to the flag, which lives in the state and so outlasts the sheet.
    sheet.SetStopFlag(&stop);
    // The one added is the header: as many records as kWorkbookMaxRows are one row too many. A CSV
    // file has no such limit here.
    if (sheet.IsWorkbook() && rows.size() + 1 > size_t(odbc::kWorkbookMaxRows)) {
        CString msg;
        msg.Format("%d rows do not fit in a workbook sheet (at most %d with the header); nothing was exported",
                   int(rows.size()), odbc::kWorkbookMaxRows - 1);
        Finish(Result::Failed, msg);
        return;
    }

    // The columns' names as the rows spell them
    std::vector<CString> names;
    // Matched without regard to case in the first row, and the first match wins: a column that
    // comes back as "tagname" is kept under that name for the lookups below. Without rows the
    // wanted names themselves are used, which gives a file with just the header.
    for (const char* want : kColumns) {
        CString found;
        if (rows.empty())
            found = want;
        else
            rows.front().ForEach([&](const CString& name, const CDBVariant&) {
                if (found.IsEmpty() && name.CompareNoCase(want) == 0)
                    found = name;
            });
        if (found.IsEmpty()) {
            Finish(Result::Failed, "The rows to export have no column \"" + CString(want) +
                                       "\" (an export takes ID, TagName, EventTime, UniqueID, Quality and CurrentValue)");
            return;
        }
        names.push_back(found);
    }
    if (sheet.IsWorkbook() && !rows.empty()) {
        std::vector<odbc::CellKind> kinds;
        // The first row decides the kind of the whole column. The lookup finds a value because the
        // names were taken from this same row.
        for (const CString& n : names)
            kinds.push_back(KindOf(*rows.front().Lookup(n)));
        sheet.SetColumnKinds(std::move(kinds));
    }
    sheet.AppendHeaders(names);
    if (StopAsked()) {
        Finish(Result::Stopped, CString());
        return;
    }
    const auto render = sheet.IsWorkbook() ? WorkbookText : CODBCDatabase::DBVariantToString;
    for (const CODBCRow& row : rows) {
        // A cell starts out empty and stays so when its row lacks the column.
        std::vector<CString> values(names.size());
        for (size_t c = 0; c < names.size(); ++c)
            if (const CDBVariant* v = row.Lookup(names[c]))
                render(*v, values[c]);
        sheet.PutRow(std::move(values));
        bool stopNow;
        {
            // One lock both counts the row and reads the stop, so a stop takes effect after the
            // row in hand.
            std::lock_guard g(lock);
            ++nDone;
            stopNow = bStop;
        }
        if (stopNow) {
            Finish(Result::Stopped, CString());
            return;
        }
    }
    if (!sheet.Save()) {
        // Save also fails when it meets the stop flag, so the flag tells a stop from a real
        // failure. A stop that comes after a successful Save still ends as Done.
        if (stop)
            Finish(Result::Stopped, CString());
        else
            Finish(Result::Failed, "The export to " + strWritten + " failed: " + sheet.GetLastError());
        return;
    }
    Finish(Result::Done, CString());
}

CExportWorker::CExportWorker(const CString& path, std::vector<CODBCRow> rows) : m_state(std::make_shared<State>())
{
    m_state->strFile = path;
    m_state->strWritten = CHMISpreadSheet::WrittenPath(path);
    m_state->rows = std::move(rows);
}

CExportWorker::CExportWorker(const CString& path, CDatabaseReader& reader, const CString& sql)
    : CExportWorker(path, std::vector<CODBCRow>())
{
    m_state->strSQL = sql;
    // Made here rather than on the thread, so that a stop has a read to cancel. The function from
    // Here keeps the reader's shared state, so the reader may go before the worker.
    m_state->read = std::make_shared<CDatabaseRead>(sql);
    m_state->readHere = reader.Here();
}

CExportWorker::~CExportWorker() { RequestStop(); }

std::vector<CODBCRow> CExportWorker::CopyRows(const CODBCDatabase& db)
{
    // Held over the count and the copying, so the rows all come from the same query.
    auto g = db.Lock();
    std::vector<CODBCRow> rows;
    rows.reserve(size_t(db.GetRowCount()));
    for (int i = 0; i < db.GetRowCount(); ++i)
        rows.push_back(*db.GetRow(i));
    return rows;
}

// For one run per worker: the stop and ended marks are never reset.
bool CExportWorker::Start(FinishedFn onFinished)
{
    m_state->onFinished = std::move(onFinished);
    std::shared_ptr<State> s = m_state;
    {
        std::lock_guard g(g_liveLock);
        // Entered before the thread exists, or a quick export could remove itself first and then
        // stay in the set for good.
        g_live.insert(s);
    }
    {
        std::lock_guard g(s->lock);
        s->bStarted = true;
    }
    try {
        // The thread keeps its state: whoever started it may go before it ends
        std::thread([s] {
            s->Run();
            std::lock_guard g(g_liveLock);
            g_live.erase(s);
            g_liveChanged.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        {
            std::lock_guard g(s->lock);
            // Lets Join and WaitFor return at once, as for a worker never started.
            s->bStarted = false;
        }
        std::lock_guard g(g_liveLock);
        g_live.erase(s);
        return false;
    }
    return true;
}

void CExportWorker::RequestStop()
{
    {
        std::lock_guard g(m_state->lock);
        // Later calls and calls after the end do nothing, so the destructor can always ask and at
        // most one watching thread is started.
        if (m_state->bStop || m_state->bEnded)
            return;
        m_state->bStop = true;
        m_state->stop = true;
        if (!m_state->bStarted)
            return;
    }
    // Null for a worker that was given its rows.
    if (m_state->read)
        m_state->read->Cancel();
    // Said once, when it overran; nobody waits for it
    std::weak_ptr<State> watched = m_state;
    std::thread([watched] {
        std::shared_ptr<State> s = watched.lock();
        if (!s)
            return;
        std::unique_lock g(s->lock);
        // The wait gives up the lock, so Finish can set bEnded meanwhile. The watcher holds the
        // state until the export ends or 30 s have passed.
        if (!s->ended.wait_for(g, std::chrono::milliseconds(kStopWarnMs), [&] { return s->bEnded; }))
            qWarning("the export to %s has not stopped %d s after it was asked to; it ends when the database "
                     "or the file system lets it",
                     s->strFile.GetString(), kStopWarnMs / 1000);
    }).detach();
}

void CExportWorker::Join()
{
    std::unique_lock g(m_state->lock);
    m_state->ended.wait(g, [this] { return m_state->bEnded || !m_state->bStarted; });
}

bool CExportWorker::WaitFor(std::chrono::milliseconds limit)
{
    std::unique_lock g(m_state->lock);
    return m_state->ended.wait_for(g, limit, [this] { return m_state->bEnded || !m_state->bStarted; });
}

bool CExportWorker::IsFinished() const
{
    std::lock_guard g(m_state->lock);
    return m_state->bEnded;
}

bool CExportWorker::IsReading() const
{
    std::lock_guard g(m_state->lock);
    return m_state->bReading;
}

void CExportWorker::GetProgress(int& nTotal, int& nDone) const
{
    // Both under one lock, so the pair belongs together; both are 0 while the rows are still being
    // read.
    std::lock_guard g(m_state->lock);
    nTotal = m_state->nTotal;
    nDone = m_state->nDone;
}

CExportWorker::Result CExportWorker::GetResult() const
{
    std::lock_guard g(m_state->lock);
    return m_state->result;
}

CString CExportWorker::GetError() const
{
    std::lock_guard g(m_state->lock);
    return m_state->strError;
}

// Both paths are fixed in the constructor, so references can be given out without the lock.
const CString& CExportWorker::GetWrittenPath() const { return m_state->strWritten; }
const CString& CExportWorker::GetTarget() const { return m_state->strFile; }

int CExportWorker::StopAll(std::chrono::milliseconds grace)
{
    std::vector<std::shared_ptr<State>> live;
    {
        std::lock_guard g(g_liveLock);
        // A copy, so that each state's lock is taken with g_liveLock free, which the ending
        // threads need to leave the set.
        live.assign(g_live.begin(), g_live.end());
    }
    for (auto& s : live) {
        {
            std::lock_guard g(s->lock);
            // Sets the marks directly, without the watching thread of RequestStop; a RequestStop
            // that follows finds bStop set and returns.
            s->bStop = true;
            s->stop = true;
        }
        if (s->read)
            s->read->Cancel();
    }
    // Gives up these references before the wait, so a worker that ends meanwhile can free its
    // rows.
    live.clear();
    std::unique_lock g(g_liveLock);
    g_liveChanged.wait_for(g, grace, [] { return g_live.empty(); });
    return int(g_live.size());
}
