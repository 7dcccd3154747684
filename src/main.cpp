// The player. Options: --home DIR (or QUILLMARK_HOME) names the program folder that holds
// main.dat and the project. Without a display it runs offscreen. SIGTERM and SIGINT end the
// run in the Exit command's order, without asking.
#include "app/Quillmark.h"
#include "platform/sys/Paths.h"
#include "platform/win/CWinApp.h"

#include <cstdlib>

// The screens' host with real windows, when the screens are linked into the program; without
// them (the engine alone) the application keeps its headless host
class CFrameScreenHost;
CFrameScreenHost& InstallFrameScreenHost(CQuillmarkApp& app) __attribute__((weak));
// The views' script engines, when they are linked in; without them scripts are skipped
void InstallViewScripts() __attribute__((weak));

int main(int argc, char** argv)
{
    InitProgramFolder(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CQuillmarkApp::InstallShutdownSignals();
    // The application object lives until the program ends; it is made here, not during static
    // initialisation, so that the resources it reads exist already
    static CQuillmarkApp theApp;
    if (&InstallFrameScreenHost != nullptr)
        InstallFrameScreenHost(theApp);
    if (&InstallViewScripts != nullptr)
        InstallViewScripts();
    return AfxWinMain(argc, argv);
}
