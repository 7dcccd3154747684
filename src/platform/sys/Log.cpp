#include "platform/sys/Log.h"

#include "platform/sys/PlayerSettings.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace playerlog {
namespace {

const char* const kPattern = "%{time yyyy-MM-dd hh:mm:ss.zzz} "
                             "%{if-debug}debug%{endif}%{if-info}info%{endif}%{if-warning}warning%{endif}"
                             "%{if-critical}error%{endif}%{if-fatal}fatal%{endif}: %{message}";

bool StderrIsJournal()
{
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (!stream || !*stream)
        return false;
    unsigned long long device = 0, inode = 0;
    if (std::sscanf(stream, "%llu:%llu", &device, &inode) != 2)
        return false;
    struct stat st {};
    if (::fstat(STDERR_FILENO, &st) != 0)
        return false;
    return static_cast<unsigned long long>(st.st_dev) == device && static_cast<unsigned long long>(st.st_ino) == inode;
}

bool g_journal = false;
bool g_debug = false;
std::mutex g_writeLock;

int JournalPriority(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 7;
    case QtInfoMsg: return 6;
    case QtWarningMsg: return 4;
    case QtCriticalMsg: return 3;
    case QtFatalMsg: return 2;
    }
    return 6;
}

// The audio stack's words when no sound server runs: said once, as what they mean.
bool SoundServerMissing(const QMessageLogContext& context, const QString& message, QString& text)
{
    const bool pulse = message.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed"));
    const bool player = context.category && std::strncmp(context.category, "qt.multimedia", 13) == 0 &&
                        message.contains(QLatin1String("Failed to connect"));
    if (!pulse && !player)
        return false;
    static std::atomic<bool> said{false};
    if (said.exchange(true))
        return true;
    text = QStringLiteral("the sound server (PulseAudio) cannot be reached (%1): media and sounds play without sound")
               .arg(message.trimmed());
    return true;
}

void WriteLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform says this for every raise and size hint; nothing is wrong
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    // Debug lines are for whoever asks for them (log/debug), the player's and its libraries'
    if (type == QtDebugMsg && !g_debug)
        return;
    QString text = message;
    if (SoundServerMissing(context, message, text)) {
        if (text == message)
            return;
        type = QtWarningMsg;
    }
    // One message, one line: the log is read line by line, and each carries its own stamp
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // UTF-8 whatever the locale: the journal and the files it ends in are read as UTF-8
    QByteArray line = qFormatLogMessage(type, context, text).toUtf8();
    if (g_journal)
        line.prepend(QByteArray("<") + QByteArray::number(JournalPriority(type)) + ">");
    line.append('\n');
    std::lock_guard<std::mutex> lock(g_writeLock);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void Install()
{
    g_journal = StderrIsJournal();
    g_debug = playersettings::Flag("log/debug");
    qSetMessagePattern(QString::fromLatin1(kPattern));
    qInstallMessageHandler(&WriteLine);
}

bool WritesToJournal() { return g_journal; }

} // namespace playerlog
