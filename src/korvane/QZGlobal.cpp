/*
 * Holds the process-wide drawing settings in gfxData and turns picture and plug-in names from
 * screen files into paths inside their configured folders. The QZSet and QZEnable functions only
 * write gfxData members, which drawing code reads later. Both resolvers cut a name into
 * components, refuse or drop what could lead elsewhere, and pass the rest to QZResolveCaseBlind to
 * find the spelling on disk. Plug-in loading goes through ResolvePluginLibrary and then a table of
 * counted loads, so each successful load needs one matching release. The media and plug-in folders
 * must be set before any name resolves.
 */
#include "korvane/QZGlobal.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProjectFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// Constructed during static initialisation, so static initialisers in other source files cannot
// count on it being ready.
QZ_GLOBAL gfxData;

QZ_GLOBAL::QZ_GLOBAL() = default;

void QZ_GLOBAL::InitGUIType(int nType)
{
    m_nGUIType = nType;
    // Any nonzero type, negative ones included, switches GDI+ on; only 0 switches it off.
    m_bGDIPlus = nType != 0;
}

CFont* QZ_GLOBAL::GetDefaultControlFont()
{
    if (!m_pControlFont) {
        m_pControlFont = std::make_shared<CFont>();
        // The size is in tenths of a point, so 80 gives 8 points. The font stays owned by gfxData,
        // and callers must not delete the pointer they get.
        m_pControlFont->CreatePointFont(80, "MS Sans Serif");
    }
    return m_pControlFont.get();
}

void QZ_GLOBAL::FreshCache()
{
    // Nothing is freed here. A cache that remembers the generation it was filled under sees a
    // different number and knows that its content is stale.
    ++m_nCacheGeneration;
}

void QZ_GLOBAL::OnSysColorChange()
{
    ++m_nCacheGeneration;
}

void QZSetDefaultFontFaceName(const CString& strName) { gfxData.m_strDefaultFontFaceName = strName; }

void QZSetMediaPath(const CString& strPath)
{
    CString path(strPath);
    // Stopping at one character keeps a lone "/" as the root folder; "/data/media//" becomes
    // "/data/media".
    while (path.GetLength() > 1 && (path.Right(1) == "/" || path.Right(1) == "\\"))
        path = path.Left(path.GetLength() - 1);
    gfxData.m_strMediaPath = path;
}

// This setter and those below store the value as given, with no range check, and do not raise the
// cache generation.
void QZSetDefaultArrowType(const int& nType) { gfxData.m_nDefaultArrowType = nType; }
void QZSetDefaultShapeSize(const int& nSize) { gfxData.m_nDefaultShapeSize = nSize; }
void QZSetDefaultFontSize(const int& nSize) { gfxData.m_nDefaultFontSize = nSize; }
void QZSetCanvasExpand(const int& nExpand) { gfxData.m_nCanvasExpand = nExpand; }
void QZSetPortNearDist(const int& nDist) { gfxData.m_nPortNearDist = nDist; }
void QZEnableSingleLink(const int& bEnable) { gfxData.m_bSingleLink = bEnable; }
void QZEnableLinkOnLink(const int& bEnable) { gfxData.m_bLinkOnLink = bEnable; }
void QZEnablePortShow(const int& bEnable) { gfxData.m_bPortShow = bEnable; }
void QZEnableSimpleTrackLine(const int& bEnable) { gfxData.m_bSimpleTrackLine = bEnable; }
void QZEnableSimpleVisioDraw(const int& bEnable) { gfxData.m_bSimpleVisioDraw = bEnable; }
void QZEnableSnap(const int& bEnable) { gfxData.m_bSnap = bEnable; }
void QZEnableDefStyle(const int& bEnable) { gfxData.m_bDefStyle = bEnable; }
void QZEnablePortFullProp(const int& bEnable) { gfxData.m_bPortFullProp = bEnable; }
void QZPEnableToolTip(const int& bEnable) { gfxData.m_bToolTip = bEnable; }
void QZPEnableAutoScrolling(const int& bEnable) { gfxData.m_bAutoScrolling = bEnable; }
void QZPEnableRouteTop(const int& bEnable) { gfxData.m_bRouteTop = bEnable; }
void QZPEnableLinkRoute(const int& bEnable) { gfxData.m_bLinkRoute = bEnable; }
void QZEnableGifAnimate(const int& bEnable) { gfxData.m_bGifAnimate = bEnable; }
void QZEnableInchBased(const int& bEnable) { gfxData.m_bInchBased = bEnable; }
void QZEnableAroundCenterLink(const int& bEnable) { gfxData.m_bAroundCenterLink = bEnable; }
void QZEnableContinueDraw(const int& bEnable) { gfxData.m_bContinueDraw = bEnable; }
void QZSetUnitOfRuler(const UINT& nUnit) { gfxData.m_nUnitOfRuler = nUnit; }
void QZEnableXPStyle(const int& bEnable) { gfxData.m_bXPStyle = bEnable; }

namespace {
// Splits at both kinds of separator and drops empty components, so "a//b\c/" gives a, b, c. A
// leading separator leaves no trace in the result, so a caller that cares whether the path was
// absolute must test the text itself.
std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else
            cur += c;
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    // Equal lengths are settled first because the loop indexes b by the size of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiToLower(a[i]) != AsciiToLower(b[i]))
            return false;
    return true;
}
}

CString QZResolveCaseBlind(const CString& strBase, const CString& strRelative)
{
    // One conversion from the project code page to the file system's names and back: the
    // folder and the names are project text, the result names what is on disk
    CString rel;
    // Rebuilding from components leaves single "/" separators, whatever mix the caller passed in.
    for (const auto& part : SplitComponents(strRelative.str()))
        rel = rel.IsEmpty() ? CString(part) : rel + "/" + CString(part);
    const CString path = rel.IsEmpty() ? strBase : PathJoin(strBase, rel);
    bool exact = true;
    const CString resolved = FromNativePath(ToNativePath(path), &exact);
    // When the name on disk cannot be carried back exactly into project text, the path as built is
    // returned instead of an altered name.
    return exact ? resolved : path;
}

