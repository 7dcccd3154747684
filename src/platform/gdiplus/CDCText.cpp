// Text output of the device context: TextOut, ExtTextOut, DrawText and the measuring calls.
// Text is laid out in device pixels with the selected font scaled by the mapping; the
// reference point and the alignment flags follow GDI (TA_LEFT/RIGHT/CENTER against
// TA_TOP/BASELINE/BOTTOM, escapement counter-clockwise in tenths of a degree).
#include "platform/gdiplus/CDC.h"

#include "platform/gdiplus/FontMap.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QString ExpandTabs(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\t')) {
            // Stops stand at every eighth character: with 3 characters out a tab adds 8 - 3 = 5
            // spaces, with 8 out it adds a full 8.
            const int n = 8 - int(out.size()) % 8;
            out += QString(n, QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}

// Takes the prefix characters out: "&x" underlines x, "&&" is one ampersand.
QString StripPrefix(const QString& in, int* underline)
{
    QString out;
    *underline = -1;
    // "A&&B &Open" becomes "A&B Open" with underline 4, an index into the stripped text. Only the
    // first single ampersand sets it; later ones, and one at the very end, are just dropped.
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == QLatin1Char('&')) {
            if (i + 1 < in.size() && in[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            } else if (i + 1 < in.size() && *underline < 0) {
                *underline = int(out.size());
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

// Cuts characters off the end until the rest plus the dots fits. Text that fits comes back
// unchanged, which DrawText uses to tell whether a line was cut; a width too small even for the
// dots still gives "...".
QString Ellipsize(const QString& s, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(s) <= width)
        return s;
    const QString dots = QStringLiteral("...");
    QString head = s;
    while (!head.isEmpty() && fm.horizontalAdvance(head + dots) > width)
        head.chop(1);
    return head + dots;
}

}  // namespace

// Gives the selected font at the current vertical scale. The record handed out through lfOut is
// the selected font's own or the static fallback, not a copy.
QFont CDC::DeviceFont(const LOGFONT** lfOut) const
{
    static const LOGFONT fallback = [] {
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "System");
        return lf;
    }();
    const LOGFONT* lf = m_s.font ? m_s.font.get() : &fallback;
    if (lfOut)
        *lfOut = lf;
    // Text in a row mostly comes in one font: the font made last is kept with the record and
    // scale it was made from
    const double scale = ScaleY();
    // The printing flag belongs to the key because the same record and scale can give a
    // differently sized font on a printer. The byte comparison also covers what follows the face
    // name's zero byte; a difference there merely makes the font again.
    if (m_lastFont && m_lastFont->scale == scale && m_lastFont->printing == bool(m_bPrinting) &&
        std::memcmp(&m_lastFont->record, lf, sizeof(LOGFONT)) == 0)
        return m_lastFont->font;
    QFont f = FontFromLogFont(*lf, scale);
    // A size between whole pixels comes as points at the screen's 96 dots per inch; a printer
    // would take those points at its own resolution, so it gets the pixels themselves
    if (m_bPrinting && f.pixelSize() <= 0)
        f.setPixelSize(std::max(1, int(std::lround(f.pointSizeF() * 96.0 / 72.0))));
    // Kept after the printer's adjustment, so a hit needs no further work. An em of 13.5 pixels,
    // for instance, is 10.125 points and becomes 14 whole pixels for a printer.
    m_lastFont = LastFont{*lf, scale, bool(m_bPrinting), f};
    return f;
}

MeasuredFont* CDC::CachedFont(const QFont& font) const
{
    // A font sized in pixels measures and draws alike on every device; a printer's fonts are
    // laid out at its own resolution
    return font.pixelSize() > 0 && !m_bPrinting ? &MeasuredFont::For(font) : nullptr;
}

