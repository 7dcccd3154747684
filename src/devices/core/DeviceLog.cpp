#include "devices/core/DeviceLog.h"

#include "platform/codepage/iconv/ProjectCodePage.h"

#include <QDebug>
#include <QString>

#include <cstdarg>
#include <cstdio>
#include <vector>

void DeviceLog(DeviceLogLevel level, const char* format, ...)
{
    // The names in a line are the project's (channels, devices), in its code page; the rest
    // is ASCII. The log is UTF-8.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> bytes(size_t(n > 0 ? n : 0) + 1);
    std::vsnprintf(bytes.data(), bytes.size(), format, again);
    va_end(again);
    const std::string utf8 = AnsiToUtf8(std::string_view(bytes.data(), size_t(n > 0 ? n : 0)));
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (level == DeviceLogLevel::Warning)
        qWarning().noquote() << text;
    else
        qInfo().noquote() << text;
}
