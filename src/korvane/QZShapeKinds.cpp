/*
 * Keeps one process-wide map from type id to shape kind, which registrations fill and the lookup
 * and listing functions read. The first registration of an id wins; a rejected one leaves just a
 * line of text in a separate list.
 */
#include "korvane/QZShapeKinds.h"

#include <map>

namespace {

// Filled from static initialisers of every linked shape class, read afterwards: no lock.
struct Kinds {
    std::map<UINT, CQZShapeKind> byType;
    std::vector<CString> refused;
};

Kinds& Registry()
{
    // Built on first use, so a registration running in another source file's static initialiser
    // finds it ready.
    static Kinds k;
    return k;
}

} // namespace

BOOL QZRegisterShapeKind(const CQZShapeKind& kind)
{
    Kinds& r = Registry();
    if (kind.nType == 0 || !kind.pfnMake || r.byType.count(kind.nType)) {
        CString what;
        what.Format("%s %u", kind.pszClassName ? kind.pszClassName : "?", kind.nType);
        r.refused.push_back(what);
        return FALSE;
    }
    r.byType.emplace(kind.nType, kind);
    return TRUE;
}

const CQZShapeKind* QZFindShapeKind(UINT nType)
{
    const auto& m = Registry().byType;
    auto it = m.find(nType);
    return it == m.end() ? nullptr : &it->second;
}

std::vector<CQZShapeKind> QZGetShapeKinds()
{
    std::vector<CQZShapeKind> out;
    for (const auto& [type, kind] : Registry().byType)
        out.push_back(kind);
    return out;
}

std::vector<CString> QZGetRefusedShapeKinds()
{
    return Registry().refused;
}
