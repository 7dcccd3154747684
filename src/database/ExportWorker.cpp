// The export worker: query rows to a spreadsheet file, in a thread of its own.
#include "database/ExportWorker.h"

#include "database/HMISpreadSheet.h"
#include "platform/odbc/WorkbookWriter.h"
#include "platform/codepage/iconv/ProjectCodePage.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool EndsWithNoCase(const CString& s, const char* tail)
{
    const int n = int(std::strlen(tail));
    return s.GetLength() >= n && s.Right(n).CompareNoCase(tail) == 0;
}

} // namespace

CExportWorker::CExportWorker(const CString& path, std::vector<CODBCRow> rows)
    : m_strFile(path), m_strWritten(CHMISpreadSheet::WrittenPath(path)), m_rows(std::move(rows))
{
    m_cs.Initialize();
}

CExportWorker::~CExportWorker()
{
    RequestStop();
    Join();
    m_cs.Delete();
}

std::vector<CODBCRow> CExportWorker::CopyRows(const CODBCDatabase& db)
{
    auto g = db.Lock();
    std::vector<CODBCRow> rows;
    rows.reserve(size_t(db.GetRowCount()));
    for (int i = 0; i < db.GetRowCount(); ++i)
        rows.push_back(*db.GetRow(i));
    return rows;
}

bool CExportWorker::Start(FinishedFn onFinished)
{
    m_onFinished = std::move(onFinished);
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CExportWorker::RequestStop()
{
    std::lock_guard g(m_cs);
    m_bStop = 1;
    m_stop = true;
}

bool CExportWorker::StopAsked()
{
    std::lock_guard g(m_cs);
    return m_bStop == 1;
}

void CExportWorker::Join()
{
    if (!m_thread.joinable())
        return;
    {
        std::unique_lock g(m_endLock);
        if (!m_ended.wait_for(g, std::chrono::milliseconds(kJoinWarnMs), [this] { return m_bEnded; })) {
            qWarning("the export to %s has not stopped after %d s; waiting for it", m_strFile.GetString(),
                     kJoinWarnMs / 1000);
            m_ended.wait(g, [this] { return m_bEnded; });
        }
    }
    m_thread.join();
}

bool CExportWorker::IsFinished() const
{
    std::lock_guard g(m_endLock);
    return m_bEnded;
}

void CExportWorker::GetProgress(int& nTotal, int& nDone) const
{
    std::lock_guard g(m_cs);
    nTotal = m_nTotal;
    nDone = m_nDone;
}

CExportWorker::Result CExportWorker::GetResult() const
{
    std::lock_guard g(m_cs);
    return m_result;
}

CString CExportWorker::GetError() const
{
    std::lock_guard g(m_cs);
    return m_strError;
}

void CExportWorker::Finish(Result r, const CString& error)
{
    {
        std::lock_guard g(m_cs);
        m_result = r;
        m_strError = error;
    }
    if (m_onFinished)
        m_onFinished(*this);
    std::lock_guard g(m_endLock);
    m_bEnded = true;
    m_ended.notify_all();
}

void CExportWorker::Run()
{
    const std::string target = FileSystemName(m_strWritten.GetString());
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
        Finish(Result::Failed, "Cannot replace " + m_strWritten + ": " + CString(std::strerror(errno)));
        return;
    }
    {
        std::lock_guard g(m_cs);
        m_nTotal = int(m_rows.size());
        m_nDone = 0;
    }
    const bool bCsv = EndsWithNoCase(m_strFile, ".csv");
    CHMISpreadSheet sheet(m_strFile, bCsv ? "," : "TestSheet", true);
    sheet.BeginBatch();
    sheet.SetStopFlag(&m_stop);
    if (sheet.IsWorkbook() && m_rows.size() + 1 > size_t(odbc::kWorkbookMaxRows)) {
        CString msg;
        msg.Format("%d rows do not fit in a workbook sheet (at most %d with the header); nothing was exported",
                   int(m_rows.size()), odbc::kWorkbookMaxRows - 1);
        Finish(Result::Failed, msg);
        return;
    }

    // The columns' names as the rows spell them
    std::vector<CString> names;
    for (const char* want : kColumns) {
        CString found;
        if (m_rows.empty())
            found = want;
        else
            m_rows.front().ForEach([&](const CString& name, const CDBVariant&) {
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
    sheet.AppendHeaders(names);
    if (StopAsked()) {
        Finish(Result::Stopped, CString());
        return;
    }
    for (const CODBCRow& row : m_rows) {
        std::vector<CString> values(names.size());
        for (size_t c = 0; c < names.size(); ++c)
            if (const CDBVariant* v = row.Lookup(names[c]))
                CODBCDatabase::DBVariantToString(*v, values[c]);
        sheet.PutRow(std::move(values));
        bool stop;
        {
            std::lock_guard g(m_cs);
            ++m_nDone;
            stop = m_bStop == 1;
        }
        if (stop) {
            Finish(Result::Stopped, CString());
            return;
        }
    }
    if (!sheet.Save()) {
        if (m_stop)
            Finish(Result::Stopped, CString());
        else
            Finish(Result::Failed, "The export to " + m_strWritten + " failed: " + sheet.GetLastError());
        return;
    }
    Finish(Result::Done, CString());
}
