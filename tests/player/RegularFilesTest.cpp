// A FIFO where the real player expects a file it reads (main.dat, the project, the start
// screen, the system script, the data plug-in, a background picture, the picture of a GIF shape,
// the clip of a media player): the player never waits on it. What it cannot run without ends the start with a line naming the file; what it can
// run without is left out with a line, and the player runs its second offscreen and ends.
#include "PlayerFixture.h"

#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIMediaPlayerShape.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace player_test;

namespace {

struct Case {
    const char* name;
    const char* fifo;     // relative to the program folder; "*" is the project file
    bool runs;            // the player runs without it (exit 0) or refuses to start
    const char* logSays;  // a line of standard error holds this
};

const Case kCases[] = {
    {"main.dat", "main.dat", false, "main.dat"},
    {"the project file", "*", false, "is not a regular file"},
    {"the start screen", "YjgFiles/main.yjg", true, "not a regular file"},
    {"the system script", "ScriptFiles/system.scp", true, "not a regular file"},
    {"the data plug-in", "HMIDataDll.so", true, "not a regular file"},
    {"the page's background picture", "MediaFiles/back.png", true, "not a regular file"},
    {"a GIF shape's picture", "MediaFiles/fan.gif", true, "not a regular file"},
    {"a media player's clip", "MediaFiles/clip.ogg", true, "not a regular file"},
};

} // namespace

TEST(RegularFiles, AFifoInAFilesPlaceNeverHoldsThePlayer)
{
    std::vector<std::unique_ptr<Player>> players;
    for (const Case& c : kCases) {
        auto p = std::make_unique<Player>("fifo");
        p->env["QUILLMARK_OFFSCREEN_SECONDS"] = "1";
        p->WriteProject([](CWorkSpaceObj& ws) {
            ws.strMainApp = "main.yjg";
            AddPluginVariable(ws, "beat", 1001);
        });
        p->WriteScreen("main.yjg", [](CExtDataModel& m) {
            m.SetBackImage("back.png", 1);
            auto* fan = new CHMIGifShape;
            fan->Create(QZPRect(10, 10, 60, 60), "Fan");
            fan->m_strGifFile = "fan.gif";
            m.InsertShape(fan);
            auto* clip = new CHMIMediaPlayerShape;
            clip->Create(QZPRect(70, 10, 150, 80), "Clip");
            clip->m_strMediaFile = "clip.ogg";
            m.InsertShape(clip);
        });
        std::string fifo = c.fifo[0] == '*' ? p->dir + "/" + p->project + ".qmp" : p->dir + "/" + c.fifo;
        std::filesystem::create_directories(std::filesystem::path(fifo).parent_path());
        std::filesystem::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << fifo;
        ASSERT_TRUE(p->Start());
        players.push_back(std::move(p));
    }
    for (size_t i = 0; i < players.size(); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        const int code = players[i]->Wait(15s);
        ASSERT_NE(code, -1) << "the player waited on the FIFO\n" << players[i]->Err();
        if (c.runs)
            EXPECT_EQ(code, 0) << players[i]->Err();
        else
            EXPECT_NE(code, 0) << players[i]->Err();
        EXPECT_GE(players[i]->ErrLines(c.logSays), 1) << players[i]->Err();
    }
}
