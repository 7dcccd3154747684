// Scripts that never end, in every kind of event and in both languages, in the real player: each
// run is stopped at the station's time limit and reported in the script error form, naming the
// script (a timer's script that takes most of its period is told once more, in the log), the
// player stays responsive (its polling timer goes on handing values out of the data plug-in),
// and SIGTERM ends it in order, also while a script without a limit runs and while one holds up
// the start-up; a script the signal stopped is told as stopped, not as timed out.
#include "PlayerFixture.h"

#include "screens/PropIds.h"

#include <gtest/gtest.h>

#include <memory>

using namespace player_test;
using namespace screen_props;

namespace {

enum class Event { StartUp, PageOpen, PageTimer1, PageTimer2, GlobalTimer, PageClose, Exit };

struct Case {
    const char* name;
    Event event;
    bool vb;
    int limitMs;          // the station's script time limit; 0: none
    bool runsBeforeStop;  // the event comes while the player runs (not only on the way down)
};

// What the script is called in its error line and the log
std::string ScriptName(Event e)
{
    switch (e) {
    case Event::StartUp: return "the start-up script";
    case Event::PageOpen: return "the page open script of main.yjg";
    case Event::PageTimer1: return "the page timer 1 script of main.yjg";
    case Event::PageTimer2: return "the page timer 2 script of main.yjg";
    case Event::GlobalTimer: return "the global timer script";
    case Event::PageClose: return "the page close script of main.yjg";
    case Event::Exit: return "the exit script";
    }
    return std::string();
}
bool IsTimer(Event e) { return e == Event::PageTimer1 || e == Event::PageTimer2 || e == Event::GlobalTimer; }

const char* Loop(bool vb) { return vb ? "Do\r\nLoop" : "while (true) {}"; }

const Case kCases[] = {
    {"start-up script, JScript", Event::StartUp, false, 300, true},
    {"start-up script, VBScript", Event::StartUp, true, 300, true},
    {"page open, JScript", Event::PageOpen, false, 300, true},
    {"page open, VBScript", Event::PageOpen, true, 300, true},
    {"page timer 1, JScript", Event::PageTimer1, false, 300, true},
    {"page timer 1, VBScript", Event::PageTimer1, true, 300, true},
    {"page timer 2, JScript", Event::PageTimer2, false, 300, true},
    {"page timer 2, VBScript", Event::PageTimer2, true, 300, true},
    {"global timer, JScript", Event::GlobalTimer, false, 300, true},
    {"global timer, VBScript", Event::GlobalTimer, true, 300, true},
    {"page close, JScript", Event::PageClose, false, 300, false},
    {"page close, VBScript", Event::PageClose, true, 300, false},
    {"exit script, JScript", Event::Exit, false, 300, false},
    {"exit script, VBScript", Event::Exit, true, 300, false},
};

// Without a limit only the signal ends the script: in a timer of the running player, and in the
// page-open script of the first screen, which holds up the start-up
const Case kUnlimited[] = {
    {"page timer 1 without a limit, JScript", Event::PageTimer1, false, 0, true},
    {"page timer 1 without a limit, VBScript", Event::PageTimer1, true, 0, true},
    {"page open without a limit, JScript", Event::PageOpen, false, 0, true},
    {"page open without a limit, VBScript", Event::PageOpen, true, 0, true},
};

std::unique_ptr<Player> StartLooping(const Case& c)
{
    auto p = std::make_unique<Player>("runaway");
    p->env["QUILLMARK_SCRIPT_TIME_LIMIT_MS"] = std::to_string(c.limitMs);
    const char* loop = Loop(c.vb);
    p->WriteProject([&](CWorkSpaceObj& ws) {
        ws.m_bWithBasic = c.vb;
        ws.strMainApp = "main.yjg";
        AddPluginVariable(ws, "beat", 1001);
        if (c.event == Event::StartUp)
            ws.m_startUpScript = loop;
        if (c.event == Event::GlobalTimer)
            ws.m_timerScript = loop;
        if (c.event == Event::Exit)
            ws.m_exitScript = loop;
    });
    p->WriteScreen("main.yjg", [&](CExtDataModel& m) {
        if (c.event == Event::PageOpen)
            m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, loop);
        if (c.event == Event::PageTimer1) {
            m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT, loop);
            m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 100);
        }
        if (c.event == Event::PageTimer2) {
            m.PutPropStringValue(PID_PAGE_TIMER2_SCRIPT, loop);
            m.PutPropIntValue(PID_PAGE_TIMER2_PERIOD, 100);
        }
        if (c.event == Event::PageClose)
            m.PutPropStringValue(PID_PAGE_CLOSE_SCRIPT, loop);
    });
    EXPECT_TRUE(p->Start());
    return p;
}

