#pragma once
// Opening the files the player reads and writes as data (the project and its table, screens,
// scripts, texts scripts ask for, plug-ins): regular files only, and never a wait in the open.
// A FIFO, device or socket in a file's place is refused at once, where an ordinary open would
// wait for a writer for ever; a folder is refused too.
//
// An open interrupted by a signal is tried again, unless the player is going down
// (StopFileWaits, which a signal handler may call): then it fails with EINTR.
#include <cstddef>
#include <string>

namespace regularfile {

// The error a refused open reports when the path names something other than a regular file
constexpr int kNotRegular = -2;

// open(2) with the flags given (O_NONBLOCK and O_CLOEXEC added for the open, O_NONBLOCK taken
// off again), then refused unless the result is a regular file. The descriptor, or -1 with
// *error set to an errno value or kNotRegular.
int Open(const char* path, int flags, int mode = 0644, int* error = nullptr);
// The whole file; false with *error as Open gives it, or the read's errno. A file longer than
// limit bytes is refused with EFBIG before more than limit + 1 bytes are read.
bool ReadAll(const char* path, std::string& bytes, int* error = nullptr, size_t limit = size_t(-1));
// As Open, but the file must lie beneath the folder root: relative is walked from root one
// folder at a time without following any link, then the last part is opened with O_NOFOLLOW.
// A folder swapped for a link between a caller's check and this open cannot lead elsewhere:
// the walk fails (ELOOP or ENOTDIR). ".." and an absolute relative are refused (EPERM).
int OpenBeneath(const char* root, const char* relative, int flags, int mode = 0644, int* error = nullptr);
// A name for an open descriptor ("/proc/self/fd/N") that a library opening files by name
// (a media decoder, the dynamic loader) opens as this very file, whatever is at its path now
std::string DescriptorPath(int fd);
// "not a regular file" for kNotRegular, else the system's text
std::string ErrorText(int error);

// Async-signal-safe: interrupted opens are not tried again from now on
void StopFileWaits();

// Where refusals are told: every failed open or read through this helper, other than "not
// there" (ENOENT, ENOTDIR) and "there already" (EEXIST), is handed to the report once one is set
// (the player's log, platform/sys/ProjectFile.cpp); none is told before. The report may be
// called from any thread.
using RefusalReport = void (*)(const char* path, int error);
void SetRefusalReport(RefusalReport report);

} // namespace regularfile
