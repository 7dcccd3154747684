#pragma once
// The project's own data source, for the project's scripts and for other programs: a user data
// source of the SQLite driver on the project's file. It is named after the project and its
// program folder (a short hash of the folder's path), so that two program folders whose
// projects share a name have a data source each, and it carries the folder in its entry
// (kFolderKey), which marks it as the player's: an entry the player made for a folder that is
// gone is removed at the next start of any player.
#include "platform/base/CString.h"

#include <string>
#include <vector>

namespace projectdsn {

constexpr const char* kFolderKey = "QuillmarkProgramFolder";

// "<project>_<8 hex digits of the folder's hash>"; the project's name without the characters
// a data source's name may not hold. folder: the program folder as the file system names it
// (a trailing '/' is not part of it).
CString Name(const CString& project, const std::string& folder);
// Marks the data source as the player's own for that folder, when it is the one on that file
// (a data source of that name on another file is someone else's and is left as it is)
bool Mark(const CString& dsn, const std::string& folder, const std::string& file);
// Removes the user data sources the player made for program folders that are gone; their names
std::vector<CString> RemoveStale();

} // namespace projectdsn
