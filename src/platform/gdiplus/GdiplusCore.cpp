// GDI+ values, images, brushes and pens.
#include "platform/gdiplus/Gdiplus.h"

#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/Patterns.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace Gdiplus {

namespace {

// Counts startups not yet matched by a shutdown. GdiplusStartup hands out the incremented value as
// its token, so the first token is 1 and 0 stays free to mean that no startup took place.
std::atomic<int> g_startups{0};

// Channels, alpha among them, are mixed on their stored values: f = 0 gives a, f = 1 gives b.
// Blend factors may lie outside 0 .. 1, and the clamp then holds the result in range: from 0 to
// 200 at f = 1.5 comes to 300 and is kept at 255.
QColor Mix(const Color& a, const Color& b, double f)
{
    auto ch = [f](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * f)), 0, 255); };
    return QColor(ch(a.GetR(), b.GetR()), ch(a.GetG(), b.GetG()), ch(a.GetB(), b.GetB()), ch(a.GetA(), b.GetA()));
}

// Mixing in linear light between neighbouring stops, as gamma-corrected gradients do.
QGradientStops GammaStops(const QGradientStops& in)
{
    // With fewer than two stops there is no interval to subdivide, and in.back() below needs at
    // least one stop.
    if (in.size() < 2)
        return in;
    QGradientStops out;
    auto lin = [](double v) { return std::pow(v / 255.0, 2.2); };
    auto enc = [](double v) { return std::clamp(int(std::lround(std::pow(v, 1 / 2.2) * 255.0)), 0, 255); };
    for (int i = 0; i + 1 < in.size(); ++i) {
        const QColor a = in[i].second, b = in[i + 1].second;
        // Each interval yields its own start (k = 0) and seven points inside it. Its end is left
        // out because it is the next interval's k = 0, and the last stop of all is added after the
        // loop. Two stops thus become 9, three become 17.
        for (int k = 0; k < 8; ++k) {
            const double f = k / 8.0;
            const double pos = in[i].first + (in[i + 1].first - in[i].first) * f;
            // Halfway from black to white, the linear value 0.5 encodes to 186, where plain mixing
            // would give 128. Alpha is coverage and not light, so it is mixed without the power
            // curve.
            out << QGradientStop(pos, QColor(enc(lin(a.red()) + (lin(b.red()) - lin(a.red())) * f),
                                             enc(lin(a.green()) + (lin(b.green()) - lin(a.green())) * f),
                                             enc(lin(a.blue()) + (lin(b.blue()) - lin(a.blue())) * f),
                                             std::clamp(int(std::lround(a.alpha() + (b.alpha() - a.alpha()) * f)), 0, 255)));
        }
    }
    out << in.back();
    return out;
}

// A smooth rise from 0 at the ends to the scale at the focus.
std::vector<std::pair<REAL, REAL>> BellBlend(REAL focus, REAL scale)
{
    std::vector<std::pair<REAL, REAL>> b;
    const int n = 32;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        double u;
        if (t <= focus)
            u = focus > 0 ? t / focus : 1.0;
        else
            u = focus < 1 ? (1.0 - t) / (1.0 - focus) : 1.0;
        b.emplace_back(REAL(t), REAL(scale * (1.0 - std::cos(M_PI * u)) / 2.0));
    }
    return b;
}

std::vector<std::pair<REAL, REAL>> TriangleBlend(REAL focus, REAL scale)
{
    if (focus <= 0)
        return {{0.0f, scale}, {1.0f, 0.0f}};
    if (focus >= 1)
        return {{0.0f, 0.0f}, {1.0f, scale}};
    return {{0.0f, 0.0f}, {focus, scale}, {1.0f, 0.0f}};
}

// Blend positions must start at exactly 0, end at exactly 1 and never descend. Equal neighbours
// pass, which allows a hard step between two colours. The setters call this before they touch any
// state.
bool ValidPositions(const REAL* positions, INT count)
{
    if (!positions || count < 2 || positions[0] != 0.0f || positions[count - 1] != 1.0f)
        return false;
    for (INT i = 1; i < count; ++i)
        if (positions[i] < positions[i - 1])
            return false;
    return true;
}

// The name is tried unchanged first, since a backslash is an ordinary file name character outside
// Windows. The converted path is not checked here; Load does that.
QString PathFromWide(const QString& raw)
{
    if (QFileInfo::exists(raw))
        return raw;
    QString p = raw;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));  // paths stored on Windows
    return p;
}

// A texture brush in Qt can only repeat its image, so the flip modes are made by building a larger
// tile that already holds the mirrored copies. A 10 x 6 tile becomes 20 x 6 for X, 10 x 12 for Y
// and 20 x 12 for XY; for other modes the tile is returned as it is.
QImage WrapTile(const QImage& tile, WrapMode wrap)
{
    if (wrap == WrapModeTileFlipX || wrap == WrapModeTileFlipY || wrap == WrapModeTileFlipXY) {
        const bool fx = wrap != WrapModeTileFlipY, fy = wrap != WrapModeTileFlipX;
        QImage out(tile.width() * (fx ? 2 : 1), tile.height() * (fy ? 2 : 1), QImage::Format_ARGB32);
        QPainter p(&out);
        // The new image's memory is uninitialised, so pixels must replace what is there.
        // Source-over would blend translucent tile pixels with leftover data.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, tile);
        if (fx) p.drawImage(tile.width(), 0, tile.mirrored(true, false));
        if (fy) p.drawImage(0, tile.height(), tile.mirrored(false, true));
        if (fx && fy) p.drawImage(tile.width(), tile.height(), tile.mirrored(true, true));
        return out;
    }
    return tile;
}

}  // namespace

