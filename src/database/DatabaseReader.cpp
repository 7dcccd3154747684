// The database reader: reads of the project database on threads of their own.
#include "database/DatabaseReader.h"

#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/Statement.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A try of a locked SQLite file waits this long in the driver before it comes back
constexpr int kBusyStepMs = 100;
// In seconds; set on every fresh connection before OpenEx, because RunRead looks at the cancel
// before it opens a connection and not while it does.
constexpr auto kLoginSeconds = 5;

// SQLite's "database is locked" and "table is locked"
bool IsSqliteBusy(const CDBException& e)
{
    // The comma ends the native code, so "Native:51," does not pass for 5. The driver's name must
    // be in the message too, since other databases give 5 and 6 meanings of their own.
    const CString& d = e.m_strStateNativeOrigin;
    return (d.Find("Native:5,") >= 0 || d.Find("Native:6,") >= 0) && e.m_strError.Find("SQLite") >= 0;
}

} // namespace

// The first call does the work and later ones return at once. The read must be owned by a
// shared_ptr, since the cancelling thread holds on to it through shared_from_this.
void CDatabaseRead::Cancel()
{
    if (m_bCancelled.exchange(true))
        return;
    // Attach looks at the cancel after it stored the statement, this looks at the statement
    // after it stored the cancel: one of the two sees the other
    if (!m_bAttached.load())
        return;
    // The new thread may have to wait for m_lock. By the time it has it, Detach may have cleared
    // the statement, so the handle is tested again under the lock.
    std::thread([self = shared_from_this()] {
        std::lock_guard g(self->m_lock);
        if (self->m_hstmt)
            odbc::CancelStatement(self->m_hstmt);
    }).detach();
}

// On false the statement is not registered and must not be run. A cancel that comes after the
// check below finds m_bAttached set, and its thread waits on m_lock until this returns.
bool CDatabaseRead::Attach(void* hstmt)
{
    std::lock_guard g(m_lock);
    m_hstmt = hstmt;
    m_bAttached.store(true);
    if (m_bCancelled.load()) {
        m_hstmt = nullptr;
        m_bAttached.store(false);
        return false;
    }
    return true;
}

// Belongs before the statement is freed: taking m_lock waits out a CancelStatement in progress,
// and a later cancel finds no handle.
void CDatabaseRead::Detach()
{
    std::lock_guard g(m_lock);
    m_hstmt = nullptr;
    m_bAttached.store(false);
}

void CDatabaseRead::HandOver(CQueryRows& rows)
{
    if (!IsCancelled() && m_onRows)
        m_onRows(rows);
    // Lets go of whatever the receiver captured, also when it was not called. The finished mark
    // comes last, so IsFinished means that the receiver has returned.
    m_onRows = nullptr;
    m_bFinished.store(true);
}

// Held by the reader, by each reading thread and by the functions Here returns, so it outlives the
// reader while one of them still runs. The lock guards all the fields. threads and ended only
// grow, and their difference is the number of threads still alive.
struct CDatabaseReader::Shared {
    ConnectFn connect;
    std::chrono::milliseconds patience{60s};
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<std::shared_ptr<CDatabaseRead>> queue;
    // Reads taken from the queue and reads run through Here, kept so that Shutdown can cancel
    // them.
    std::vector<std::shared_ptr<CDatabaseRead>> running;
    int threads = 0;
    int idle = 0;
    int ended = 0;
    int outstanding = 0;
    bool stopping = false;

    // Ends a read that never ran. The cancel comes first, so HandOver drops the receiver without
    // calling it. Call it without the lock, which Counted takes.
    void Finished(CDatabaseRead& read)
    {
        CQueryRows none;
        read.Cancel();
        read.HandOver(none);
        Counted();
    }
    void Counted()
    {
        std::lock_guard g(lock);
        --outstanding;
        changed.notify_all();
    }
};

