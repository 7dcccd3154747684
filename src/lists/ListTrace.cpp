/*
 * Formats a printf-style message and logs it as one line through qInfo. The setting is read once,
 * at the first call, so a later change has no effect until restart.
 */
#include "lists/ListTrace.h"

#include "platform/sys/PlayerSettings.h"

#include <QtGlobal>

#include <cstdarg>
#include <cstdio>
#include <string>

void ListTrace(const char* fmt, ...)
{
    static const bool on = playersettings::Flag("trace/lists");
    if (!on)
        return;
    // Longer messages are cut to 511 characters.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    qInfo("%s", line.c_str());
}