// A null input is accepted and skips the version check. Both refusals come before the increment,
// so a failed call needs no shutdown, and the output structure is left untouched.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*)
{
    if (!token)
        return InvalidParameter;
    if (input && input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    *token = ULONG_PTR(++g_startups);
    return Ok;
}

// Tokens are not matched to a particular startup: a nonzero one releases one count. Token 0, as
// left by a caller whose startup failed, changes nothing.
void GdiplusShutdown(ULONG_PTR token)
{
    if (token != 0 && g_startups > 0)
        --g_startups;
}

int GdiplusActiveStartups()
{
    return g_startups;
}

// The length is passed explicitly, so characters after an embedded null are kept. The result owns
// its characters and may outlive s.
std::u16string ToWide(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

// ---------------------------------------------------------------------------------------------
// Matrix

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order) { Apply(QTransform::fromTranslate(dx, dy), order); return Ok; }
Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order) { Apply(QTransform::fromScale(sx, sy), order); return Ok; }
// Qt's rotate takes degrees and, with y pointing down, turns clockwise for positive angles.
Status Matrix::Rotate(REAL angle, MatrixOrder order) { Apply(QTransform().rotate(angle), order); return Ok; }
Status Matrix::RotateAt(REAL angle, const PointF& c, MatrixOrder order)
{
    // QTransform products apply the left factor first: c goes to the origin, the turn happens
    // there, and c goes back. For 90 degrees about (10, 10), the point (12, 10) becomes (2, 0),
    // then (0, 2), then (10, 12). The three are joined into one operation so that the order
    // argument applies to the whole turn.
    const QTransform op = QTransform::fromTranslate(-c.X, -c.Y) * QTransform().rotate(angle) * QTransform::fromTranslate(c.X, c.Y);
    Apply(op, order);
    return Ok;
}

// Points are overwritten in place, and a count of zero or less leaves them alone. The pointer is
// not checked, so pts must hold count points.
Status Matrix::TransformPoints(PointF* pts, INT count) const
{
    for (INT i = 0; i < count; ++i) {
        const QPointF p = m_t.map(QPointF(pts[i].X, pts[i].Y));
        pts[i] = PointF(REAL(p.x()), REAL(p.y()));
    }
    return Ok;
}

Status Matrix::TransformPoints(Point* pts, INT count) const
{
    for (INT i = 0; i < count; ++i) {
        const QPointF p = m_t.map(QPointF(pts[i].X, pts[i].Y));
        // Rounding goes to the nearest integer with halves away from zero (2.5 to 3, -2.5 to -3);
        // a plain cast would pull every coordinate towards zero.
        pts[i] = Point(INT(std::lround(p.x())), INT(std::lround(p.y())));
    }
    return Ok;
}

// ---------------------------------------------------------------------------------------------
// Images

Image::Image(const WCHAR* filename, BOOL)
{
    // A null name becomes an empty string, which Load reports as FileNotFound.
    Load(filename ? QString::fromUtf16(filename) : QString());
}

// wchar_t is 16 or 32 bits wide depending on the platform. fromWCharArray reads either, while the
// other constructor's fromUtf16 needs 16-bit units.
Image::Image(const wchar_t* filename, BOOL)
{
    Load(filename ? QString::fromWCharArray(filename) : QString());
}

// The caller owns the copy. QImage shares its pixels until one side writes, so cloning is cheap
// and later drawing on either image leaves the other unchanged. The status goes along too, so the
// clone of a failed image also reports the failure.
Image* Image::Clone() const
{
    auto* copy = new Image();
    copy->m_image = m_image;
    copy->m_dpiX = m_dpiX;
    copy->m_dpiY = m_dpiY;
    copy->m_status = m_status;
    return copy;
}

void Image::Load(const QString& raw)
{
    const QString path = PathFromWide(raw);
    // isFile also turns away directories, which the existence test in PathFromWide lets through.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_status = FileNotFound;
        return;
    }
    QImage img(path);
    if (img.isNull()) {
        m_status = UnknownImageFormat;
        return;
    }
    // Whatever the file held, the pixels are kept in one 32-bit straight-alpha format, so code
    // that reads them need not deal with palettes or other depths.
    m_image = img.convertToFormat(QImage::Format_ARGB32);
    // The file stores dots per metre and an inch is 0.0254 m: 3780 dots per metre give about 96
    // dpi. A file without a resolution leaves the member's initial value in place.
    if (img.dotsPerMeterX() > 0)
        m_dpiX = REAL(img.dotsPerMeterX() * 0.0254);
    if (img.dotsPerMeterY() > 0)
        m_dpiY = REAL(img.dotsPerMeterY() * 0.0254);
    m_status = Ok;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    // The limits hold for each side on its own. A size that passes can still be too large to
    // allocate (32767 x 32767 at 4 bytes a pixel is about 4 GB), which the null test on the image
    // reports as OutOfMemory.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        m_status = InvalidParameter;
        return;
    }
    m_image = QImage(width, height, QImage::Format_ARGB32);
    if (m_image.isNull()) {
        m_status = OutOfMemory;
        return;
    }
    // A new 32-bit ARGB bitmap is transparent black; one without alpha is opaque black.
    m_image.fill(format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB ? 0x00000000 : 0xFF000000);
}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE)
{
    if (!hbm || !hbm->Image()) {
        m_status = InvalidParameter;
        return;
    }
    m_image = hbm->Image()->convertToFormat(QImage::Format_ARGB32);
    // A GDI bitmap carries no alpha of its own.
    for (int y = 0; y < m_image.height(); ++y) {
        // scanLine detaches m_image from pixels it may still share with the GDI bitmap, so setting
        // the alpha here does not write into the source.
        auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x)
            row[x] |= 0xFF000000;
    }
}