namespace {

using Shared = CDatabaseReader::Shared;

// One try after another while the file is locked, on a connection opened for the try (SQLite)
// or kept from the last read (any other database)
CQueryRows RunRead(Shared& s, CDatabaseRead& read, std::unique_ptr<CDatabase>& db, CString& dbConnect)
{
    CQueryRows rows;
    CString connect;
    std::chrono::milliseconds patience;
    {
        // Both are taken once per read, so a new patience counts from the next read on. The
        // connect function runs under the lock and must not call back into the reader; once
        // stopping is set it is no longer asked.
        std::lock_guard g(s.lock);
        patience = s.patience;
        connect = s.stopping ? CString() : s.connect();
    }
    if (connect.IsEmpty()) {
        rows.error = CDatabaseReader::kNotOpenText;
        return rows;
    }
    const CString text = odbc::ReaderConnectText(connect, kBusyStepMs);
    // One deadline for all the tries together. It is looked at after a try has failed, so even a
    // patience of zero gives the file one try.
    const auto giveUp = Clock::now() + patience;
    for (;;) {
        if (read.IsCancelled()) {
            rows.error = CDatabaseRead::kCancelledText;
            return rows;
        }
        try {
            // A changed connect text means another database, so the kept connection is closed
            // first. The new one goes into db after OpenEx succeeded; a throw leaves db empty.
            if (!db || dbConnect != text) {
                db.reset();
                auto fresh = std::make_unique<CDatabase>();
                fresh->SetLoginTimeout(kLoginSeconds);
                fresh->OpenEx(text, CDatabase::noOdbcDialog | CDatabase::openReadOnly);
                db = std::move(fresh);
                dbConnect = text;
            }
            FetchRows(*db, read.GetSQL(), rows, &read);
            if (db->GetDialect() == odbc::Dialect::SQLite)
                db.reset();
            return rows;
        } catch (const CDBException& e) {
            // The next try starts on a new connection and with empty rows, or records fetched
            // before the error would appear twice.
            db.reset();
            rows.rows.clear();
            rows.columns.clear();
            // A statement that was cancelled also ends in an exception, so this comes before the
            // driver's words are used or another try is made.
            if (read.IsCancelled()) {
                rows.error = CDatabaseRead::kCancelledText;
                return rows;
            }
            if (IsSqliteBusy(e) && Clock::now() < giveUp) {
                // Five sleeps of 20 ms make the tenth of a second between tries, and a cancel is
                // noticed after one of them at the latest.
                for (int i = 0; i < 5 && !read.IsCancelled(); ++i)
                    std::this_thread::sleep_for(20ms);
                continue;
            }
            rows.error = e.m_strError;
            if (IsSqliteBusy(e))
                rows.error.AppendFormat(" (the file stayed locked for %lld s)",
                                        static_cast<long long>(patience.count() / 1000));
            return rows;
        } catch (const std::exception& e) {
            db.reset();
            rows.rows.clear();
            rows.columns.clear();
            rows.error = e.what();
            return rows;
        }
    }
}

void Deliver(const std::shared_ptr<Shared>& s, const std::shared_ptr<CDatabaseRead>& read, CQueryRows&& found)
{
    auto rows = std::make_shared<CQueryRows>(std::move(found));
    // The count goes down after the hand-over, so once Outstanding is zero the receivers have
    // returned. The rows sit in a shared_ptr because the function may be copied.
    auto hand = [s, read, rows] {
        read->HandOver(*rows);
        s->Counted();
    };
    QCoreApplication* app = QCoreApplication::instance();
    // A cancelled read has no receiver to call, so it is counted here and need not wait for the
    // event loop.
    if (!app || read->IsCancelled()) {
        hand();
        return;
    }
    QMetaObject::invokeMethod(app, hand, Qt::QueuedConnection);
}

void ReadingThread(std::shared_ptr<Shared> s)
{
    // Kept across the reads of this thread, which is how a server connection is used again.
    std::unique_ptr<CDatabase> db;
    CString dbConnect;
    for (;;) {
        std::shared_ptr<CDatabaseRead> read;
        {
            std::unique_lock g(s->lock);
            ++s->idle;
            s->changed.wait(g, [&] { return s->stopping || !s->queue.empty(); });
            --s->idle;
            if (s->stopping)
                break;
            read = std::move(s->queue.front());
            s->queue.pop_front();
            // Under the same lock as the removal from the queue, so a shutdown finds the read in
            // one list or the other.
            s->running.push_back(read);
        }
        CQueryRows rows = RunRead(*s, *read, db, dbConnect);
        {
            std::lock_guard g(s->lock);
            std::erase(s->running, read);
        }
        Deliver(s, read, std::move(rows));
    }
    // Closed before the thread counts as ended, so Shutdown's wait covers the closing too, and
    // outside the lock because a driver may take its time.
    db.reset();
    std::lock_guard g(s->lock);
    ++s->ended;
    s->changed.notify_all();
}

} // namespace

