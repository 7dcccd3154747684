// The project's own data source: its name, its mark, and the removal of stale ones.
#include "database/ProjectDataSource.h"

#include "platform/odbc/OdbcInstaller.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace projectdsn {

namespace {

std::string WithoutSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CString Name(const CString& project, const std::string& folder)
{
    // FNV-1a: a stable, short tag of the path, the same on every start
    std::uint32_t h = 2166136261u;
    for (const char c : WithoutSlash(folder)) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // The characters the installer refuses in a name (SQLValidDSN), and blanks
    static const char kNotInName[] = "[]{}(),;?*=!@\\\r\n ";
    CString name;
    for (int i = 0; i < project.GetLength(); ++i)
        if (!std::strchr(kNotInName, project[i]))
            name += project[i];
    CString tagged;
    tagged.Format("%s_%08x", name.GetString(), h);
    return tagged;
}

bool Mark(const CString& dsn, const std::string& folder, const std::string& file)
{
    if (odbc::DataSourceAttributes(dsn)["Database"] != file)
        return false;
    return odbc::WritePrivateProfileString(dsn, kFolderKey, WithoutSlash(folder).c_str(), "ODBC.INI");
}

std::vector<CString> RemoveStale()
{
    std::vector<CString> removed;
    for (const odbc::DataSourceInfo& d : odbc::ListDataSources()) {
        const auto attrs = odbc::DataSourceAttributes(d.name);
        for (const auto& [key, value] : attrs)
            if (CString(key.c_str()).CompareNoCase(kFolderKey) == 0 && !value.empty() && !IsFolder(value)) {
                if (odbc::RemoveDSNFromIni(d.name))
                    removed.push_back(d.name);
                break;
            }
    }
    return removed;
}

} // namespace projectdsn