// Draws one line with its reference point in device pixels, while dx stays in logical units and
// needs an entry for each character of text. The line is laid out around the origin first, then
// the painter is moved and turned, so alignment offsets turn with the text.
void CDC::DrawDeviceText(const QPointF& ref, const QString& text, const QFont& font, UINT align, int escapement,
                         bool opaque, const QRect* clip, const int* dx)
{
    if (!m_painter.isActive())
        return;
    SetupPainter(false);
    MeasuredFont* cached = CachedFont(font);
    // Holds the metrics when there is no cached font, so that the reference fm stays valid to the
    // end of the method.
    std::optional<QFontMetrics> own;
    const QFontMetrics& fm =
        cached ? cached->IntMetrics() : own.emplace(m_pDevice ? QFontMetrics(font, m_pDevice) : QFontMetrics(font));
    const double sx = std::fabs(ScaleX());
    double width = 0;
    if (dx) {
        for (int i = 0; i < text.size(); ++i)
            width += dx[i] * sx;
    } else {
        width = cached ? cached->IntWidth(text) : fm.horizontalAdvance(text);
    }
    const double asc = fm.ascent(), desc = fm.descent();
    double x0 = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so the whole mask is compared first. A width of 50
    // gives x0 = -25 centred and -50 right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        x0 = -width / 2;
    else if (align & TA_RIGHT)
        x0 = -width;
    double top = 0;
    // TA_BASELINE likewise contains the bit of TA_BOTTOM. With ascent 12 and descent 4 the top
    // lies at -12 for the baseline and -16 for the bottom.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = -asc;
    else if (align & TA_BOTTOM)
        top = -(asc + desc);
    if (clip) {
        // The clip is in device pixels and must be set before the painter is moved or turned, or
        // it would move and turn too.
        m_painter.setClipRect(*clip, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        m_clipKnown = false;
    }
    m_painter.translate(ref);
    // Qt turns clockwise for positive angles, hence the minus sign: an escapement of 900 becomes
    // -90 degrees and the text runs upwards.
    if (escapement != 0)
        m_painter.rotate(-escapement / 10.0);
    if (opaque)
        m_painter.fillRect(QRectF(x0, top, width, asc + desc), ToQColor(m_s.bkColor));
    m_painter.setPen(ToQColor(m_s.textColor));
    // A line drawn before in this font is drawn from the glyphs of its first drawing, which land
    // exactly where drawing it as text puts them
    const std::vector<QGlyphRun>* glyphs =
        cached && !dx && m_painter.transform().type() <= QTransform::TxTranslate ? cached->Glyphs(text) : nullptr;
    if (glyphs) {
        // The runs have their baseline at y = 0, so they are offset by the same point drawText
        // gets below. They carry their own font, which is why none is set on the painter here.
        for (const QGlyphRun& run : *glyphs)
            m_painter.drawGlyphRun(QPointF(x0, top + asc), run);
        // Both ways out reset the transform, because callers go on to draw in plain device pixels,
        // as DrawText does with its underline.
        m_painter.resetTransform();
        return;
    }
    m_painter.setFont(font);
    // Each character is placed by itself. The last dx entry moves no character but still counts in
    // the width used for alignment and background.
    if (dx) {
        double x = x0;
        for (int i = 0; i < text.size(); ++i) {
            m_painter.drawText(QPointF(x, top + asc), QString(text[i]));
            x += dx[i] * sx;
        }
    } else {
        m_painter.drawText(QPointF(x0, top + asc), text);
    }
    m_painter.resetTransform();
}

BOOL CDC::TextOut(int x, int y, LPCTSTR s, int n)
{
    // A negative count draws nothing here, unlike in DrawText, where it means up to the zero byte.
    return ExtTextOut(x, y, 0, nullptr, s, n < 0 ? 0 : UINT(n), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, const RECT* lpRect, LPCTSTR s, UINT n, const int* dx)
{
    if (!m_painter.isActive())
        return FALSE;
    QRect box;
    if (lpRect) {
        box = DevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
        // The rectangle is filled before the text is looked at, so a call without text can serve
        // to fill a rectangle.
        if (nOptions & ETO_OPAQUE) {
            SetupPainter(false);
            m_painter.fillRect(box, ToQColor(m_s.bkColor));
        }
    }
    if (!s || n == 0)
        return TRUE;
    const QString text = AnsiToQString(s, int(n));
    const LOGFONT* lf = nullptr;
    const QFont font = DeviceFont(&lf);
    // With TA_UPDATECP the x and y arguments are ignored and the text starts at the current
    // position.
    const bool update = m_s.textAlign & TA_UPDATECP;
    const QPointF ref = update ? Dev(m_s.current.x, m_s.current.y) : Dev(x, y);
    DrawDeviceText(ref, text, font, m_s.textAlign, lf->lfEscapement, m_s.bkMode == OPAQUE,
                   (lpRect && (nOptions & ETO_CLIPPED)) ? &box : nullptr, dx);
    // The current position is logical, and so are dx and GetTextExtent's result. From x = 100 a
    // width of 40 leads to 140 left-aligned and 60 right-aligned; centred text leaves it at 100.
    if (update) {
        int w = 0;
        if (dx)
            for (int i = 0; i < text.size(); ++i)
                w += dx[i];
        else
            w = GetTextExtent(s, int(n)).cx;
        if ((m_s.textAlign & TA_CENTER) != TA_CENTER)
            m_s.current.x += (m_s.textAlign & TA_RIGHT) ? -w : w;
    }
    return TRUE;
}

// Turns the text into finished lines first (tabs, line ends, prefixes, wrapping, ellipsis) and
// only then measures or draws them, so both see the same lines. Layout is in device pixels; the
// returned height is logical.
int CDC::DrawText(LPCTSTR s, int n, RECT* lpRect, UINT fmt)
{
    if (!s || !lpRect)
        return 0;
    if (n < 0)
        n = int(std::strlen(s));
    const QFont font = DeviceFont();
    // Stays valid while lines are drawn: DrawDeviceText looks up the same font and finds the same
    // slot, so nothing is evicted.
    MeasuredFont* cached = CachedFont(font);
    std::optional<QFontMetrics> own;
    const QFontMetrics& fm =
        cached ? cached->IntMetrics() : own.emplace(m_pDevice ? QFontMetrics(font, m_pDevice) : QFontMetrics(font));
    auto advance = [&](const QString& t) { return cached ? cached->IntWidth(t) : fm.horizontalAdvance(t); };
    const int lineH = fm.ascent() + fm.descent() + ((fmt & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
    const QRect d = DevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    const bool single = fmt & DT_SINGLELINE;

    QString text = AnsiToQString(s, n);
    if (fmt & DT_EXPANDTABS)
        text = ExpandTabs(text);
    QStringList logical;
    if (single) {
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        logical << text;
    } else {
        // The pair is replaced first; otherwise "\r\n" would count as two line ends and leave an
        // empty line between.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        logical = text.split(QLatin1Char('\n'));
    }

    struct Line { QString text; int underline; };
    std::vector<Line> lines;
    const bool hide = fmt & DT_HIDEPREFIX;
    for (const QString& raw : logical) {
        int ul = -1;
        QString shown = raw;
        if (!(fmt & DT_NOPREFIX)) {
            shown = StripPrefix(raw, &ul);
            if (hide)
                ul = -1;
        }
        // Measured without the prefix characters. Wrapped lines lose their underline, since its
        // index counts from the start of the unwrapped line.
        if ((fmt & DT_WORDBREAK) && !single && advance(shown) > d.width()) {
            // Break at spaces; a word longer than the line stays whole and runs over.
            const QStringList words = shown.split(QLatin1Char(' '));
            QString cur;
            for (const QString& w : words) {
                const QString cand = cur.isEmpty() ? w : cur + QLatin1Char(' ') + w;
                // The space at a break is dropped. If "one two" fits and "one two three" does not,
                // the lines are "one two" and "three".
                if (!cur.isEmpty() && advance(cand) > d.width()) {
                    lines.push_back({cur, -1});
                    cur = w;
                } else {
                    cur = cand;
                }
            }
            lines.push_back({cur, -1});
        } else {
            lines.push_back({shown, ul});
        }
    }
    if (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (Line& l : lines) {
            const QString e = Ellipsize(l.text, fm, d.width());
            if (e != l.text) {
                l.text = e;
                l.underline = -1;
            }
        }

    int maxW = 0;
    for (const Line& l : lines)
        maxW = std::max(maxW, advance(l.text));
    const int total = lineH * int(lines.size());
    const double sy = std::fabs(ScaleY()), sx = std::fabs(ScaleX());
    // Only right and bottom change, and nothing is drawn. At a scale of 2, a widest line of 101
    // pixels gives 50.5, rounded to 51 units.
    if (fmt & DT_CALCRECT) {
        lpRect->right = lpRect->left + int(std::lround(maxW / sx));
        lpRect->bottom = lpRect->top + int(std::lround(total / sy));
        return int(std::lround(total / sy));
    }

    int y = d.top();
    if (single && (fmt & DT_VCENTER))
        y = d.top() + (d.height() - lineH) / 2;
    else if (single && (fmt & DT_BOTTOM))
        y = d.bottom() + 1 - lineH;
    const int startY = y;
    if (m_painter.isActive()) {
        for (const Line& l : lines) {
            const int w = advance(l.text);
            int x = d.left();
            if (fmt & DT_CENTER)
                x = d.left() + (d.width() - w) / 2;
            else if (fmt & DT_RIGHT)
                x = d.right() + 1 - w;
            // The position is already worked out, so the context's own alignment and the font's
            // escapement are left out.
            DrawDeviceText(QPointF(x, y), l.text, font, TA_LEFT | TA_TOP, 0, m_s.bkMode == OPAQUE,
                           (fmt & DT_NOCLIP) ? nullptr : &d, nullptr);
            if (l.underline >= 0 && l.underline < l.text.size()) {
                const int ux = x + fm.horizontalAdvance(l.text.left(l.underline));
                const int uw = fm.horizontalAdvance(l.text.mid(l.underline, 1));
                SetupPainter(false);
                if (!(fmt & DT_NOCLIP)) {
                    m_painter.setClipRect(d, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                    m_clipKnown = false;
                }
                m_painter.fillRect(QRect(ux, y + fm.ascent() + 1, uw, 1), ToQColor(m_s.textColor));
            }
            y += lineH;
        }
    }
    // Counts from the rectangle's top to the text's lower edge: the centred line above gives 2 +
    // 16 = 18 pixels before scaling.
    if (single && (fmt & (DT_VCENTER | DT_BOTTOM)))
        return int(std::lround((startY + total - d.top()) / sy));
    return int(std::lround(total / sy));
}

// A font asked for by its cell height (a positive lfHeight) is exactly that high, as GDI makes
// it; the face's own rounded ascent and descent may add a pixel. In device pixels.
static int CellHeight(const QFontMetrics& fm, const LOGFONT* lf, double scaleY)
{
    // At a scale of 1.5 an lfHeight of 16 gives 24, whatever the face reports.
    if (lf && lf->lfHeight > 0)
        return int(std::lround(lf->lfHeight * std::fabs(scaleY)));
    return fm.ascent() + fm.descent();
}

// The height comes from the font alone, so null or empty text has width 0 but still a full line's
// height.
CSize CDC::GetTextExtent(LPCTSTR s, int n) const
{
    const LOGFONT* lf = nullptr;
    const QFont font = DeviceFont(&lf);
    const QFontMetrics fm = m_pDevice ? QFontMetrics(font, m_pDevice) : QFontMetrics(font);
    const QString text = AnsiToQString(s ? s : "", n < 0 ? -1 : n);
    return CSize(int(std::lround(fm.horizontalAdvance(text) / std::fabs(ScaleX()))),
                 int(std::lround(CellHeight(fm, lf, ScaleY()) / std::fabs(ScaleY()))));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm)
        return FALSE;
    const LOGFONT* lf = nullptr;
    const QFont font = DeviceFont(&lf);
    const QFontMetrics fm = m_pDevice ? QFontMetrics(font, m_pDevice) : QFontMetrics(font);
    const double sy = std::fabs(ScaleY()), sx = std::fabs(ScaleX());
    auto ly = [&](double v) { return LONG(std::lround(v / sy)); };
    auto lx = [&](double v) { return LONG(std::lround(v / sx)); };
    *tm = TEXTMETRIC();
    tm->tmHeight = ly(CellHeight(fm, lf, ScaleY()));
    // The ascent is capped and the descent is the remainder, so the two add up to tmHeight: a
    // height of 18 with ascent 15 leaves 3, even if the face says 4.
    tm->tmAscent = std::min(ly(fm.ascent()), tm->tmHeight);
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    // pixelSize() is -1 for a font sized in points, so the em is worked back from those: 10.125
    // points are 13.5 pixels.
    const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kScreenDpi / 72.0;
    tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - ly(em));
    tm->tmExternalLeading = ly(std::max(0, fm.leading()));
    tm->tmAveCharWidth = lx(fm.averageCharWidth());
    tm->tmMaxCharWidth = lx(fm.maxWidth());
    tm->tmWeight = lf->lfWeight <= 0 ? FW_NORMAL : lf->lfWeight;
    tm->tmItalic = lf->lfItalic;
    tm->tmUnderlined = lf->lfUnderline;
    tm->tmStruckOut = lf->lfStrikeOut;
    tm->tmCharSet = lf->lfCharSet;
    tm->tmDigitizedAspectX = DeviceDpiX();
    tm->tmDigitizedAspectY = DeviceDpiY();
    return TRUE;
}