CDatabaseReader::CDatabaseReader(ConnectFn connect) : m_shared(std::make_shared<Shared>())
{
    m_shared->connect = std::move(connect);
}

CDatabaseReader::~CDatabaseReader() { Shutdown(2s); }

std::shared_ptr<CDatabaseRead> CDatabaseReader::Read(const CString& sql, RowsFn onRows)
{
    auto read = std::make_shared<CDatabaseRead>(sql);
    read->SetReceiver(std::move(onRows));
    std::unique_lock g(m_shared->lock);
    ++m_shared->outstanding;
    if (m_shared->stopping) {
        // Finished takes the lock again through Counted, and the mutex is not recursive.
        g.unlock();
        m_shared->Finished(*read);
        return read;
    }
    m_shared->queue.push_back(read);
    // One more thread while every one is busy
    if (m_shared->idle < int(m_shared->queue.size()) && m_shared->threads < kThreads) {
        try {
            std::thread(ReadingThread, m_shared).detach();
            // The new thread needs the lock held here, so it cannot count itself ended before it
            // is counted as started.
            ++m_shared->threads;
        } catch (const std::system_error& e) {
            qWarning("a database reading thread could not be started: %s", e.what());
        }
    }
    m_shared->changed.notify_one();
    return read;
}

CDatabaseReader::ReadHereFn CDatabaseReader::Here() const
{
    // The rows go back as the return value: such a read is not counted in Outstanding, and nothing
    // here hands it over or marks it finished.
    return [s = m_shared](const std::shared_ptr<CDatabaseRead>& read) {
        {
            // Among the running reads, so that a shutdown cancels it
            std::lock_guard g(s->lock);
            if (s->stopping)
                read->Cancel();
            s->running.push_back(read);
        }
        std::unique_ptr<CDatabase> db;
        CString connect;
        CQueryRows rows = RunRead(*s, *read, db, connect);
        std::lock_guard g(s->lock);
        std::erase(s->running, read);
        return rows;
    };
}

void CDatabaseReader::SetPatience(std::chrono::milliseconds patience)
{
    std::lock_guard g(m_shared->lock);
    m_shared->patience = patience;
}

int CDatabaseReader::Outstanding() const
{
    std::lock_guard g(m_shared->lock);
    return m_shared->outstanding;
}

// Rows for the Qt thread arrive through its event loop, so a caller on that thread has to give a
// pump that runs it, or the count does not fall.
bool CDatabaseReader::WaitUntilIdle(std::chrono::milliseconds limit, const std::function<void()>& pump)
{
    const auto until = Clock::now() + limit;
    while (Outstanding() > 0) {
        if (Clock::now() > until)
            return false;
        if (pump)
            pump();
        std::unique_lock g(m_shared->lock);
        // The short limit keeps pump running, and a change that slipped in before the wait costs 5
        // ms at most.
        m_shared->changed.wait_for(g, 5ms);
    }
    return true;
}

void CDatabaseReader::Shutdown(std::chrono::milliseconds grace)
{
    Shared& s = *m_shared;
    std::vector<std::shared_ptr<CDatabaseRead>> waiting, running;
    {
        std::lock_guard g(s.lock);
        // A later call returns at once when all threads have ended; otherwise it waits for them
        // again.
        if (s.stopping && s.threads == s.ended)
            return;
        s.stopping = true;
        // Copies, because the reads are cancelled and finished below without the lock.
        waiting.assign(s.queue.begin(), s.queue.end());
        running = s.running;
        s.queue.clear();
        s.changed.notify_all();
    }
    // Reads that never ran end here; the running ones end on their threads once cancelled
    for (auto& r : waiting) {
        r->Cancel();
        s.Finished(*r);
    }
    for (auto& r : running)
        r->Cancel();
    std::unique_lock g(s.lock);
    // No thread is started once stopping is set, so threads stays fixed here. Reads run through
    // Here were cancelled above but are not waited for.
    if (!s.changed.wait_for(g, grace, [&] { return s.ended == s.threads; }))
        qWarning("%d database reads did not stop within %lld ms; the player goes on without them",
                 s.threads - s.ended, static_cast<long long>(grace.count()));
}
