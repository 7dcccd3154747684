#pragma once
// Opening the files the player reads and writes as data (the project and its table, screens,
// scripts, texts scripts ask for, plug-ins): regular files only, and never a wait in the open.
// A FIFO, device or socket in a file's place is refused at once, where an ordinary open would
// wait for a writer for ever; a folder is refused too.
//
// An open interrupted by a signal is tried again, unless the player is going down
// (StopFileWaits, which a signal handler may call): then it fails with EINTR.
#include <string>

namespace regularfile {

// The error a refused open reports when the path names something other than a regular file
constexpr int kNotRegular = -2;

// open(2) with the flags given (O_NONBLOCK and O_CLOEXEC added for the open, O_NONBLOCK taken
// off again), then refused unless the result is a regular file. The descriptor, or -1 with
// *error set to an errno value or kNotRegular.
int Open(const char* path, int flags, int mode = 0644, int* error = nullptr);
// The whole file; false with *error as Open gives it, or the read's errno
bool ReadAll(const char* path, std::string& bytes, int* error = nullptr);
// "not a regular file" for kNotRegular, else the system's text
std::string ErrorText(int error);

// Async-signal-safe: interrupted opens are not tried again from now on
void StopFileWaits();

} // namespace regularfile