// Decoding is left to a temporary CBitmap. If it refuses the header or the bits, no image is taken
// over and the status says InvalidParameter.
Bitmap::Bitmap(const BITMAPINFO* info, void* bits)
{
    CBitmap tmp;
    if (!tmp.CreateFromDIB(info, bits)) {
        m_status = InvalidParameter;
        return;
    }
    m_image = *tmp.Image();
}

Bitmap::Bitmap(const QImage& image)
{
    // Converting a null image gives a null image, so the test below covers bad input and a failed
    // conversion alike.
    m_image = image.convertToFormat(QImage::Format_ARGB32);
    if (m_image.isNull())
        m_status = InvalidParameter;
}

// An image that failed to load has width and height 0, so the bounds test refuses any coordinate
// on it. The colour comes back with straight alpha.
Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!color || x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return InvalidParameter;
    *color = Color(ARGB(m_image.pixel(x, y)));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return InvalidParameter;
    // Both types pack a colour as 0xAARRGGBB, so the value passes through without conversion:
    // 0x80FF0000 is half-transparent red in either.
    m_image.setPixel(x, y, QRgb(color.GetValue()));
    return Ok;
}

// Replaces any earlier key. The two colours bound an inclusive range for red, green and blue that
// Apply tests; the adjust type is not looked at.
Status ImageAttributes::SetColorKey(const Color& low, const Color& high, ColorAdjustType)
{
    m_key = std::make_pair(low, high);
    return Ok;
}

Status ImageAttributes::ClearColorKey(ColorAdjustType)
{
    m_key.reset();
    return Ok;
}

// The matrix is copied, so the caller's may change or go away afterwards. A null pointer is
// refused and leaves the current matrix in force; ClearColorKey and Reset are the counterparts
// that remove settings.
Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags, ColorAdjustType)
{
    if (!matrix)
        return InvalidParameter;
    m_matrix = *matrix;
    return Ok;
}

Status ImageAttributes::Reset(ColorAdjustType)
{
    m_key.reset();
    m_matrix.reset();
    return Ok;
}

