#include "platform/win/Clipboard.h"

#include "platform/codepage/CodePage.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

BOOL SetClipboardText(const CString& text)
{
    if (!qApp || !QGuiApplication::clipboard())
        return FALSE;
    QGuiApplication::clipboard()->setText(ToQString(text));
    return TRUE;
}

CString GetClipboardText()
{
    if (!qApp || !QGuiApplication::clipboard())
        return CString();
    return FromQString(QGuiApplication::clipboard()->text());
}

BOOL IsClipboardTextAvailable()
{
    if (!qApp || !QGuiApplication::clipboard())
        return FALSE;
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return d && d->hasText();
}
