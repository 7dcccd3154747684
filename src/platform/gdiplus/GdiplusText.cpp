// GDI+ text: font families and fonts on the installed faces, string formats, DrawString and
// MeasureString. A layout rectangle of zero width or height does not wrap or clip in that
// direction, and the alignments then place the text against the origin point (Near starts
// there, Center centres on it, Far ends there). GenericDefault keeps 1/6 em free at both
// sides of a line; GenericTypographic keeps none.
#include "platform/gdiplus/Gdiplus.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/FontMap.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace Gdiplus {

// The collection argument is ignored, and a null name is handled as an empty one. Both public
// constructors end in the QString one, so name mapping happens in one place.
FontFamily::FontFamily(const WCHAR* name, const FontCollection*)
    : FontFamily(name ? QString::fromUtf16(name) : QString())
{
}

FontFamily::FontFamily(const wchar_t* name, const FontCollection*)
    : FontFamily(name ? QString::fromWCharArray(name) : QString())
{
}

// Two names are kept: the Windows name as asked for, which GetLogFontA reports back, and the
// mapped family, which ToQFont hands to Qt.
FontFamily::FontFamily(const QString& windowsName) : m_windowsName(windowsName), m_family(MapFaceName(windowsName)) {}

// ---------------------------------------------------------------------------------------------
// Fonts

Font::Font(HDC hdc)
{
    auto rec = hdc ? hdc->SelectedFontRecord() : nullptr;
    // Without a device context or a font record the constructor stops here, so only the status
    // tells the caller that the font was not set up.
    if (!rec) {
        m_status = InvalidParameter;
        return;
    }
    InitFromLogFont(hdc, *rec);
}

Font::Font(HDC hdc, const LOGFONTA* lf)
{
    if (!lf) {
        m_status = InvalidParameter;
        return;
    }
    InitFromLogFont(hdc, *lf);
}

Font::Font(HDC hdc, HFONT hfont)
{
    if (!hfont || !hfont->Record()) {
        m_status = InvalidParameter;
        return;
    }
    InitFromLogFont(hdc, *hfont->Record());
}

void Font::InitFromLogFont(HDC, const LOGFONT& lf)
{
    // Sizes stay in the device context's logical units: the Graphics on that device context
    // maps them with everything else.
    char face[LF_FACESIZE + 1] = {0};
    // The buffer is one byte longer than the field, so the name stays terminated even when
    // lfFaceName fills all LF_FACESIZE bytes.
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    m_family = FontFamily(AnsiToQString(face));
    // The height conversion depends on the mapped family, so m_family has to be assigned first.
    m_size = REAL(EmPixelsForHeight(m_family.Family(), lf.lfHeight));
    m_unit = UnitWorld;
    // GDI+ styles know only bold or not bold, so weights from FW_SEMIBOLD upwards count as bold.
    // The exact weight survives in m_log.
    m_style = (lf.lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) | (lf.lfItalic ? FontStyleItalic : 0) |
              (lf.lfUnderline ? FontStyleUnderline : 0) | (lf.lfStrikeOut ? FontStyleStrikeout : 0);
    // The kept record marks a font that came from GDI: ToQFont then builds from it instead of from
    // m_style, and GetLogFontA returns it unchanged.
    m_log = lf;
}

Font::Font(const WCHAR* family, REAL emSize, INT style, Unit unit, const FontCollection*)
    : m_family(family ? QString::fromUtf16(family) : QString()), m_size(emSize), m_style(style), m_unit(unit)
{
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(emSize > 0) || unit == UnitDisplay)
        m_status = InvalidParameter;
}

Font::Font(const wchar_t* family, REAL emSize, INT style, Unit unit, const FontCollection*)
    : m_family(family ? QString::fromWCharArray(family) : QString()), m_size(emSize), m_style(style), m_unit(unit)
{
    if (!(emSize > 0) || unit == UnitDisplay)
        m_status = InvalidParameter;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()), m_size(emSize), m_style(style), m_unit(unit)
{
    // A null family still leaves a default FontFamily in the member, so the status is what marks
    // the font as invalid.
    if (!family || !(emSize > 0) || unit == UnitDisplay)
        m_status = InvalidParameter;
}

// Gives the em size in world units. Physical units go through dpi to pixels and are divided by the
// page scale, because the page transform multiplies it in again when drawing: 12 points at 96 dpi
// are 16 pixels, and with pageToPixels 2 the result is 8. UnitWorld is already in the target unit
// and ignores both arguments.
REAL Font::EmWorld(REAL dpi, REAL pageToPixels) const
{
    const REAL ptp = pageToPixels > 0 ? pageToPixels : 1.0f;
    switch (m_unit) {
    case UnitWorld: return m_size;
    case UnitPoint: return m_size * dpi / 72.0f / ptp;
    case UnitInch: return m_size * dpi / ptp;
    case UnitDocument: return m_size * dpi / 300.0f / ptp;
    case UnitMillimeter: return m_size * dpi / 25.4f / ptp;
    default: return m_size / ptp;
    }
}

