#pragma once
// The one way the player opens a file that project text or a script names: pictures, GIFs,
// slides, media and sounds, scripts, screens, recipes, CSV tables, spreadsheets, plug-ins, and
// the files scripts write.
//
// A CString path is in the project code page, written with "\" or "/", and may differ in letter
// case from the name on disk (projects come from Windows): it is converted once, by
// ToNativePath, into the file system's name. The file is then opened as regularfile::Open opens
// (platform/base/RegularFile.h): without waiting, and refused unless it is a regular file, so a
// FIFO, device or socket in a file's place never holds the player.
//
// A refusal other than "not there" (a FIFO, a folder, no permission, too large) is logged, once
// per path, naming the file and why, by ReportRefusal, which the program folder's set-up installs
// as the report of regularfile (so opens through the archive's files are told too); a missing
// file is the caller's to report or not, since many files are optional.
#include "platform/base/CString.h"

#include <QString>

#include <cstddef>
#include <string>

class QFile;

namespace projectfile {

// The longest text a CString holds (its length is an int): the bound of a file read as text
constexpr size_t kMaxText = 0x7FFFFFFE;

// open(2) flags and mode as regularfile::Open takes them; the descriptor, or -1 with *error an
// errno value or regularfile::kNotRegular
int Open(const CString& path, int flags, int* error = nullptr, int mode = 0644);
// The same for a name already in the file system's form (from Qt, a folder listing, the gate)
int OpenNative(const QString& path, int flags, int* error = nullptr, int mode = 0644);

// A file the gate has placed inside the program folder (ResolveInsideProgramFolder, Paths.h),
// opened by a walk from the folder that follows no link (regularfile::OpenBeneath): a folder
// on the way swapped for a link after the gate looked cannot lead the open outside
int OpenInsideProgramFolder(const QString& resolved, int flags, int* error = nullptr, int mode = 0644);

// The whole file; a file above limit bytes is refused (EFBIG) without reading it all
bool Read(const CString& path, std::string& bytes, size_t limit, int* error = nullptr);
bool ReadNative(const QString& path, std::string& bytes, size_t limit, int* error = nullptr);

// A QFile on the opened descriptor (it closes it), for Qt's readers; false when refused
bool OpenQFile(const CString& path, QFile& file, int* error = nullptr);

// A file a library opens by its name (the media decoder, the sound player, the dynamic loader),
// checked and held open here: Path() names the opened file itself, so that what the library
// opens is what was checked, even when another file is put at the name meanwhile.
class Held {
public:
    Held() = default;
    explicit Held(const QString& nativePath, int* error = nullptr);
    ~Held();
    Held(Held&& o) noexcept;
    Held& operator=(Held&& o) noexcept;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // "/proc/self/fd/N" while open, else empty
    QString Path() const;
    // The name it was opened by
    const QString& Name() const { return m_name; }
    void Close();

private:
    int m_fd = -1;
    QString m_name;
};

// The log line of a refusal: "refused to open <path>: <why>", once per path
void ReportRefusal(const char* path, int error);

// "not a regular file" and the system's texts, as regularfile::ErrorText
std::string ErrorText(int error);
// Whether an error means only that the file is not there
bool IsMissing(int error);

} // namespace projectfile
