/*
 * Passes text and pictures to and from Qt's application-wide clipboard, converting text on the
 * way; without an application, setters answer FALSE and getters come back empty.
 */
#include "platform/win/Clipboard.h"

#include "platform/codepage/CodePage.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

BOOL SetClipboardText(const CString& text)
{
    // qApp is tested first because Qt's clipboard needs a live application object.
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

BOOL SetClipboardBitmap(const QImage& image)
{
    // A null image is refused before clear(), so the earlier clipboard contents survive.
    if (!qApp || !QGuiApplication::clipboard() || image.isNull())
        return FALSE;
    QGuiApplication::clipboard()->clear();
    // RGB32 has no alpha channel, so transparency is lost here.
    QGuiApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_RGB32));
    return TRUE;
}

QImage GetClipboardBitmap()
{
    if (!qApp || !QGuiApplication::clipboard())
        return QImage();
    return QGuiApplication::clipboard()->image();
}