QFont Font::ToQFont(REAL emWorld, double* scale, bool antialias) const
{
    QFont f;
    if (m_log) {
        f = FontFromLogFont(*m_log, 1.0);
    } else {
        f = QFont(m_family.Family());
        f.setBold(m_style & FontStyleBold);
        f.setItalic(m_style & FontStyleItalic);
        f.setUnderline(m_style & FontStyleUnderline);
        f.setStrikeOut(m_style & FontStyleStrikeout);
    }
    // Qt takes whole pixel sizes device-independently; other sizes are drawn scaled.
    const double r = std::round(emWorld);
    // The tolerance absorbs rounding from the unit conversion, so 11.995 still counts as 12 and
    // keeps the unscaled path.
    if (r >= 1 && std::fabs(emWorld - r) < 0.01) {
        f.setPixelSize(int(r));
        *scale = 1.0;
    } else {
        f.setPixelSize(100);
        *scale = emWorld / 100.0;
    }
    f.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    f.setHintingPreference(antialias ? QFont::PreferNoHinting : QFont::PreferFullHinting);
    return f;
}

// Line spacing in pixels at the given dpi with a page scale of 1. The metrics belong to the font
// ToQFont chose, so they are scaled back by k.
REAL Font::GetHeight(REAL dpi) const
{
    double k = 1;
    const QFont f = ToQFont(EmWorld(dpi, 1.0f), &k, true);
    return REAL(QFontMetricsF(f).lineSpacing() * k);
}

REAL Font::GetHeight(const Graphics* g) const
{
    return GetHeight(g ? g->GetDpiY() : REAL(kScreenDpi));
}

Status Font::GetLogFontA(const Graphics* g, LOGFONTA* lf) const
{
    if (!lf)
        return InvalidParameter;
    if (m_log) {
        *lf = *m_log;
        return Ok;
    }
    *lf = LOGFONT();
    // A negative lfHeight means em height rather than cell height in Win32. A 12 point font at 96
    // dpi gives -16.
    lf->lfHeight = -LONG(std::lround(EmWorld(g ? g->GetDpiY() : REAL(kScreenDpi), 1.0f)));
    lf->lfWeight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    lf->lfItalic = (m_style & FontStyleItalic) ? 1 : 0;
    lf->lfUnderline = (m_style & FontStyleUnderline) ? 1 : 0;
    lf->lfStrikeOut = (m_style & FontStyleStrikeout) ? 1 : 0;
    // Cutting to LF_FACESIZE - 1 bytes keeps the copy inside the field and leaves its last byte
    // for the terminator.
    const QByteArray face = m_family.WindowsName().toLatin1().left(LF_FACESIZE - 1);
    std::memcpy(lf->lfFaceName, face.constData(), size_t(face.size()));
    return Ok;
}

// ---------------------------------------------------------------------------------------------
// String formats

StringFormat::StringFormat(const StringFormat* f)
{
    if (f)
        *this = *f;
}

const StringFormat* StringFormat::GenericDefault()
{
    // One shared instance for the whole program, built on first use; callers must not delete the
    // returned pointer.
    static const StringFormat f;
    return &f;
}

const StringFormat* StringFormat::GenericTypographic()
{
    // The lambda fills in the settings before the object becomes const, and the static runs it
    // only once.
    static const StringFormat f = [] {
        StringFormat s(StringFormatFlagsLineLimit | StringFormatFlagsNoClip | StringFormatFlagsNoFitBlackBox);
        s.m_trimming = StringTrimmingNone;
        s.m_typographic = true;
        return s;
    }();
    return &f;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

// A negative length means the text runs to its terminating zero, so the buffer must have one in
// that case. Otherwise exactly length UTF-16 units are taken and no terminator is needed.
QString FromWide(const WCHAR* s, INT length)
{
    if (!s)
        return QString();
    if (length < 0) {
        INT n = 0;
        while (s[n])
            ++n;
        length = n;
    }
    return QString::fromUtf16(s, length);
}

// Every prefix mode except None removes the marker, and no underline is produced: "&File" becomes
// "File", "A&&B" becomes "A&B", and a lone "&" at the end stays.
QString ApplyHotkeys(const QString& in, HotkeyPrefix h)
{
    if (h == HotkeyPrefixNone)
        return in;
    QString out;
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == QLatin1Char('&') && i + 1 < in.size()) {
            out += in[++i];
            continue;
        }
        out += in[i];
    }
    return out;
}

}  // namespace

