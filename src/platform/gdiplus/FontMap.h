#pragma once
// Windows font names and LOGFONT records on the faces the player installs. One table maps the
// face names that projects use ("Arial" and "MS Sans Serif" to Liberation Sans, "Courier New"
// to Liberation Mono, every other name to DejaVu Sans), so text has the same metrics on every
// machine. A negative lfHeight is the character (em) height in pixels, a positive one the cell
// height; screens count 96 dots per inch.
#include "platform/gdiplus/GdiDefs.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QString>

#include <optional>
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

// The metrics of a Qt font, the widths of lines measured in it and the glyphs of lines drawn
// in it, for the few fonts a screen draws with: measuring or drawing a line as text costs a
// shaping of it each time, and a screen's labels are mostly drawn again in the same fonts (a
// gauge page draws thousands of scale numbers in one or two). Widths are QFontMetricsF's
// (GDI+ layout) or QFontMetrics' (GDI layout); a font is measured at the default resolution,
// which is every device's for a font sized in pixels. Kept per thread, as Qt's font engines
// are; the widths and glyphs of a font are forgotten once they grow past a screenful.
class MeasuredFont {
public:
    static MeasuredFont& For(const QFont& font);
    const QFont& Font() const { return m_font; }
    const QFontMetricsF& Metrics() const { return *m_metrics; }
    const QFontMetrics& IntMetrics() const { return *m_intMetrics; }
    double LineSpacing() const { return m_lineSpacing; }
    double Ascent() const { return m_ascent; }
    double Width(const QString& s);
    int IntWidth(const QString& s);
    // The glyphs of a line as PlainTextGlyphs gives them, or null when it must be drawn as text
    const std::vector<QGlyphRun>* Glyphs(const QString& s);

private:
    void Reset(const QFont& font);
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    std::optional<QFontMetrics> m_intMetrics;
    double m_lineSpacing = 0, m_ascent = 0;
    QHash<QString, double> m_widths;
    QHash<QString, int> m_intWidths;
    QHash<QString, std::vector<QGlyphRun>> m_glyphs;
};

// Text of the project code page at the Qt boundary (platform/codepage), up to a zero byte.
QString AnsiToQString(const char* s, int len = -1);
