#include "platform/gdiplus/FontMap.h"

#include "platform/codepage/CodePage.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <cmath>
#include <cstdint>
#include <cstring>

QString MapFaceName(const QString& windowsFace)
{
    const QString face = windowsFace.trimmed();
    if (face.isEmpty() || face.compare("Arial", Qt::CaseInsensitive) == 0 ||
        face.compare("MS Sans Serif", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (face.compare("Courier New", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    // Names of the installed faces themselves stay as they are.
    for (const char* own : {"Liberation Sans", "Liberation Mono", "Liberation Serif", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"})
        if (face.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return QLatin1String(own);
    return QStringLiteral("DejaVu Sans");
}

QString MapFaceName(const char* windowsFace)
{
    return MapFaceName(AnsiToQString(windowsFace ? windowsFace : ""));
}

double EmPixelsForHeight(const QString& family, double lfHeight)
{
    if (lfHeight < 0)
        return -lfHeight;
    if (lfHeight == 0)
        return 11.0;  // 8 points at 96 dpi
    // A cell height includes the internal leading: scale by em / (ascent + descent) of the face.
    static QHash<QString, double> ratio;
    auto it = ratio.find(family);
    if (it == ratio.end()) {
        QFont f(family);
        f.setPixelSize(100);
        const double h = QFontMetricsF(f).ascent() + QFontMetricsF(f).descent();
        it = ratio.insert(family, h > 0 ? 100.0 / h : 1.0);
    }
    return lfHeight * it.value();
}

namespace {
// Qt renders glyphs up to 64 pixels high into its glyph cache whatever their stretch, and FreeType
// fails on glyphs much wider than about 1,500 pixels, after which Qt copies from a null bitmap. No
// screen asks for characters that wide, so a stretched em stays within this many pixels.
constexpr double kWidestStretchedEm = 1024.0;
} // namespace

QFont FontFromLogFont(const LOGFONT& lf, double scale)
{
    char face[LF_FACESIZE + 1] = {0};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    QFont f(MapFaceName(face));
    const double em = EmPixelsForHeight(f.family(), lf.lfHeight) * std::fabs(scale);
    const double rounded = std::round(em);
    if (std::fabs(em - rounded) < 1e-6 && rounded >= 1)
        f.setPixelSize(int(rounded));
    else
        f.setPointSizeF(std::max(em, 0.5) * 72.0 / kScreenDpi);
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
    if (lf.lfWidth > 0) {
        // lfWidth asks for an average character width: stretch the face to reach it.
        QFont probe(f);
        const double avg = QFontMetricsF(probe).averageCharWidth();
        const double emWidth = std::max(em, 1.0);
        const int widest = std::max(1, int(100.0 * kWidestStretchedEm / emWidth));
        if (avg > 0)
            f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth * std::fabs(scale) / avg)), 1, std::min(4000, widest)));
    }
    return f;
}

bool DrawsAsPlainGlyphs(const QString& text, const QFont& font)
{
    if (font.underline() || font.strikeOut() || font.overline())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() > 0xFF)
            return false;
    return true;
}

std::vector<QGlyphRun> PlainTextGlyphs(const QString& text, const QFont& font)
{
    std::vector<QGlyphRun> runs;
    if (!DrawsAsPlainGlyphs(text, font))
        return runs;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return runs;
    for (QGlyphRun& run : line.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= line.ascent();
        run.setPositions(positions);
        runs.push_back(run);
    }
    return runs;
}

MeasuredFont& MeasuredFont::For(const QFont& font)
{
    // A page draws with a few dozen fonts at most, many of them in turn on every shape (a
    // scale's numbers, then its value, then the next shape's): a font made again costs far more
    // than the text drawn in it, so the one unused longest makes room for a new one.
    constexpr size_t kFonts = 32;
    struct Slot {
        MeasuredFont font;
        size_t hash = 0;
        std::uint64_t used = 0;
    };
    static thread_local Slot kept[kFonts];
    static thread_local std::uint64_t clock = 0;
    const size_t hash = qHash(font);
    Slot* oldest = &kept[0];
    for (Slot& s : kept) {
        if (s.font.m_metrics && s.hash == hash && s.font.m_font == font) {
            s.used = ++clock;
            return s.font;
        }
        if (s.used < oldest->used)
            oldest = &s;
    }
    oldest->font.Reset(font);
    oldest->hash = hash;
    oldest->used = ++clock;
    return oldest->font;
}

void MeasuredFont::Reset(const QFont& font)
{
    m_font = font;
    m_metrics.emplace(font);
    m_intMetrics.emplace(font);
    m_lineSpacing = m_metrics->lineSpacing();
    m_ascent = m_metrics->ascent();
    m_widths.clear();
    m_intWidths.clear();
    m_glyphs.clear();
}

namespace {
constexpr qsizetype kScreenful = 2048;
}

double MeasuredFont::Width(const QString& s)
{
    auto it = m_widths.constFind(s);
    if (it != m_widths.constEnd())
        return *it;
    if (m_widths.size() >= kScreenful)
        m_widths.clear();
    const double w = m_metrics->horizontalAdvance(s);
    m_widths.insert(s, w);
    return w;
}

int MeasuredFont::IntWidth(const QString& s)
{
    auto it = m_intWidths.constFind(s);
    if (it != m_intWidths.constEnd())
        return *it;
    if (m_intWidths.size() >= kScreenful)
        m_intWidths.clear();
    const int w = m_intMetrics->horizontalAdvance(s);
    m_intWidths.insert(s, w);
    return w;
}

const std::vector<QGlyphRun>* MeasuredFont::Glyphs(const QString& s)
{
    if (!DrawsAsPlainGlyphs(s, m_font))
        return nullptr;
    auto it = m_glyphs.find(s);
    if (it == m_glyphs.end()) {
        if (m_glyphs.size() >= kScreenful)
            m_glyphs.clear();
        it = m_glyphs.insert(s, PlainTextGlyphs(s, m_font));
    }
    return &*it;
}

QString AnsiToQString(const char* s, int len)
{
    if (!s)
        return QString();
    // A counted text still ends at a zero byte.
    const size_t n = len < 0 ? std::strlen(s) : strnlen(s, size_t(len));
    return ToQString(s, int(n));
}