// The script error line ("Error: " and the description, with the statement and its line where
// the language names them), as the player shows it
bool HasScriptError(const std::string& err) { return err.find("Error: ") != std::string::npos; }

} // namespace

TEST(RunawayScripts, EachRunStopsAtTheLimitThePlayerGoesOnAndEndsOnSigterm)
{
    // All players at once: each case costs its seconds side by side with the others
    std::vector<std::unique_ptr<Player>> players;
    for (const Case& c : kCases)
        players.push_back(StartLooping(c));
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_TRUE(players[i]->WaitHanded(1, 20s)) << "the polling never started\n" << players[i]->Err();
    }
    std::vector<int> before;
    for (auto& p : players)
        before.push_back(p->Handed("beat"));
    std::this_thread::sleep_for(1500ms);
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        const int beats = players[i]->Handed("beat") - before[i];
        EXPECT_GE(beats, 3) << "the polling timer stood still while the script looped\n" << players[i]->Err();
        if (kCases[i].runsBeforeStop) {
            EXPECT_TRUE(HasScriptError(players[i]->Err())) << players[i]->Err();
            // the time-out names the script
            EXPECT_GE(players[i]->ErrLines("Script timed out: " + ScriptName(kCases[i].event) +
                                           " ran past its time limit of 300 ms"),
                      1)
                << players[i]->Err();
        }
        // a timer's script that takes most of its period is told once, by name
        if (IsTimer(kCases[i].event))
            EXPECT_EQ(players[i]->ErrLines(ScriptName(kCases[i].event) + " took "), 1) << players[i]->Err();
        else
            EXPECT_EQ(players[i]->ErrLines("ms period"), 0) << players[i]->Err();
    }
    for (auto& p : players)
        ::kill(p->pid, SIGTERM);
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(players[i]->Wait(15s), 0) << players[i]->Err();
        // On the way down the close and exit scripts ran within their limit too
        EXPECT_TRUE(HasScriptError(players[i]->Err())) << players[i]->Err();
    }
}

TEST(RunawayScripts, SigtermStopsAScriptThatHasNoLimit)
{
    std::vector<std::unique_ptr<Player>> players;
    for (const Case& c : kUnlimited)
        players.push_back(StartLooping(c));
    // Long enough to be inside the loop; the page-open ones are still starting up
    std::this_thread::sleep_for(1500ms);
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(kUnlimited[i].name);
        EXPECT_TRUE(players[i]->Running()) << players[i]->Err();
        ::kill(players[i]->pid, SIGTERM);
    }
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(kUnlimited[i].name);
        const int code = players[i]->Wait(15s);
        EXPECT_NE(code, -1) << "the player did not end\n" << players[i]->Err();
        // Ended by stopping the script, not by the shutdown grace running out (which exits
        // with 128 + the signal and names what would not stop): a bound of time would only
        // measure the machine's load
        EXPECT_EQ(code, 0) << players[i]->Err();
        EXPECT_EQ(players[i]->ErrLines("would not stop"), 0) << players[i]->Err();
        EXPECT_NE(players[i]->Err().find("stopping the scripts"), std::string::npos) << players[i]->Err();
        // stopped by the signal, and said so: no time-out
        EXPECT_EQ(players[i]->ErrLines("Script stopped: " + ScriptName(kUnlimited[i].event) +
                                       " was running when the player was told to shut down"),
                  1)
            << players[i]->Err();
        EXPECT_EQ(players[i]->ErrLines("timed out"), 0) << players[i]->Err();
    }
}
