#pragma once
// Windows font names and LOGFONT records on the faces the player installs. One table maps the
// face names that projects use ("Arial" and "MS Sans Serif" to Liberation Sans, "Courier New"
// to Liberation Mono, every other name to DejaVu Sans), so text has the same metrics on every
// machine. A negative lfHeight is the character (em) height in pixels, a positive one the cell
// height; screens count 96 dots per inch.
#include "platform/gdiplus/GdiDefs.h"

#include <QFont>
#include <QGlyphRun>
#include <QString>

#include <vector>

constexpr int kScreenDpi = 96;

QString MapFaceName(const QString& windowsFace);
QString MapFaceName(const char* windowsFace);

// The em height in pixels for an lfHeight in pixels (either sign; 0 is the 8-point default).
double EmPixelsForHeight(const QString& family, double lfHeight);

// A font for drawing a LOGFONT; scale turns the record's logical units into device pixels.
// Escapement and orientation are the caller's to apply.
QFont FontFromLogFont(const LOGFONT& lf, double scale = 1.0);

// The glyphs of one line of plain text as QPainter::drawText(QPointF, text) places them, the
// baseline at y = 0, to be drawn again with drawGlyphRun without shaping the text again. Empty
// for a line the text drawing must lay out itself: a font with lines under, over or through
// it, or any character outside printable Latin-1 (bidirectional text, tabs, combining marks).
bool DrawsAsPlainGlyphs(const QString& text, const QFont& font);
std::vector<QGlyphRun> PlainTextGlyphs(const QString& text, const QFont& font);

// Text of the project code page at the Qt boundary (platform/codepage), up to a zero byte.
QString AnsiToQString(const char* s, int len = -1);
