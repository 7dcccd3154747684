#include "platform/gdiplus/FontMap.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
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
        if (avg > 0)
            f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth * std::fabs(scale) / avg)), 1, 4000));
    }
    return f;
}

QString AnsiToQString(const char* s, int len)
{
    // windows-1252's row 0x80..0x9F; the rest of the page is Latin-1.
    static const char16_t k80[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                     0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    if (!s)
        return QString();
    const size_t n = len < 0 ? std::strlen(s) : size_t(len);
    QString out;
    out.reserve(int(n));
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (len >= 0 && c == 0)
            break;
        out.append(c >= 0x80 && c < 0xA0 ? QChar(k80[c - 0x80]) : QChar(c));
    }
    return out;
}
