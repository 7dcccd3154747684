// The player with its screen windows, as the program starts it: the frame screen host is
// installed into the application object before the framework runs. Used to run the demo
// project (examples/demo) from the build tree: demo-player --home examples/demo
#include "app/Quillmark.h"
#include "platform/sys/Paths.h"
#include "platform/win/CWinApp.h"
#include "screens/FrameScreenHost.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    InitProgramFolder(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CQuillmarkApp::InstallShutdownSignals();
    static CQuillmarkApp theApp;
    InstallFrameScreenHost(theApp);
    return AfxWinMain(argc, argv);
}