// Works on a converted copy and leaves the input as it was. Even with nothing set the result is
// ARGB32, so callers can count on the format.
QImage ImageAttributes::Apply(const QImage& in) const
{
    QImage out = in.convertToFormat(QImage::Format_ARGB32);
    if (!m_key && !m_matrix)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QRgb c = row[x];
            if (m_key) {
                const Color& lo = m_key->first;
                const Color& hi = m_key->second;
                // Both bounds are inclusive and alpha plays no part: a pixel matches when its red,
                // green and blue each lie within their own range.
                if (qRed(c) >= lo.GetR() && qRed(c) <= hi.GetR() && qGreen(c) >= lo.GetG() && qGreen(c) <= hi.GetG() &&
                    qBlue(c) >= lo.GetB() && qBlue(c) <= hi.GetB()) {
                    // A keyed pixel becomes transparent black and skips the matrix, whose constant
                    // row could otherwise make it visible again.
                    row[x] = 0;
                    continue;
                }
            }
            if (m_matrix) {
                // The pixel is a row vector with a fixed fifth component of 1, so matrix row 4
                // acts as an offset: m[4][0] = 0.2 adds 51 to red. Only the first four columns are
                // worked out.
                const double v[5] = {qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0, qAlpha(c) / 255.0, 1.0};
                int o[4];
                for (int j = 0; j < 4; ++j) {
                    double s = 0;
                    for (int i = 0; i < 5; ++i)
                        s += v[i] * m_matrix->m[i][j];
                    // Clamping comes after the whole sum, so a large term may still be offset by a
                    // negative one before the channel is limited.
                    o[j] = std::clamp(int(std::lround(s * 255.0)), 0, 255);
                }
                c = qRgba(o[0], o[1], o[2], o[3]);
            }
            row[x] = c;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Brushes

HatchBrush::HatchBrush(HatchStyle style, const Color& fore, const Color& back)
    : Brush(BrushTypeHatchFill), m_style(style), m_fore(fore), m_back(back)
{
    if (style < HatchStyleMin || style > HatchStyleMax)
        m_status = InvalidParameter;
}

// The painter's transform is applied on top of the brush's own, so the inverse cancels it. Under a
// world scale of 2 the brush is scaled by one half, and a tile pixel still covers one device
// pixel.
QBrush HatchBrush::ToQBrush(const QTransform& deviceT) const
{
    QBrush b(PatternTile(HatchPattern(int(m_style)), QRgb(m_fore.GetValue()), QRgb(m_back.GetValue())));
    b.setTransform(deviceT.inverted());  // the pattern stays put on the device grid
    return b;
}

// The offset only gathers in m_xform. It takes effect when the brush is next converted for
// drawing, after the brush's own placement.
Status TransformableBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Compose(m_xform, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}

Status TransformableBrush::RotateTransform(REAL angle, MatrixOrder order)
{
    Compose(m_xform, QTransform().rotate(angle), order);
    return Ok;
}

TextureBrush::TextureBrush(Image* image, WrapMode wrap) : TransformableBrush(BrushTypeTextureFill)
{
    m_wrap = wrap;
    if (!image || image->Q().isNull())
        m_status = InvalidParameter;
    else
        m_tile = image->Q();
}

// The source rectangle is widened to whole pixels: x = 1.5 with width 2 spans 1.5 .. 3.5 and so
// takes columns 1 to 3. Any part of it outside the image comes out transparent.
TextureBrush::TextureBrush(Image* image, WrapMode wrap, const RectF& src) : TransformableBrush(BrushTypeTextureFill)
{
    m_wrap = wrap;
    if (!image || image->Q().isNull())
        m_status = InvalidParameter;
    else
        m_tile = image->Q().copy(src.ToQRectF().toAlignedRect());
}

TextureBrush::TextureBrush(Image* image, WrapMode wrap, const Rect& src) : TextureBrush(image, wrap, RectF(src)) {}

TextureBrush::TextureBrush(Image* image, const Rect& src, const ImageAttributes* attrs) : TransformableBrush(BrushTypeTextureFill)
{
    if (!image || image->Q().isNull()) {
        m_status = InvalidParameter;
        return;
    }
    m_tile = image->Q().copy(QRect(src.X, src.Y, src.Width, src.Height));
    // The attributes are worked into the tile once, here. Later changes to attrs do not reach the
    // brush, and attrs need not outlive this call.
    if (attrs)
        m_tile = attrs->Apply(m_tile);
}

Brush* TextureBrush::Clone() const
{
    return new TextureBrush(*this);
}

// Unlike a hatch, a texture moves and scales with the world, so the device transform is ignored
// and the painter's own does the work. A brush whose constructor failed has no tile and yields an
// empty QBrush, which paints nothing.
QBrush TextureBrush::ToQBrush(const QTransform&) const
{
    if (m_tile.isNull())
        return QBrush();
    QBrush b(WrapTile(m_tile, m_wrap));
    b.setTransform(m_xform);
    return b;
}

// Shared end of the rectangle constructors. The end points from and to are read in the unit square
// that m_shape stretches over the rectangle, unless the caller replaces m_shape afterwards, as the
// unscaled angle case does.
void LinearGradientBrush::InitRect(const RectF& rect, const Color& c1, const Color& c2, QPointF from, QPointF to)
{
    m_rect = rect;
    m_c1 = c1;
    m_c2 = c2;
    m_from = from;
    m_to = to;
    // For a rectangle at (10, 20) of 100 x 50, (0, 0) maps to (10, 20) and (1, 1) to (110, 70). A
    // zero side is taken as 1 so that the matrix stays invertible, although the status still
    // reports the rectangle as invalid.
    m_shape = QTransform(rect.Width != 0 ? rect.Width : 1, 0, 0, rect.Height != 0 ? rect.Height : 1, rect.X, rect.Y);
    if (rect.Width == 0 || rect.Height == 0)
        m_status = InvalidParameter;
}

// Validation comes before clearing, so a refused call keeps the previous blend. Interpolation
// colours are dropped because BlendStops would prefer them over the factors. Pairs are stored
// position first, the reverse of the parameter order.
Status GradientBrush::SetBlend(const REAL* factors, const REAL* positions, INT count)
{
    if (!factors || !ValidPositions(positions, count))
        return InvalidParameter;
    m_blend.clear();
    m_interp.clear();
    for (INT i = 0; i < count; ++i)
        m_blend.emplace_back(positions[i], factors[i]);
    return Ok;
}

Status GradientBrush::SetBlendBellShape(REAL focus, REAL scale)
{
    // Written as negated ranges so that NaN, which fails every comparison, is refused as well.
    if (!(focus >= 0 && focus <= 1) || !(scale >= 0 && scale <= 1))
        return InvalidParameter;
    // Sixteen steps up to the focus and sixteen down from it, as GDI+ lays the curve out
    constexpr int kSteps = 16;
    // The slope is the error function between -range and +range, shifted by low and scaled by norm
    // so that it climbs from 0 to scale. Halfway (i = 8) erf is 0, which gives exactly half the
    // scale.
    const double range = 2.0 / std::sqrt(2.0), low = std::erf(-range), norm = scale / (-2.0 * low);
    std::vector<REAL> factors, positions;
    // With the focus at 0 there is no rising side and the curve starts at its peak; with the focus
    // at 1 the falling side is left out likewise. A focus inside the range gives 33 points, one at
    // either end 17.
    if (focus != 0) {
        factors.push_back(0);
        positions.push_back(0);
        for (int i = 1; i < kSteps; ++i) {
            positions.push_back(REAL(focus * i / kSteps));
            factors.push_back(REAL(norm * (std::erf(2 * range * i / kSteps - range) - low)));
        }
    }
    // The peak is pushed once, between the two loops, with its exact value and not a computed one.
    positions.push_back(focus);
    factors.push_back(scale);
    if (focus != 1) {
        for (int i = 1; i < kSteps; ++i) {
            positions.push_back(REAL(focus + (1.0 - focus) * i / kSteps));
            factors.push_back(REAL(norm * (std::erf(range - 2 * range * i / kSteps) - low)));
        }
        positions.push_back(1);
        factors.push_back(0);
    }
    return SetBlend(factors.data(), positions.data(), INT(factors.size()));
}

// Counterpart of SetBlend: storing colours drops the factors, so at most one of the two lists is
// filled. These colours replace the brush's own end colours altogether.
Status GradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count)
{
    if (!colors || !ValidPositions(positions, count))
        return InvalidParameter;  // the brush keeps its two-colour gradient
    m_blend.clear();
    m_interp.clear();
    for (INT i = 0; i < count; ++i)
        m_interp.emplace_back(positions[i], colors[i]);
    return Ok;
}

