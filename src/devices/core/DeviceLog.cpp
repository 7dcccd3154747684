#include "devices/core/DeviceLog.h"

#include <QDebug>
#include <QString>

#include <cstdarg>

void DeviceLog(DeviceLogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    if (level == DeviceLogLevel::Warning)
        qWarning().noquote() << text;
    else
        qInfo().noquote() << text;
}
