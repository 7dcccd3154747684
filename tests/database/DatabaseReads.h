#pragma once
// Waiting in a test for the reads of the database reader: the event loop runs meanwhile, so the
// rows reach the dialogs and lists that asked for them.
#include "database/DatabaseReader.h"

#include <QCoreApplication>

#include <chrono>

namespace qmtest {

inline bool WaitForDatabaseReads(CDatabaseReader& reader,
                                 std::chrono::milliseconds limit = std::chrono::milliseconds(30000))
{
    return reader.WaitUntilIdle(limit, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

} // namespace qmtest