// Turns whichever description is set into Qt stops: interpolation colours first, then blend
// factors mixed between first and second, else just the two colours. The two colours passed in are
// ignored when interpolation colours exist.
QGradientStops GradientBrush::BlendStops(const Color& first, const Color& second, bool reversed) const
{
    QGradientStops st;
    if (!m_interp.empty())
        for (const auto& [pos, c] : m_interp)
            st << QGradientStop(pos, c.ToQColor());
    else if (!m_blend.empty())
        for (const auto& [pos, f] : m_blend)
            st << QGradientStop(pos, Mix(first, second, f));
    else
        st << QGradientStop(0, first.ToQColor()) << QGradientStop(1, second.ToQColor());
    // Qt wants stops in ascending order, so the list is walked backwards while each position p
    // becomes 1 - p: 0, 0.25, 1 turns into 0, 0.75, 1.
    if (reversed) {
        QGradientStops back;
        for (auto it = st.crbegin(); it != st.crend(); ++it)
            back << QGradientStop(1.0 - it->first, it->second);
        st = back;
    }
    return m_gamma ? GammaStops(st) : st;
}

// The points are already in brush coordinates, so m_shape is not set as InitRect would do.
// Coinciding points give no direction and are marked invalid; a horizontal or vertical line is
// fine, though one side of m_rect is then 0.
LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : GradientBrush(BrushTypeLinearGradient)
{
    m_c1 = c1;
    m_c2 = c2;
    m_from = QPointF(p1.X, p1.Y);
    m_to = QPointF(p2.X, p2.Y);
    m_rect = RectF(std::min(p1.X, p2.X), std::min(p1.Y, p2.Y), std::fabs(p2.X - p1.X), std::fabs(p2.Y - p1.Y));
    if (p1.Equals(p2))
        m_status = InvalidParameter;
}

LinearGradientBrush::LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2)
    : LinearGradientBrush(PointF(p1), PointF(p2), c1, c2)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : GradientBrush(BrushTypeLinearGradient)
{
    // In the unit square of the rectangle, so that a diagonal gradient runs corner to corner
    // with its bands parallel to the other diagonal.
    switch (mode) {
    case LinearGradientModeVertical: InitRect(r, c1, c2, {0, 0}, {0, 1}); break;
    case LinearGradientModeForwardDiagonal: InitRect(r, c1, c2, {0, 0}, {1, 1}); break;
    case LinearGradientModeBackwardDiagonal: InitRect(r, c1, c2, {1, 0}, {0, 1}); break;
    // Any value other than the three above, not just the horizontal mode, gives a left-to-right
    // gradient.
    default: InitRect(r, c1, c2, {0, 0}, {1, 0}); break;
    }
}

LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : LinearGradientBrush(RectF(r), c1, c2, mode)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, REAL angle, BOOL scalable)
    : GradientBrush(BrushTypeLinearGradient)
{
    // The gradient runs along the angle (clockwise from the x axis) across the whole
    // rectangle: its ends are the corners that lie furthest back and forward on that line.
    const double a = double(angle) * M_PI / 180.0;
    const QPointF d(std::cos(a), std::sin(a));
    const QRectF box = scalable ? QRectF(0, 0, 1, 1) : r.ToQRectF();
    const QPointF c = box.center();
    // The corners lie symmetrically about the centre, so lo ends up as -hi. For a 100 x 50
    // rectangle at the origin, unscaled, angle 0 gives 50 and a line from (0, 25) to (100, 25); 90
    // degrees gives 25 and a line from (50, 0) to (50, 50).
    double lo = 0, hi = 0;
    for (const QPointF& k : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const double t = QPointF::dotProduct(k - c, d);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    InitRect(r, c1, c2, c + d * lo, c + d * hi);
    // Without scaling the ends were computed in the rectangle's real coordinates, so the stretch
    // InitRect has just set must be undone. This has to follow that call.
    if (!scalable)
        m_shape = QTransform();
}

LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, REAL angle, BOOL scalable)
    : LinearGradientBrush(RectF(r), c1, c2, angle, scalable)
{
}

QGradientStops LinearGradientBrush::Stops() const
{
    return BlendStops(m_c1, m_c2, false);
}

QBrush LinearGradientBrush::ToQBrush(const QTransform&) const
{
    QLinearGradient g(m_from, m_to);
    g.setStops(Stops());
    // A linear gradient varies along one axis only, so the three flip modes all come down to
    // reflecting it.
    g.setSpread(m_wrap == WrapModeClamp ? QGradient::PadSpread
                : m_wrap == WrapModeTile ? QGradient::RepeatSpread : QGradient::ReflectSpread);
    QBrush b(g);
    // The left factor applies first: the unit square is placed on the rectangle, then the user's
    // transform acts on the result.
    b.setTransform(m_shape * m_xform);
    return b;
}

PathGradientBrush::PathGradientBrush(const GraphicsPath* path) : GradientBrush(BrushTypePathGradient)
{
    m_wrap = WrapModeClamp;
    if (!path || path->GetPointCount() < 2) {
        m_status = InvalidParameter;
        return;
    }
    QPolygonF poly = path->ToQPainterPath().toFillPolygon();
    // The flattened outline repeats its first point at the end. Edges are closed by index
    // wrap-around, so the repeat would only add an edge of no length.
    if (poly.size() > 1 && poly.front() == poly.back())
        poly.pop_back();
    std::vector<PointF> pts;
    for (const QPointF& p : poly)
        pts.emplace_back(REAL(p.x()), REAL(p.y()));
    InitPoints(pts);
    // A path that is just an ellipse keeps its exact box, which lets ToQBrush use a radial
    // gradient. The centre is then taken from the box and not from the flattened outline's
    // centroid.
    if (path->EllipseOnly()) {
        m_ellipse = path->EllipseOnly();
        m_centerPoint = PointF(m_ellipse->X + m_ellipse->Width / 2, m_ellipse->Y + m_ellipse->Height / 2);
    }
}

PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrap) : GradientBrush(BrushTypePathGradient)
{
    m_wrap = wrap;
    if (!points || count < 2) {
        m_status = InvalidParameter;
        return;
    }
    InitPoints(std::vector<PointF>(points, points + count));
}

PathGradientBrush::PathGradientBrush(const Point* points, INT count, WrapMode wrap) : GradientBrush(BrushTypePathGradient)
{
    m_wrap = wrap;
    if (!points || count < 2) {
        m_status = InvalidParameter;
        return;
    }
    std::vector<PointF> pts;
    for (INT i = 0; i < count; ++i)
        pts.emplace_back(points[i]);
    InitPoints(pts);
}

// Uses the cross-product sums over the edges: a is twice the signed area, and the sums divided by
// 3a give the centroid. For the square (0, 0), (2, 0), (2, 2), (0, 2), a is 8 and cx is 24, so x =
// 1. The winding direction cancels out in the division.
void PathGradientBrush::InitPoints(const std::vector<PointF>& pts)
{
    m_boundary = pts;
    // The centre point starts at the boundary's centroid.
    double a = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const PointF& p = pts[i];
        const PointF& q = pts[(i + 1) % pts.size()];
        const double cr = double(p.X) * q.Y - double(q.X) * p.Y;
        a += cr;
        cx += (p.X + q.X) * cr;
        cy += (p.Y + q.Y) * cr;
    }
    // Points on one line enclose no area and would divide by zero, so their plain average serves
    // as the centre.
    if (std::fabs(a) > 1e-9) {
        m_centerPoint = PointF(REAL(cx / (3 * a)), REAL(cy / (3 * a)));
    } else {
        double sx = 0, sy = 0;
        for (const PointF& p : pts) { sx += p.X; sy += p.Y; }
        m_centerPoint = PointF(REAL(sx / pts.size()), REAL(sy / pts.size()));
    }
}

// There may be fewer colours than boundary points, in which case Render uses the last one for the
// remaining points. More colours than points, or none, are refused and the old ones stay.
Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count)
{
    if (!colors || !count || *count < 1 || *count > INT(m_boundary.size()))
        return InvalidParameter;
    m_surround.assign(colors, colors + *count);
    return Ok;
}

QPolygonF PathGradientBrush::Boundary() const
{
    QPolygonF poly;
    for (const PointF& p : m_boundary)
        poly << QPointF(p.X, p.Y);
    return poly;
}

QGradientStops PathGradientBrush::Stops(const Color& surround) const
{
    // Blend positions run from the boundary (0) to the centre (1); the stops the other way.
    return BlendStops(surround, m_center, true);
}

// A QBrush can express the gradient only for an ellipse. Other boundaries give one flat colour
// midway between centre and surround, as a pen built on such a brush would use; the fills in
// Graphics send these brushes to Render instead.
QBrush PathGradientBrush::ToQBrush(const QTransform&) const
{
    const Color surround = m_surround.empty() ? Color(0xFFFFFFFF) : m_surround.front();
    if (!m_ellipse)
        return QBrush(Mix(m_center, surround, 0.5));
    // On the unit circle the colour runs along each ray from the focal point to the rim, which
    // is what a path gradient does on an ellipse.
    const RectF& e = *m_ellipse;
    const double rx = e.Width / 2.0, ry = e.Height / 2.0;
    // Maps the unit circle onto the ellipse: for a box at (10, 20) of 100 x 50, (0, 0) goes to
    // (60, 45) and (1, 0) to (110, 45). A zero radius is taken as 1 to keep the inverse below
    // defined.
    const QTransform unit(rx != 0 ? rx : 1, 0, 0, ry != 0 ? ry : 1, e.X + rx, e.Y + ry);
    QPointF focal = unit.inverted().map(QPointF(m_centerPoint.X, m_centerPoint.Y));
    const double len = std::hypot(focal.x(), focal.y());
    // The focal point has to stay inside the circle for the rays to reach the rim in every
    // direction. One at distance 2 is pulled back along its own direction to 0.999.
    if (len > 0.999)
        focal *= 0.999 / len;
    QRadialGradient g(QPointF(0, 0), 1.0, focal);
    g.setStops(Stops(surround));
    g.setSpread(QGradient::PadSpread);
    QBrush b(g);
    b.setTransform(unit * m_xform);
    return b;
}

namespace {
// The colour of a stop list at t (0 .. 1), as Qt's gradients interpolate it.
QRgb StopAt(const QGradientStops& st, double t)
{
    if (st.isEmpty())
        return 0;
    if (t <= st.front().first)
        return st.front().second.rgba();
    // When the loop reaches stop i, t lies past all earlier ones, so the first stop at or beyond t
    // closes its interval. Where two stops share a position, that exact t takes the earlier colour
    // and anything just past it the later.
    for (qsizetype i = 1; i < st.size(); ++i) {
        if (t <= st[i].first) {
            const double span = st[i].first - st[i - 1].first;
            const double f = span > 0 ? (t - st[i - 1].first) / span : 1.0;
            const QColor& a = st[i - 1].second;
            const QColor& b = st[i].second;
            auto lerp = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
            return qRgba(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                         lerp(a.alpha(), b.alpha()));
        }
    }
    return st.back().second.rgba();
}
}  // namespace