// Common path of all DrawString and MeasureString overloads, so measured and drawn text share the
// same line breaks and positions. It works in the box's own coordinates: split into lines, limit
// and trim them, align each one, then map the result through frame. Measuring returns before the
// painter is touched.
Status Graphics::StringLayout(const QString& textIn, const Font* font, const RectF& layout, const StringFormat* format,
                              const Brush* brush, bool draw, RectF* bounding, INT* linesOut) const
{
    if (!font || (draw && !brush))
        return InvalidParameter;
    const StringFormat fmt = format ? *format : *StringFormat::GenericDefault();
    const INT flags = fmt.GetFormatFlags();
    const bool vertical = flags & StringFormatFlagsDirectionVertical;
    const bool rtl = flags & StringFormatFlagsDirectionRightToLeft;
    const bool antialias = m_textHint != TextRenderingHintSingleBitPerPixel && m_textHint != TextRenderingHintSingleBitPerPixelGridFit;

    const REAL em = font->EmWorld(m_dpiY, PageToPixels());
    double k = 1;
    const QFont qf = font->ToQFont(em, &k, antialias);
    // These metrics are in the pixels of qf. Multiplying by k brings them to the world units of
    // the layout rectangle, and everything below compares only scaled values.
    MeasuredFont& measured = MeasuredFont::For(qf);
    auto advance = [&](const QString& s) { return measured.Width(s) * k; };
    const double lineH = measured.LineSpacing() * k;
    const double asc = measured.Ascent() * k;

    // The layout frame: for vertical text the box turns a quarter clockwise about its corner.
    const double boxW = vertical ? layout.Height : layout.Width;
    const double boxH = vertical ? layout.Width : layout.Height;
    // With vertical text the origin is the top right corner: a frame point (10, 5) lands 10 below
    // the top and 5 left of the right edge. Lines therefore run downwards and stack from right to
    // left.
    QTransform frame = QTransform::fromTranslate(layout.X, layout.Y);
    if (vertical)
        frame = QTransform().rotate(90) * QTransform::fromTranslate(layout.X + layout.Width, layout.Y);
    const double pad = fmt.Typographic() ? 0.0 : em / 6.0;
    const bool wrap = boxW > 0 && !(flags & StringFormatFlagsNoWrap);
    // A width of 100 and an em of 12 leave 96 for the text. With a zero width the value is
    // meaningless, and both wrapping and trimming test boxW first so that it is not used.
    const double maxW = boxW - 2 * pad;

    QString text = ApplyHotkeys(textIn, fmt.GetHotkeyPrefix());
    // Dropping carriage returns first makes a CR LF pair count as one line break.
    text.remove(QLatin1Char('\r'));
    QStringList lines;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        if (!wrap || advance(para) <= maxW) {
            lines << para;
            continue;
        }
        QString cur;
        for (const QString& word : para.split(QLatin1Char(' '))) {
            // Words are added while the line still fits. With 10 units per character and 50
            // available, "aa bb cc" gives "aa bb" and then "cc", and the space at the break
            // disappears.
            const QString cand = cur.isEmpty() ? word : cur + QLatin1Char(' ') + word;
            if (advance(cand) <= maxW || cur.isEmpty()) {
                cur = cand;
                // A word wider than the line breaks between characters.
                while (advance(cur) > maxW && cur.size() > 1) {
                    int cut = int(cur.size()) - 1;
                    // At least one character is taken per pass, so the outer loop ends even when a
                    // single character is wider than the line.
                    while (cut > 1 && advance(cur.left(cut)) > maxW)
                        --cut;
                    lines << cur.left(cut);
                    cur = cur.mid(cut);
                }
            } else {
                lines << cur;
                cur = word;
            }
        }
        lines << cur;
    }
    if ((flags & StringFormatFlagsLineLimit) && boxH > 0) {
        // Only whole lines count: a height of 50 with lines of 20 keeps two. The small addend
        // stops rounding from losing a line when the height is an exact multiple.
        const int fit = int(std::floor(boxH / lineH + 1e-6));
        while (lines.size() > fit)
            lines.removeLast();
    }
    const StringTrimming trim = fmt.GetTrimming();
    // elidedText measures in the pixels of qf, unlike advance, so the limit is divided by k: 84
    // units at scale 0.105 become 800.
    if (boxW > 0 && (trim == StringTrimmingEllipsisCharacter || trim == StringTrimmingEllipsisWord ||
                     trim == StringTrimmingEllipsisPath))
        for (QString& l : lines)
            if (advance(l) > maxW)
                l = measured.Metrics().elidedText(l, trim == StringTrimmingEllipsisPath ? Qt::ElideMiddle : Qt::ElideRight, maxW / k);
    if (linesOut)
        *linesOut = INT(lines.size());

    // Near means the side where reading starts, so right-to-left text swaps Near and Far while
    // Center stays.
    StringAlignment align = fmt.GetAlignment();
    if (rtl && align != StringAlignmentCenter)
        align = align == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear;
    const double total = lineH * lines.size();
    double y0 = 0;
    // The same formulas serve a box and a bare origin. With boxH 0 and two lines of 20, Center
    // gives -20 and Far gives -40.
    if (fmt.GetLineAlignment() == StringAlignmentCenter)
        y0 = (boxH - total) / 2;
    else if (fmt.GetLineAlignment() == StringAlignmentFar)
        y0 = boxH - total;

    QRectF box;
    std::vector<std::pair<QPointF, QString>> placed;
    for (int i = 0; i < lines.size(); ++i) {
        const double w = advance(lines[i]);
        double x = pad;
        if (align == StringAlignmentCenter)
            x = (boxW - w) / 2;
        else if (align == StringAlignmentFar)
            x = boxW - w - pad;
        const double y = y0 + i * lineH;
        // The side padding belongs to the reported box, so a Near line starts at 0 here although
        // its text starts at pad.
        box = box.united(QRectF(x - pad, y, w + 2 * pad, lineH));
        // Qt places text by its baseline, hence the ascent added to the top of the line.
        placed.emplace_back(QPointF(x, y + asc), lines[i]);
    }
    if (bounding) {
        const QRectF b = frame.mapRect(box);
        *bounding = RectF(REAL(b.x()), REAL(b.y()), REAL(b.width()), REAL(b.height()));
    }
    if (!draw)
        return Ok;

    // The const_cast serves drawing only: the const MeasureString overloads pass draw as false and
    // have already returned.
    auto* self = const_cast<Graphics*>(this);
    if (!self->Begin())
        return WrongState;
    const QTransform device = DeviceTransform();
    const bool clip = !(flags & StringFormatFlagsNoClip) && boxW > 0 && boxH > 0;
    for (const auto& [origin, line] : placed) {
        // Qt applies the leftmost factor first: scale the font, move to the line's baseline, then
        // go through the frame into world space.
        const QTransform local = QTransform::fromScale(k, k) * QTransform::fromTranslate(origin.x(), origin.y()) * frame;
        m_painter->setTransform(local * device);
        if (clip) {
            // The clip rectangle is in box coordinates, so the line's own scale and offset must be
            // out of the transform while it is set. Intersecting again for each line leaves the
            // same region.
            m_painter->setTransform(frame * device);
            m_painter->setClipRect(QRectF(0, 0, boxW, boxH), Qt::IntersectClip);
            m_painter->setTransform(local * device);
        }
        QBrush qb = brush->ToQBrush(device);
        qb.setTransform(qb.transform() * local.inverted());  // the brush stays where world space has it
        // Qt paints text with the pen, so the brush has to travel inside one.
        m_painter->setPen(QPen(qb, 0));
        m_painter->setFont(qf);
        // Prepared glyph runs are used only when the painter at most translates. Any scaling,
        // including k other than 1, or rotation goes through drawText.
        const std::vector<QGlyphRun>* glyphs =
            m_painter->transform().type() <= QTransform::TxTranslate ? measured.Glyphs(line) : nullptr;
        if (glyphs)
            for (const QGlyphRun& run : *glyphs)
                m_painter->drawGlyphRun(QPointF(0, 0), run);
        else
            m_painter->drawText(QPointF(0, 0), line);
    }
    return Ok;
}

