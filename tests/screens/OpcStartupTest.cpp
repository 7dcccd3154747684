// The main frame runs the project's OPC client through the real start-up and shut-down of
// the application: the in-process server's values reach the variable, and the end of the run
// disconnects the server.
#include "../database/DbTestEnv.h"

#include "app/Quillmark.h"
#include "app/WorkSpaceObj.h"
#include "devices/opc/COPCClient.h"
#include "platform/codepage/iconv/ProjectCodePage.h"
#include "platform/opc/COpcMemoryServer.h"
#include "platform/sys/Paths.h"
#include "screens/FrameScreenHost.h"
#include "screens/MainFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Writes a small project with one OPC variable to disk, registers an in-process server under the
// class id that the variable stores, and runs the application object from InitInstance to
// ExitInstance against it. The project file, main.dat, the program folder and the server
// registration have to be in place before InitInstance, because that call makes the connection.
GUID ServerClassId()
{
    GUID g{};
    g.Data1 = 0x0BC0A0F1;
    g.Data2 = 0x4321;
    return g;
}

TEST(OpcStartup, TheMainFrameConnectsAtStartAndDisconnectsAtTheEnd)
{
    ::setenv("QUILLMARK_ANSWER", "default", 1);
    ::setenv("QUILLMARK_OFFSCREEN_SECONDS", "0", 1);
    const std::string dir = qmtest::OdbcTestDir() + "/opc-start";
    std::filesystem::create_directories(dir + "/YjgFiles");
    {
        CWorkSpaceObj ws;
        ws.m_bLoginAtStart = 0;
        ws.m_nDesignScreenWidth = 0;
        ws.m_nDesignScreenHeight = 0;
        auto* p = new CParamObj;
        p->strName = "Level";
        p->m_nUniqueID = 1001;
        // The variable starts at 0 and the server at 1.0, so the 42.5 awaited later can come only
        // from the update sent during the run.
        p->m_value = QZ_VALUE(0.0);
        p->m_dMax = 1e9;
        p->m_varType = PARAM_TYPE_DEVICE;
        p->m_bOpc = TRUE;
        p->m_clsidOpcServer = ServerClassId();
        p->m_strOpcItem = "Tank.Level";
        p->m_strOpcSyncItem = "Tank.Level";
        p->m_dwOpcUpdateRate = 100;
        ws.AddParam(p);
        ASSERT_TRUE(ws.SaveDocument(FromFileSystemName(dir + "/Site.qmp"))) << ws.GetLastFileError().GetString();
        std::ofstream(dir + "/main.dat") << "Site.qmp\n";
    }
    SetProgramFolder(QString::fromStdString(dir));

    auto server = std::make_shared<COpcMemoryServer>();
    server->SetItem("Tank.Level", QVariant(1.0));
    // The factory hands out this one object whatever string it gets, so the counts read below
    // belong to the server the client talks to.
    RegisterOpcServer(ServerClassId(), [server](const CString&) { return server; });

    CQuillmarkApp app;
    CFrameScreenHost host;
    app.SetScreenHost(&host);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = host.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetOpcClient(), nullptr) << "the start-up connected the OPC client";
    EXPECT_EQ(frame->GetOpcClient()->EntryCount(), 1);
    EXPECT_EQ(server->GroupCount(), 1);
    EXPECT_EQ(server->ItemCount(), 1);

    // The project stored "Level", so this lookup has to ignore case.
    CParamObj* level = app.FindParam("level");
    ASSERT_NE(level, nullptr);
    std::thread([server] { server->SetItem("Tank.Level", QVariant(42.5)); }).join();
    QElapsedTimer t;
    t.start();
    // Pumping events lets a value that came from another thread be delivered here. The wait ends
    // after 5 seconds at the latest, so a lost update fails the next check instead of hanging.
    while (level->dCurValue != 42.5 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(level->dCurValue, 42.5) << "the server's callback reached the variable";

    app.ExitInstance();
    EXPECT_EQ(server->GroupCount(), 0) << "the end of the run disconnects the server";
    UnregisterOpcServer(ServerClassId());
}

} // namespace
