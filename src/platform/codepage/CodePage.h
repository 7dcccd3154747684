#pragma once
// The project code page at the Qt boundary: CString <-> QString where Qt shows or takes text
// (widgets, painting, QJSEngine). The code page itself, and its conversions to UTF-16 and
// UTF-8, are the Qt-free part below (iconv/ProjectCodePage.h), which this header brings along.
//
// No conversion fails: bytes the page cannot decode are shown as U+FFFD, characters it cannot
// encode become '?'.
#include "platform/codepage/iconv/ProjectCodePage.h"

#include <QString>

QString ToQString(const CString& s);
QString ToQString(const char* s, int nLength = -1); // nLength -1: up to the terminator
CString FromQString(const QString& s);
