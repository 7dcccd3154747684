#include "platform/sys/Log.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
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

void WriteLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform says this for every raise and size hint; nothing is wrong
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    QString text = message;
    // One message, one line: the log is read line by line, and each carries its own stamp
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit();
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
    qSetMessagePattern(QString::fromLatin1(kPattern));
    qInstallMessageHandler(&WriteLine);
}

bool WritesToJournal() { return g_journal; }

} // namespace playerlog