Status Graphics::DrawString(const WCHAR* s, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                            const Brush* brush)
{
    return StringLayout(FromWide(s, length), font, layout, format, brush, true, nullptr, nullptr);
}

Status Graphics::DrawString(const WCHAR* s, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    return DrawString(s, length, font, origin, nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* s, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                            const Brush* brush)
{
    // A zero-sized rectangle stands for the origin point, which switches off wrapping, the line
    // limit, trimming and clipping in StringLayout.
    return StringLayout(FromWide(s, length), font, RectF(origin.X, origin.Y, 0, 0), format, brush, true, nullptr, nullptr);
}

Status Graphics::MeasureString(const WCHAR* s, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                               RectF* bounding, INT* codepointsFitted, INT* linesFilled) const
{
    const QString text = FromWide(s, length);
    if (codepointsFitted)
        *codepointsFitted = INT(text.size());
    // The brush may be null because draw is false.
    return StringLayout(text, font, layout, format, nullptr, false, bounding, linesFilled);
}

Status Graphics::MeasureString(const WCHAR* s, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                               RectF* bounding) const
{
    return StringLayout(FromWide(s, length), font, RectF(origin.X, origin.Y, 0, 0), format, nullptr, false, bounding, nullptr);
}

Status Graphics::MeasureString(const WCHAR* s, INT length, const Font* font, const RectF& layout, RectF* bounding) const
{
    return StringLayout(FromWide(s, length), font, layout, nullptr, nullptr, false, bounding, nullptr);
}

}  // namespace Gdiplus