// The result has the size of area, and its pixel (0, 0) stands for the area's top-left device
// pixel, so the caller must place it there. It stays fully transparent when the transform cannot
// be inverted or no usable edge is left.
QImage PathGradientBrush::Render(const QTransform& worldToDevice, const QRect& area) const
{
    // Each edge of the boundary makes the triangle from the centre to it; inside, the colour
    // runs from the centre colour to the edge's along the rays from the centre, so a point's
    // place t is its distance from the centre towards the edge's line over the line's own
    // distance. For a convex boundary around the centre the triangle a point lies in is the
    // edge with the largest t, which finds it without any test of angles; the pieces share
    // their edges exactly, so nothing shows between them.
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    const size_t n = m_boundary.size();
    bool invertible = false;
    // Brush space goes through m_xform and then the world transform to the device; the inverse
    // takes a device pixel back to where the boundary and centre are defined.
    const QTransform toBrush = (m_xform * worldToDevice).inverted(&invertible);
    if (n < 2 || !invertible || area.isEmpty())
        return out;
    constexpr int kSteps = 256;
    struct Edge {
        QPointF a, e, g;  // start, direction, normal scaled so that t = (p - c) . g
        bool blended;
        std::vector<QRgb> from, to;  // colour by t at the edge's two ends
    };
    // Without surround colours the boundary is white; a point beyond the end of the list takes the
    // last colour.
    auto colourAt = [&](size_t i) { return m_surround.empty() ? Color(0xFFFFFFFF) : m_surround[std::min(i, m_surround.size() - 1)]; };
    auto table = [&](const Color& surround) {
        const QGradientStops st = Stops(surround);
        std::vector<QRgb> lut(kSteps + 1);
        for (int i = 0; i <= kSteps; ++i)
            lut[size_t(i)] = StopAt(st, double(i) / kSteps);
        return lut;
    };
    const QPointF c(m_centerPoint.X, m_centerPoint.Y);
    std::vector<Edge> edges;
    // Tables are shared by colour, so a boundary of hundreds of points in one colour builds its
    // table once. References into a std::map stay valid when more entries are added, which the two
    // tableFor calls for one edge depend on.
    std::map<ARGB, std::vector<QRgb>> tables;
    auto tableFor = [&](const Color& col) -> const std::vector<QRgb>& {
        auto it = tables.find(col.GetValue());
        if (it == tables.end())
            it = tables.emplace(col.GetValue(), table(col)).first;
        return it->second;
    };
    for (size_t i = 0; i < n; ++i) {
        const QPointF a(m_boundary[i].X, m_boundary[i].Y), b(m_boundary[(i + 1) % n].X, m_boundary[(i + 1) % n].Y);
        const QPointF e = b - a;
        const double ee = QPointF::dotProduct(e, e);
        // Coinciding neighbours have no direction, and ee is a divisor just below.
        if (ee < 1e-12)
            continue;
        // foot is the point of the edge's line nearest the centre and d leads to it. Dividing d by
        // its squared length makes t exactly 1 on the line: with the centre at the origin and an
        // edge on x = 50, g is (0.02, 0), and the point (25, 7) has t = 0.5.
        const QPointF foot = a + e * (QPointF::dotProduct(c - a, e) / ee);
        const QPointF d = foot - c;
        const double dd = QPointF::dotProduct(d, d);
        if (dd < 1e-12)
            continue;  // an edge through the centre has no triangle
        const Color ca = colourAt(i), cb = colourAt((i + 1) % n);
        edges.push_back({a, e, d / dd, ca.GetValue() != cb.GetValue(), tableFor(ca), tableFor(cb)});
    }
    if (edges.empty())
        return out;
    // Pixels are sampled at their centres, hence the 0.5. For an affine transform one step right
    // or down is a constant offset in brush space, so three mapped points replace a matrix product
    // per pixel.
    const QPointF origin = toBrush.map(QPointF(area.x() + 0.5, area.y() + 0.5));
    const QPointF stepX = toBrush.map(QPointF(area.x() + 1.5, area.y() + 0.5)) - origin;
    const QPointF stepY = toBrush.map(QPointF(area.x() + 0.5, area.y() + 1.5)) - origin;
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Each row starts from a fresh product, so rounding error from the repeated additions
        // along x does not carry from row to row.
        QPointF p = origin + stepY * y;
        for (int x = 0; x < area.width(); ++x, p += stepX) {
            const QPointF r = p - c;
            size_t best = 0;
            double t = -1e300;
            for (size_t k = 0; k < edges.size(); ++k) {
                const double tk = r.x() * edges[k].g.x() + r.y() * edges[k].g.y();
                if (tk > t) {
                    t = tk;
                    best = k;
                }
            }
            const Edge& ed = edges[best];
            // Points beyond the edge are held at t = 1 and take the boundary's colour. The table
            // has 257 entries, so t = 0.5 reads entry 128 and t = 1 entry 256.
            const int step = int(std::lround(std::clamp(t, 0.0, 1.0) * kSteps));
            QRgb col = ed.from[size_t(step)];
            // Edges with one colour at both ends need no mixing. Next to the centre t approaches
            // 0, and r / t below could not be formed.
            if (ed.blended && t > 1e-9) {
                // Where the ray from the centre meets the edge, between its two colours.
                const QPointF q = c + r / t - ed.a;
                // Gives 0 at the edge's start and 1 at its end. With the centre at the origin and
                // an edge from (50, -50) to (50, 50), the point (25, 0) has t = 0.5, its ray meets
                // the edge at (50, 0), and s is 0.5.
                const double s = std::clamp(QPointF::dotProduct(q, ed.e) / QPointF::dotProduct(ed.e, ed.e), 0.0, 1.0);
                const QRgb other = ed.to[size_t(step)];
                auto lerp = [s](int u, int v) { return int(std::lround(u + (v - u) * s)); };
                col = qRgba(lerp(qRed(col), qRed(other)), lerp(qGreen(col), qGreen(other)), lerp(qBlue(col), qBlue(other)),
                            lerp(qAlpha(col), qAlpha(other)));
            }
            // Tables and mixing work on straight alpha, while the image's format is premultiplied,
            // so the conversion comes last.
            row[x] = qPremultiply(col);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pens

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {}

// The pen keeps its own clone, so the caller may delete the brush. For a solid brush the colour is
// copied too, which keeps m_color in step with what is drawn.
Pen::Pen(const Brush* brush, REAL width) : m_brush(brush ? brush->Clone() : nullptr), m_width(width)
{
    if (auto* s = dynamic_cast<const SolidBrush*>(brush))
        s->GetColor(&m_color);
}

// Spelled out because the brush must be cloned, giving each pen its own. A member added to Pen has
// to be added here as well, or copies will silently get its default.
Pen::Pen(const Pen& o)
    : m_color(o.m_color), m_brush(o.m_brush ? o.m_brush->Clone() : nullptr), m_width(o.m_width),
      m_dashStyle(o.m_dashStyle), m_dash(o.m_dash), m_dashOffset(o.m_dashOffset), m_dashCap(o.m_dashCap),
      m_join(o.m_join), m_startCap(o.m_startCap), m_endCap(o.m_endCap), m_miter(o.m_miter), m_align(o.m_align)
{
}

// Changes only the style; a stored pattern stays. DashStyleCustom with an empty pattern draws a
// solid line, since ToQPen then finds no dashes to set.
Status Pen::SetDashStyle(DashStyle s)
{
    if (s < DashStyleSolid || s > DashStyleCustom)
        return InvalidParameter;
    m_dashStyle = s;
    return Ok;
}

// All lengths are checked before anything is stored, so a bad entry leaves the pen as it was; the
// negated test refuses NaN too. Success also switches the style to custom.
Status Pen::SetDashPattern(const REAL* pattern, INT count)
{
    if (!pattern || count <= 0)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i)
        if (!(pattern[i] > 0))
            return InvalidParameter;
    m_dash.assign(pattern, pattern + count);
    m_dashStyle = DashStyleCustom;
    return Ok;
}

// A larger buffer is fine: only as many entries as the pattern has are written, and the rest of it
// is untouched. Built-in dash styles are not expanded here.
Status Pen::GetDashPattern(REAL* pattern, INT count) const
{
    if (!pattern || count < INT(m_dash.size()))
        return InvalidParameter;
    std::copy(m_dash.begin(), m_dash.end(), pattern);
    return Ok;
}

// Builds a fresh QPen on each call. The device transform matters only to the brush, where a hatch
// uses it to stay fixed on the device grid.
QPen Pen::ToQPen(const QTransform& deviceT) const
{
    QPen p;
    if (m_brush)
        p.setBrush(m_brush->ToQBrush(deviceT));
    else
        p.setColor(m_color.ToQColor());
    p.setWidthF(m_width > 0 ? m_width : 0.0);  // width 0 draws one device pixel
    switch (m_join) {
    case LineJoinBevel: p.setJoinStyle(Qt::BevelJoin); break;
    case LineJoinRound: p.setJoinStyle(Qt::RoundJoin); break;
    default: p.setJoinStyle(Qt::MiterJoin); p.setMiterLimit(m_miter); break;
    }
    // QPen has a single cap style for line ends and dashes, so the start cap decides. When it is
    // neither square nor round, the dash cap chooses between round and flat.
    switch (m_startCap) {
    case LineCapSquare: case LineCapSquareAnchor: p.setCapStyle(Qt::SquareCap); break;
    case LineCapRound: case LineCapRoundAnchor: p.setCapStyle(Qt::RoundCap); break;
    default: p.setCapStyle(m_dashCap == DashCapRound ? Qt::RoundCap : Qt::FlatCap); break;
    }
    QVector<qreal> dashes;
    switch (m_dashStyle) {
    // Lengths count in pen widths, alternating dash and gap: at width 2, {3, 1} draws 6 units and
    // skips 2.
    case DashStyleDash: dashes = {3, 1}; break;
    case DashStyleDot: dashes = {1, 1}; break;
    case DashStyleDashDot: dashes = {3, 1, 1, 1}; break;
    case DashStyleDashDotDot: dashes = {3, 1, 1, 1, 1, 1}; break;
    case DashStyleCustom:
        for (REAL d : m_dash)
            dashes << d;
        // QPen expects pairs of dash and gap, so an odd pattern has its last length doubled up as
        // the gap: {2, 1, 3} becomes {2, 1, 3, 3}.
        if (dashes.size() % 2)
            dashes << dashes.back();
        break;
    default: break;
    }
    // Setting a pattern turns a QPen into a dashed one, so a solid style must skip this.
    if (!dashes.isEmpty()) {
        p.setDashPattern(dashes);
        p.setDashOffset(m_dashOffset);
    }
    return p;
}

}  // namespace Gdiplus
