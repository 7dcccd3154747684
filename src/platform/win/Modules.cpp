/*
 * Answers the Win32 loader calls from a list in memory that AddProcessModule fills. A handle is
 * the address of its Module, and calls that take one look that address up in the list before using
 * it. Loading and freeing only change a count; the entry stays listed until RemoveProcessModule.
 */
#include "platform/win/Modules.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Module {
    std::string name;
    std::vector<ProcessModuleExport> exports;
    BOOL bPinned = FALSE; // loaded before anyone asked: FreeLibrary never takes it away
    int nLoads = 0;       // LoadLibrary calls not yet balanced by FreeLibrary
    bool Loaded() const { return bPinned || nLoads > 0; }
};

// Used from the user-interface thread only, as the layers that call it are.
std::vector<std::unique_ptr<Module>>& List()
{
    static std::vector<std::unique_ptr<Module>> list;
    return list;
}

bool SameName(const std::string& a, const char* b)
{
    // Equal lengths keep b[i] in range below. Only A to Z are folded; other bytes must match
    // exactly.
    if (!b || a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

Module* Find(LPCSTR name)
{
    for (auto& m : List())
        if (SameName(m->name, name))
            return m.get();
    return nullptr;
}

Module* FromHandle(HMODULE h)
{
    for (auto& m : List())
        if (m.get() == h)
            return m.get();
    return nullptr;
}

} // namespace

HMODULE GetModuleHandle(LPCSTR lpModuleName)
{
    Module* m = Find(lpModuleName);
    return m && m->Loaded() ? m : nullptr;
}

HMODULE LoadLibrary(LPCSTR lpLibFileName)
{
    Module* m = Find(lpLibFileName);
    if (!m)
        return nullptr;
    ++m->nLoads;
    return m;
}

BOOL FreeLibrary(HMODULE hModule)
{
    Module* m = FromHandle(hModule);
    if (!m || !m->Loaded())
        return FALSE;
    // A pinned module may be at zero here and still answers TRUE. One not pinned, loaded twice,
    // stays loaded after the first call, goes with the second, and a third answers FALSE.
    if (m->nLoads > 0)
        --m->nLoads;
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    Module* m = FromHandle(hModule);
    if (!m || !m->Loaded() || !lpProcName)
        return nullptr;
    // Unlike module names, entry points match with regard to case.
    for (const ProcessModuleExport& e : m->exports)
        if (e.pszName && std::strcmp(e.pszName, lpProcName) == 0)
            return e.pfn;
    return nullptr;
}

HMODULE AddProcessModule(const char* pszName, std::vector<ProcessModuleExport> exports, BOOL bLoaded)
{
    auto m = std::make_unique<Module>();
    m->name = pszName ? pszName : "";
    m->exports = std::move(exports);
    m->bPinned = bLoaded;
    // The Module is on the heap, so this address holds when the list grows or moves its pointers.
    HMODULE h = m.get();
    List().push_back(std::move(m));
    return h;
}

void RemoveProcessModule(HMODULE hModule)
{
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(), [hModule](const auto& m) { return m.get() == hModule; }),
               list.end());
}
