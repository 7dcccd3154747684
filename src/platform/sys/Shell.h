#pragma once
// Outside actions: opening documents and addresses through the desktop, starting programs,
// mail through a "mailto:" address. A program is always started with an argument list, never
// through a shell command line, so no text from a project or an operator can become a command.
// Each action goes through a replaceable sink; tests install a RecordingShellSink.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <mutex>
#include <vector>

class ShellSink {
public:
    virtual ~ShellSink() = default;
    virtual bool OpenUrl(const QUrl& url) = 0;
    virtual bool StartDetached(const QString& program, const QStringList& args, const QString& workDir) = 0;
};

class RecordingShellSink : public ShellSink {
public:
    struct Launch {
        QString program; // empty for an opened address
        QStringList args;
        QString workDir;
        QUrl url;
    };
    bool OpenUrl(const QUrl& url) override;
    bool StartDetached(const QString& program, const QStringList& args, const QString& workDir) override;
    std::vector<Launch> Launches() const;
    void SetResult(bool ok) { m_bResult = ok; }

private:
    mutable std::mutex m_mutex;
    std::vector<Launch> m_launches;
    bool m_bResult = true;
};

// The sink in use; nullptr restores the desktop's. Not owned.
void SetShellSink(ShellSink* sink);
ShellSink& GetShellSink();

// ShellExecute's shell-open: a text with a scheme (http:, mailto:, ...) is an address; else a
// project path ("\" separators resolved, relative to the directory or the program folder). An
// executable file is started with the parameters split into arguments as a Windows command
// line is split; any other file is opened with the desktop's application for it. Verbs ""
// (the default), "open" and "explore" are known. Returns a value above 32 on success, else
// ERROR_FILE_NOT_FOUND (2), SE_ERR_ACCESSDENIED (5) or SE_ERR_NOASSOC (31), also kept as the
// thread's last error.
constexpr INT_PTR SE_ERR_FNF = 2, SE_ERR_ACCESSDENIED = 5, SE_ERR_NOASSOC = 31;
INT_PTR ShellExecute(void* hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory, int nShowCmd);

// A text with a scheme of two letters or more ("http:", "mailto:"; not a drive letter "C:")
bool IsAddress(const QString& text);

// The programs outside the program folder that scripts may start, from the player setting
// shell/allowed_programs: a list of full paths or names found on PATH, separated by commas.
// The program's path with links followed when the list names the program (a name without a
// folder is looked up on PATH first), else empty.
QString AllowedProgram(const QString& program);

// Starts a program with its arguments; TRUE when it started
BOOL StartProgram(const QString& program, const QStringList& args, const QString& workDir = QString());
// Opens a "mailto:" address for the address, with the subject and body, through the desktop
BOOL OpenMailTo(const CString& address, const CString& subject = CString(), const CString& body = CString());

// Windows' command-line splitting (CommandLineToArgvW): spaces separate arguments, double
// quotes group, backslashes before a quote escape it
QStringList SplitCommandLine(const QString& params);
