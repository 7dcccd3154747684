#pragma once
// The Win32 module functions, as the code that binds optional system libraries at run time
// calls them (the visual-style, desktop-composition and DPI layers). None of those libraries
// exists here and the player loads no library by name: LoadLibrary never loads a file, and the
// process's module list is empty, so every lookup answers "not loaded" and every caller takes
// its "library missing" path, the same on every machine.
//
// A test can place in-process modules in the list: a name (matched without regard to case, as
// Windows does), a table of named entry points and whether it counts as loaded already. A
// module that is not loaded yet becomes loaded through LoadLibrary and goes again when
// FreeLibrary has balanced every LoadLibrary; a loaded one stays, as a module the process held
// before any caller asked for it does.
#include "platform/base/Types.h"

#include <vector>

using HMODULE = void*;
using FARPROC = void (*)();

HMODULE GetModuleHandle(LPCSTR lpModuleName);
HMODULE LoadLibrary(LPCSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hModule);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

struct ProcessModuleExport {
    const char* pszName;
    FARPROC pfn;
};
// Places a module in the process's list; returns its handle.
HMODULE AddProcessModule(const char* pszName, std::vector<ProcessModuleExport> exports, BOOL bLoaded);
// Takes a module out of the list whatever its state (a test's clean-up).
void RemoveProcessModule(HMODULE hModule);