CString QZ_GLOBAL::ResolveMediaFile(const CString& strName) const
{
    CString name(strName);
    name.Trim();
    if (name.IsEmpty() || m_strMediaPath.IsEmpty())
        return CString();
    std::vector<std::string> parts = SplitComponents(name.str());
    const bool absolute = name[0] == '/' || name[0] == '\\' || (name.GetLength() >= 2 && name[1] == ':');
    if (absolute) {
        // A path from the designer's machine: keep what lies below its media folder.
        size_t start = parts.size() ? parts.size() - 1 : 0;
        // The last match wins, and the final component is never tested, so at least a file name
        // remains. "C:\Proj\MediaFiles\pumps\a.png" has its match at index 2, start becomes 3 and
        // "pumps/a.png" is kept; without a match only "a.png" would be.
        for (size_t i = 0; i + 1 < parts.size(); ++i)
            if (EqualNoCase(parts[i], "MediaFiles"))
                start = i + 1;
        parts.erase(parts.begin(), parts.begin() + long(start));
    }
    std::string rel;
    // This check has to follow the cut above: a drive such as "C:" holds a colon and would
    // otherwise get every drive path refused. A component ".." is refused rather than folded, so
    // "pumps/../a.png" gives an empty result even though it would stay inside the folder.
    // "C:a.png" is a single component that still holds its colon, and is refused too.
    for (const auto& p : parts) {
        if (p == ".." || p == "." || p.find(':') != std::string::npos)
            return CString();
        if (!rel.empty())
            rel += '/';
        rel += p;
    }
    if (rel.empty())
        return CString();
    return QZResolveCaseBlind(m_strMediaPath, CString(rel));
}

CString QZ_GLOBAL::ResolvePluginLibrary(const CString& strName) const
{
    CString name(strName);
    name.Trim();
    // The ".." test covers the whole text, so even "a..b.dll" is refused.
    if (name.IsEmpty() || m_strPluginPath.IsEmpty() || name.Find("..") >= 0)
        return CString();
    const auto parts = SplitComponents(name.str());
    if (parts.empty())
        return CString();
    std::string base = parts.back();
    // Requiring more than four characters leaves a bare ".dll" alone, since it has no name in
    // front. "C:\Plugins\Meter.DLL" ends up as "Meter.so".
    if (base.size() > 4 && EqualNoCase(base.substr(base.size() - 4), ".dll"))
        base = base.substr(0, base.size() - 4) + ".so";
    return QZResolveCaseBlind(m_strPluginPath, CString(base));
}

namespace {
struct LoadedPlugin {
    std::unique_ptr<QLibrary> lib;
    int loads = 0;
};
// The table is keyed by resolved path and built on first use. Each QLibrary lives behind a
// unique_ptr, so the raw pointers handed out stay valid while other entries come and go.
std::map<std::string, LoadedPlugin>& LoadedPlugins()
{
    static std::map<std::string, LoadedPlugin> loaded;
    return loaded;
}
}  // namespace

QLibrary* QZLoadPluginLibrary(const CString& strName, CString* pError)
{
    auto& loaded = LoadedPlugins();
    const CString path = gfxData.ResolvePluginLibrary(strName);
    if (path.IsEmpty()) {
        if (pError)
            pError->Format("plug-in library name \"%s\" refused (a bare file name in the plug-in folder is expected)",
                           strName.GetString());
        return nullptr;
    }
    // Looking up the resolved path lets different spellings share an entry: "Meter.dll" and
    // "Meter.so" both lead to "Meter.so".
    auto it = loaded.find(path.str());
    if (it != loaded.end()) {
        ++it->second.loads;
        return it->second.lib.get();
    }
    // Looked at first through the open helper: a FIFO in the library's place would hold the
    // loader's open for ever. Loaded by its own name (the plug-in's resources are found by it)
    int error = 0;
    const QString native = ToNativePath(path);
    const projectfile::Held held(native, &error);
    if (!held.IsOpen()) {
        if (pError)
            pError->Format("%s: %s", path.GetString(), projectfile::ErrorText(error).c_str());
        return nullptr;
    }
    auto lib = std::make_unique<QLibrary>(native);
    if (!lib->load()) {
        if (pError)
            *pError = FromQString(lib->errorString());
        return nullptr;
    }
    QLibrary* p = lib.get();
    // Entered only after a successful load, so a failed attempt leaves no entry and the next
    // request tries again.
    loaded.emplace(path.str(), LoadedPlugin{std::move(lib), 1});
    return p;
}

// A pointer that is not in the table, null included, changes nothing. After the last release the
// QLibrary object is destroyed, so the caller must drop its pointer.
void QZReleasePluginLibrary(QLibrary* pLibrary)
{
    auto& loaded = LoadedPlugins();
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->second.lib.get() != pLibrary)
            continue;
        // The last load given back forgets the library; its code stays mapped, since another
        // holder of the same file (a QLibrary of its own) may still call into it
        if (--it->second.loads <= 0)
            loaded.erase(it);
        // Leaving at once matters because the erase has invalidated the iterator the loop would
        // advance.
        return;
    }
}

int QZPluginLibraryLoads(const QLibrary* pLibrary)
{
    // A linear search by address; the pointer passed in is compared but not dereferenced.
    for (const auto& [path, p] : LoadedPlugins())
        if (p.lib.get() == pLibrary)
            return p.loads;
    return 0;
}
