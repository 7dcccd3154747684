#pragma once
// A project whose one variable "tank" is fed by the recording plug-in and logs everything: each
// value handed out is an alarm (it is always above its limit) and every eleventh a history
// sample, so the rows in the database can be counted against the plug-in's record.
#include "PlayerFixture.h"

#include "database/ODBCAccess.h"

namespace player_test {

inline void WriteRecordingProject(Player& p)
{
    p.WriteProject([](CWorkSpaceObj& ws) {
        ws.m_bSaveAlarm = 1;
        ws.m_bSaveData = 1;
        CParamObj* tank = AddPluginVariable(ws, "tank", 1001);
        tank->m_bWarning = 1;
        tank->m_bWarningHighHigh = 1;
        tank->m_dHighHighValue = 900;  // every value handed out (1001, 1002, ...) is above it
        tank->m_bSaveData = 1;
    });
    p.env["QUILLMARK_DATABASE_WRITE_MS"] = "200";
    p.env["QUILLMARK_DATABASE_REOPEN_MS"] = "200";
    p.env["QUILLMARK_DATABASE_REOPEN_MAX_MS"] = "800";
}

struct Rows {
    int alarms = -1, samples = -1, events = -1;
};

inline Rows CountRows(CODBCDatabase& db)
{
    Rows r;
    r.alarms = db.ExecuteQuery("SELECT * FROM Alarm WHERE TagName = 'tank'");
    r.samples = db.ExecuteQuery("SELECT * FROM RealData WHERE TagName = 'tank'");
    r.events = db.ExecuteQuery("SELECT * FROM Events");
    return r;
}

inline Rows CountProjectRows(const Player& p)
{
    CODBCDatabase db;
    BOOL fresh = TRUE;
    if (!db.OpenProjectDatabase(p.project.c_str(), p.DatabasePath().c_str(), fresh) || fresh)
        return Rows();
    return CountRows(db);
}

} // namespace player_test
