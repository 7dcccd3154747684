#pragma once
// Another program's connection holding a SQLite file locked (BEGIN EXCLUSIVE) until Release or
// its end: the writer and every reader of the file wait for it meanwhile.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace qmtest {

class SqliteLock {
public:
    explicit SqliteLock(const std::string& file)
    {
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
        sqlite3_busy_timeout(m_db, 10000); // a write of the file's own program may come between
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~SqliteLock() { Release(); }
    SqliteLock(const SqliteLock&) = delete;
    SqliteLock& operator=(const SqliteLock&) = delete;
    void Release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

} // namespace qmtest
