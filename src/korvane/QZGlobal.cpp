#include "korvane/QZGlobal.h"

#include "platform/gdiplus/GdiObjects.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <map>
#include <memory>
#include <vector>

QZ_GLOBAL gfxData;

QZ_GLOBAL::QZ_GLOBAL() = default;

void QZ_GLOBAL::InitGUIType(int nType)
{
    m_nGUIType = nType;
    m_bGDIPlus = nType != 0;
}

CFont* QZ_GLOBAL::GetDefaultControlFont()
{
    if (!m_pControlFont) {
        m_pControlFont = std::make_shared<CFont>();
        m_pControlFont->CreatePointFont(80, "MS Sans Serif");
    }
    return m_pControlFont.get();
}

void QZ_GLOBAL::FreshCache()
{
    ++m_nCacheGeneration;
}

void QZ_GLOBAL::OnSysColorChange()
{
    ++m_nCacheGeneration;
}

void QZEnableXPStyle(int bEnable)
{
    gfxData.m_bXPStyle = bEnable;
}
void QZEnableAroundCenterLink(int bEnable)
{
    gfxData.m_bAroundCenterLink = bEnable;
}
void QZPEnableLinkRoute(int bEnable)
{
    gfxData.m_bLinkRoute = bEnable;
}

namespace {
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
    QString cur = QString::fromLocal8Bit(strBase.GetString());
    const auto parts = SplitComponents(strRelative.str());
    for (const auto& part : parts) {
        const QString name = QString::fromLocal8Bit(part.c_str());
        QDir dir(cur);
        if (!QFileInfo::exists(dir.filePath(name))) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            QString found;
            for (const QString& e : entries)
                if (EqualNoCase(e.toLocal8Bit().toStdString(), part)) {
                    found = e;
                    break;
                }
            cur = dir.filePath(found.isEmpty() ? name : found);
        } else
            cur = dir.filePath(name);
    }
    return CString(cur.toLocal8Bit().toStdString());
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
        for (size_t i = 0; i + 1 < parts.size(); ++i)
            if (EqualNoCase(parts[i], "MediaFiles"))
                start = i + 1;
        parts.erase(parts.begin(), parts.begin() + long(start));
    }
    std::string rel;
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
    if (name.IsEmpty() || m_strPluginPath.IsEmpty() || name.Find("..") >= 0)
        return CString();
    const auto parts = SplitComponents(name.str());
    if (parts.empty())
        return CString();
    std::string base = parts.back();
    if (base.size() > 4 && EqualNoCase(base.substr(base.size() - 4), ".dll"))
        base = base.substr(0, base.size() - 4) + ".so";
    return QZResolveCaseBlind(m_strPluginPath, CString(base));
}

QLibrary* QZLoadPluginLibrary(const CString& strName, CString* pError)
{
    static std::map<std::string, std::unique_ptr<QLibrary>> loaded;
    const CString path = gfxData.ResolvePluginLibrary(strName);
    if (path.IsEmpty()) {
        if (pError)
            pError->Format("plug-in library name \"%s\" refused (a bare file name in the plug-in folder is expected)",
                           strName.GetString());
        return nullptr;
    }
    auto it = loaded.find(path.str());
    if (it != loaded.end())
        return it->second.get();
    auto lib = std::make_unique<QLibrary>(QString::fromLocal8Bit(path.GetString()));
    if (!lib->load()) {
        if (pError)
            *pError = CString(lib->errorString().toLocal8Bit().toStdString());
        return nullptr;
    }
    QLibrary* p = lib.get();
    loaded.emplace(path.str(), std::move(lib));
    return p;
}
