#pragma once
// The program folder and the paths that come from project data.
//
// The program folder holds the project (main.dat, YjgFiles/, ScriptFiles/, MediaFiles/,
// ExtendLib/). It is, in order of precedence: the folder given by "--home DIR" on the command
// line, the player setting player/home (QUILLMARK_HOME in the environment, else the settings
// file, where the folder an operator chose after a failed start is kept), the folder of the
// executable.
//
// Projects are made on Windows: their paths are written with "\" in the project code page and
// name files without regard to case. A CString path is in the project code page, a name on
// disk is UTF-8: the conversion both ways is FileSystemName / FromFileSystemName of the code
// page layer, which this layer and the archive's files use. ToNativePath turns such a text into a path that opens
// here: separators become "/", the bytes are decoded from the code page, and each component
// that does not exist as written but matches an entry on disk in another letter case is
// replaced by that entry's name.
#include "platform/base/CString.h"

#include <QString>

#include <string>

// Reads "--home DIR" (or "--home=DIR") from the arguments; without it player/home, then the
// executable's folder. Safe to call more than once; the last call wins.
void InitProgramFolder(int argc, char** argv);
// Where the program folder in use came from: the command line or the environment (a site's
// or a unit's choice, never second-guessed), the settings file, or the executable's folder.
enum class ProgramFolderSource { CommandLine, Environment, SettingsFile, Executable };
ProgramFolderSource GetProgramFolderSource();
void SetProgramFolderSource(ProgramFolderSource source);
// The folder of the player's lock and single-instance socket: the service's own runtime
// folder when systemd made one ($RUNTIME_DIRECTORY), else the user's ($XDG_RUNTIME_DIR).
QString RuntimeFolder();
// Sets the program folder directly (--home, tests, embedding); its source is the command line
void SetProgramFolder(const QString& dir);
// Absolute, without a trailing separator
QString ProgramFolder();
// The same as a CString with exactly one trailing "/"
CString GetProgramFolder();
// The running executable's full path
QString ProgramFilePath();

// "\" -> "/", decoded from the project code page, letter case resolved against the disk. A
// relative path is taken relative to base when base is given (else the current folder) and
// stays relative to it in the result.
QString ToNativePath(const CString& path, const QString& base = QString());
// The same as bytes for the C library (fopen, std::fstream)
std::string ToNativeBytes(const CString& path, const QString& base = QString());
// A path from Qt (a file dialog, a folder listing, the command line) into the project's code
// page. *pExact is cleared when the path holds a character the page cannot write: the
// CString then names another file, so a caller that must open it says so with the name.
CString FromNativePath(const QString& path, bool* pExact = nullptr);

// The gate of every path a script hands in. The path is taken relative to base (a folder in the
// project code page; empty: the program folder) unless it is absolute, "\" read as "/", letter
// case as on disk, and every link followed: the part that exists resolved, the part that does
// not (a file to be made) after it. True, with that absolute path in the file system's form,
// when it lies inside the program folder (the folder itself included), spelt from the folder's
// name as ProgramFolder gives it, every link below it resolved; false when it leads out
// (absolute elsewhere, through "..", through a link), through a link whose target is missing,
// or names a drive ("C:\..."), which means nothing here. A refusal is logged.
bool ResolveInsideProgramFolder(const CString& path, const CString& base, QString& resolved);

// Case resolution alone, on a path with "/" separators: components that exist keep their
// spelling; the first one that neither exists nor matches an entry ends the resolution
QString ResolvePathCase(const QString& path);

// Files and folders, through ToNativePath
bool PathFileExists(const CString& path);
bool PathIsDirectory(const CString& path);

// Pure text operations; "\" and "/" both separate folders.
// "C:\x\y.yjg" -> "y.yjg"; the whole text when there is no separator
CString PathFileName(const CString& path);
// After the last dot of the file name; empty when there is none or it ends the name
CString PathFileExtension(const CString& path);
// The file name without ".extension"
CString PathFileBaseName(const CString& path);
// Up to and including the last separator; withDrive false also drops up to the first colon
CString PathFileFolder(const CString& path, bool withDrive = true);
// folder + name with one separator between them, in the folder's own style ("\" when the
// folder is written with "\" only, else "/")
CString PathJoin(const CString& folder, const CString& name);
