// GDI+ Graphics: state, transforms, clipping, outlines, fills and images.
#include "platform/gdiplus/Gdiplus.h"

#include "platform/gdiplus/CDC.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QM_BLEND_AVX2 1
#include <immintrin.h>
#endif

namespace Gdiplus {

namespace {
constexpr double kHalfPixel = 0.5 - 1.0 / 64;
}  // namespace

Graphics::Graphics(HDC hdc) : m_dc(hdc)
{
    if (!hdc || !hdc->Painter()) {
        m_status = InvalidParameter;
        return;
    }
    m_painter = hdc->Painter();
    m_base = hdc->LogicalToDevice();
    m_dpiX = REAL(hdc->DeviceDpiX());
    m_dpiY = REAL(hdc->DeviceDpiY());
}

Graphics::Graphics(Image* image)
{
    if (!image || image->Q().isNull()) {
        m_status = InvalidParameter;
        return;
    }
    m_own = std::make_unique<QPainter>(&image->Q());
    m_painter = m_own.get();
    m_dpiX = image->GetHorizontalResolution();
    m_dpiY = image->GetVerticalResolution();
}

Graphics::~Graphics()
{
    if (m_own && m_own->isActive())
        m_own->end();
}

Status Graphics::SetSmoothingMode(SmoothingMode m)
{
    if (m < SmoothingModeDefault || m > SmoothingModeAntiAlias8x8)
        return InvalidParameter;
    m_smoothing = m;
    return Ok;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode m)
{
    if (m < PixelOffsetModeDefault || m > PixelOffsetModeHalf)
        return InvalidParameter;
    m_pixelOffset = m;
    return Ok;
}

Status Graphics::SetPageUnit(Unit u)
{
    if (u < UnitWorld || u > UnitMillimeter || u == UnitWorld)
        return InvalidParameter;  // GDI+ refuses world as a page unit
    m_pageUnit = u;
    return Ok;
}

REAL Graphics::GetDpiY() const { return m_dpiY; }

REAL Graphics::PageToPixels() const
{
    REAL f = 1.0f;
    switch (m_pageUnit) {
    case UnitPoint: f = m_dpiY / 72.0f; break;
    case UnitInch: f = m_dpiY; break;
    case UnitDocument: f = m_dpiY / 300.0f; break;
    case UnitMillimeter: f = m_dpiY / 25.4f; break;
    default: break;  // world, display and pixel: device pixels
    }
    return f * m_pageScale;
}

QTransform Graphics::DeviceTransform() const
{
    const REAL page = PageToPixels();
    QTransform t = m_world * QTransform::fromScale(page, page) * m_base;
    // Whole coordinates name pixel centres unless the offset mode puts them at half ones. The
    // shift is a little under half a pixel, so that an edge on a whole coordinate takes the
    // pixels on its right and below, as GDI+ does, rather than falling on Qt's sample points.
    if (m_pixelOffset != PixelOffsetModeHalf && m_pixelOffset != PixelOffsetModeHighQuality)
        t = t * QTransform::fromTranslate(kHalfPixel, kHalfPixel);
    return t;
}

bool Graphics::Begin()
{
    if (!m_painter || !m_painter->isActive())
        return false;
    if (m_dc) {
        m_dc->PrepareDevicePainter();
    } else {
        m_painter->resetTransform();
        m_painter->setClipping(false);
        m_painter->setOpacity(1.0);
    }
    if (m_clip)
        m_painter->setClipPath(*m_clip, Qt::IntersectClip);
    m_painter->setTransform(DeviceTransform());
    const bool aa = m_smoothing == SmoothingModeHighQuality || m_smoothing == SmoothingModeAntiAlias ||
                    m_smoothing == SmoothingModeAntiAlias8x8;
    m_painter->setRenderHint(QPainter::Antialiasing, aa);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, m_interpolation != InterpolationModeNearestNeighbor);
    m_painter->setCompositionMode(m_compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                             : QPainter::CompositionMode_SourceOver);
    m_painter->setBrushOrigin(0, 0);
    return true;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Compose(m_world, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    Compose(m_world, QTransform().rotate(angle), order);
    return Ok;
}

namespace {
QPainterPath WholeDevice(QPainter* p)
{
    QPainterPath all;
    if (p && p->device())
        all.addRect(QRectF(0, 0, p->device()->width(), p->device()->height()));
    return all;
}
}  // namespace

Status Graphics::SetClip(const RectF& r, CombineMode mode)
{
    GraphicsPath p;
    p.AddRectangle(r);
    return SetClip(&p, mode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode)
{
    if (!path)
        return InvalidParameter;
    // Kept in device pixels: a later change of the world transform leaves the clip where it is.
    const QPainterPath dev = DeviceTransform().map(path->ToQPainterPath());
    const QPainterPath cur = m_clip ? *m_clip : WholeDevice(m_painter);
    switch (mode) {
    case CombineModeReplace: m_clip = dev; break;
    case CombineModeIntersect: m_clip = cur.intersected(dev); break;
    case CombineModeUnion: m_clip = cur.united(dev); break;
    case CombineModeXor: m_clip = cur.subtracted(dev).united(dev.subtracted(cur)); break;
    case CombineModeExclude: m_clip = cur.subtracted(dev); break;
    case CombineModeComplement: m_clip = dev.subtracted(cur); break;
    default: return InvalidParameter;
    }
    return Ok;
}

Status Graphics::SetClip(const Graphics* g, CombineMode mode)
{
    if (!g)
        return InvalidParameter;
    if (mode != CombineModeReplace)
        return NotImplemented;
    m_clip = g->m_clip;
    return Ok;
}

GraphicsState Graphics::Save()
{
    const GraphicsState id = m_nextState++;
    m_states[id] = Saved{m_world, m_clip, m_compositing, m_smoothing, m_pixelOffset, m_textHint, m_interpolation,
                         m_pageUnit, m_pageScale};
    return id;
}

Status Graphics::Restore(GraphicsState state)
{
    auto it = m_states.find(state);
    if (it == m_states.end())
        return InvalidParameter;
    const Saved& s = it->second;
    m_world = s.world;
    m_clip = s.clip;
    m_compositing = s.compositing;
    m_smoothing = s.smoothing;
    m_pixelOffset = s.pixelOffset;
    m_textHint = s.textHint;
    m_interpolation = s.interpolation;
    m_pageUnit = s.pageUnit;
    m_pageScale = s.pageScale;
    m_states.erase(it, m_states.end());  // later saves go with it
    return Ok;
}

Status Graphics::Clear(const Color& c)
{
    if (!Begin())
        return WrongState;
    m_painter->resetTransform();
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->fillRect(QRect(0, 0, m_painter->device()->width(), m_painter->device()->height()), c.ToQColor());
    return Ok;
}

// ---------------------------------------------------------------------------------------------
// Outlines and fills

namespace {
// A premultiplied image that small figures are drawn on before they reach the target.
struct ScratchLayer {
    ~ScratchLayer()
    {
        if (painter.isActive())
            painter.end();
    }
    QImage image;
    QPainter painter;
};

ScratchLayer& Scratch()
{
    // Kept for the life of the thread, painter and all: opening a painter costs more than
    // most of the figures drawn through it.
    static thread_local ScratchLayer layer;
    return layer;
}

constexpr int kLayerMaxArea = 512 * 512;
// Rows composited per call; Qt splits a batch of 96 spans or more across its thread pool.
constexpr int kLayerBand = 64;
// Rows filled per call with a brush Qt blends span by span (FillPathQ)
constexpr int kFillBand = 8;
}  // namespace

namespace {
inline uint Div255(uint x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One premultiplied pixel, neither empty nor opaque, source-over onto a straight-alpha one.
inline QRgb BlendOver(QRgb src, QRgb dst)
{
    const uint a = qAlpha(src);
    const uint inv = 255 - a;
    if (qAlpha(dst) == 255)
        return qRgb(int(qRed(src) + Div255(qRed(dst) * inv)), int(qGreen(src) + Div255(qGreen(dst) * inv)),
                    int(qBlue(src) + Div255(qBlue(dst) * inv)));
    const QRgb pd = qPremultiply(dst);
    return qUnpremultiply(qRgba(int(qRed(src) + Div255(qRed(pd) * inv)), int(qGreen(src) + Div255(qGreen(pd) * inv)),
                                int(qBlue(src) + Div255(qBlue(pd) * inv)), int(a + Div255(qAlpha(pd) * inv))));
}

// Pixels from..to-1, one at a time
inline void BlendEach(const QRgb* s, QRgb* d, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const QRgb src = s[i];
        if (src >= 0xFF000000u)
            d[i] = src;
        else if (src != 0)
            d[i] = BlendOver(src, d[i]);
    }
}

#if defined(__SSE2__)
// Two pixels in 16-bit lanes: src + Div255(dst * (255 - alpha of src)), each channel kept to
// its low byte as qRgb keeps it.
inline __m128i OverOpaque(__m128i src, __m128i dst)
{
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF));
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(dst, inv), _mm_set1_epi16(128));
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return _mm_and_si128(_mm_add_epi16(src, x), _mm_set1_epi16(0xFF));
}
#endif

// Most of a figure's layer is empty (its margins, an ellipse's corners, a sloping line's box)
// or opaque (its inside): those pixels are passed over or copied four at a time, and only
// the target pixels under partly covered ones are read.
void BlendRow(const QRgb* s, QRgb* d, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero)) == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), v);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, alpha), alpha)) == 0xFFFF) {
            // Over an opaque target BlendOver is src + dst * (255 - a) / 255 per channel, the
            // alpha 255: the same arithmetic in 16-bit lanes (an empty source keeps the target,
            // an opaque one replaces it).
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_or_si128(_mm_packus_epi16(OverOpaque(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(dv, zero)),
                                                           OverOpaque(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(dv, zero))),
                                          alpha));
            continue;
        }
        BlendEach(s, d, x, x + 4);
    }
#endif
    BlendEach(s, d, x, n);
}

#if defined(QM_BLEND_AVX2)
__attribute__((target("avx2"))) inline __m256i OverOpaque8(__m256i src, __m256i dst)
{
    const __m256i inv =
        _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, 0xFF), 0xFF));
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(dst, inv), _mm256_set1_epi16(128));
    x = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    return _mm256_and_si256(_mm256_add_epi16(src, x), _mm256_set1_epi16(0xFF));
}

// BlendRow eight pixels a step, where the processor has the wider registers: every pixel comes
// out of the same arithmetic, only more of the empty and opaque ones are passed at once.
__attribute__((target("avx2"))) void BlendRowAvx2(const QRgb* s, QRgb* d, int n)
{
    int x = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    for (; x + 8 <= n; x += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (_mm256_testz_si256(v, v))
            continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(v, alpha), alpha)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), v);
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(dv, alpha), alpha)) == -1) {
            // Unpacking and packing work within each 128-bit half, so the pixels keep their order.
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(d + x),
                _mm256_or_si256(_mm256_packus_epi16(OverOpaque8(_mm256_unpacklo_epi8(v, zero), _mm256_unpacklo_epi8(dv, zero)),
                                                    OverOpaque8(_mm256_unpackhi_epi8(v, zero), _mm256_unpackhi_epi8(dv, zero))),
                                alpha));
            continue;
        }
        BlendEach(s, d, x, x + 8);
    }
    BlendRow(s + x, d + x, n - x);
}
#endif

// Source-over of the premultiplied layer (its top-left at area's) onto a straight-alpha image.
void CompositeOnto(QImage& target, const QImage& layer, const QRect& area, const std::optional<QRegion>& clip)
{
    uchar* dstBits = target.bits();
    const qsizetype dstStride = target.bytesPerLine();
    const uchar* srcBits = layer.constBits();
    const qsizetype srcStride = layer.bytesPerLine();
#if defined(QM_BLEND_AVX2)
    static const auto blendRow = __builtin_cpu_supports("avx2") ? BlendRowAvx2 : BlendRow;
#else
    constexpr auto blendRow = BlendRow;
#endif
    auto blendRect = [&](const QRect& r) {
        const int left = r.left(), width = r.width();
        for (int y = r.top(); y <= r.bottom(); ++y)
            blendRow(reinterpret_cast<const QRgb*>(srcBits + (y - area.y()) * srcStride) + (left - area.x()),
                     reinterpret_cast<QRgb*>(dstBits + y * dstStride) + left, width);
    };
    if (!clip) {
        blendRect(area);
        return;
    }
    for (const QRect& r : clip->intersected(area))
        blendRect(r);
}
}  // namespace

void Graphics::PaintLayered(const QRectF& deviceBounds, const std::function<void(QPainter&)>& draw)
{
    // Qt blends onto a straight-alpha ARGB32 image (the surface every CDC draws on) through
    // its generic converting path, and that path hands each batch of about a hundred spans or
    // more - any small anti-aliased figure - to its thread pool, where waking the workers and
    // waiting for them costs several times the drawing itself. Drawn on a premultiplied
    // scratch image instead, a figure takes Qt's direct path; the scratch is then composited
    // onto the target (with its clip) a few rows at a time, each batch too short to be split.
    QPaintDevice* dev = m_painter->device();
    const bool straightImage = dev && dev->devType() == QInternal::Image &&
                               static_cast<const QImage*>(dev)->format() == QImage::Format_ARGB32;
    const QRect area = deviceBounds.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(0, 0, dev ? dev->width() : 0, dev ? dev->height() : 0);
    if (!straightImage || m_compositing != CompositingModeSourceOver || m_painter->opacity() != 1.0 ||
        qint64(area.width()) * area.height() > kLayerMaxArea || !deviceBounds.isValid()) {
        draw(*m_painter);
        return;
    }
    if (area.isEmpty())
        return;  // wholly off the surface
    // The target's rows under the figure lie a page or more apart, too far for the processor to
    // fetch them ahead by itself: asked for now, they arrive while Qt draws on the layer, and
    // the composite below finds them at hand.
    const uchar* targetBits = static_cast<const QImage*>(dev)->constBits();
    const qsizetype targetStride = static_cast<const QImage*>(dev)->bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = targetBits + y * targetStride + qsizetype(area.left()) * 4;
        for (int x = 0; x < area.width() * 4; x += 64)
            __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + area.width() * 4 - 1, 1);
    }
    ScratchLayer& layer = Scratch();
    if (layer.image.width() < area.width() || layer.image.height() < area.height()) {
        if (layer.painter.isActive())
            layer.painter.end();
        layer.image = QImage(std::max({area.width(), layer.image.width(), 256}),
                             std::max({area.height(), layer.image.height(), 128}), QImage::Format_ARGB32_Premultiplied);
    }
    if (!layer.painter.isActive())
        layer.painter.begin(&layer.image);
    uchar* bits = layer.image.bits();
    const qsizetype stride = layer.image.bytesPerLine();
    for (int y = 0; y < area.height(); ++y)
        std::memset(bits + y * stride, 0, size_t(area.width()) * 4);
    QPainter& p = layer.painter;
    p.resetTransform();
    p.setClipRect(QRect(0, 0, area.width(), area.height()));  // what lies outside is never cleared
    p.setRenderHints(p.renderHints() & ~m_painter->renderHints(), false);  // only adds when on
    p.setRenderHints(m_painter->renderHints(), true);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrushOrigin(m_painter->brushOrigin());
    p.setTransform(m_painter->transform() * QTransform::fromTranslate(-area.x(), -area.y()));
    draw(p);
    if (!m_clip) {
        // Without a clip path of its own the painter clips to the device context's region
        // (Begin), so the layer is laid on directly: most of a figure's box is empty, and the
        // covered pixels are one straight-alpha blend each.
        CompositeOnto(*static_cast<QImage*>(dev), layer.image, area, m_dc ? m_dc->DeviceClip() : std::nullopt);
        return;
    }
    const QTransform t = m_painter->transform();
    m_painter->resetTransform();
    for (int y = 0; y < area.height(); y += kLayerBand) {
        const int h = std::min(kLayerBand, area.height() - y);
        m_painter->drawImage(QPoint(area.x(), area.y() + y), layer.image, QRect(0, y, area.width(), h));
    }
    m_painter->setTransform(t);
}

namespace {
// The box of a path that is one closed, axis-parallel rectangle, as AddRectangle makes it.
bool IsAxisRect(const QPainterPath& path, QRectF* box)
{
    if (path.elementCount() != 5 || !path.elementAt(0).isMoveTo())
        return false;
    QPointF pt[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (i > 0 && !e.isLineTo())
            return false;
        pt[i] = QPointF(e.x, e.y);
    }
    if (pt[4] != pt[0])
        return false;
    const bool horizontalFirst = pt[0].y() == pt[1].y();
    for (int i = 0; i < 4; ++i)
        if ((i % 2 == 0) == horizontalFirst ? pt[i].y() != pt[i + 1].y() : pt[i].x() != pt[i + 1].x())
            return false;
    *box = QRectF(pt[0], pt[2]).normalized();
    return true;
}

// A plain colour over a rectangle on whole device pixels covers each of its pixels wholly, so
// Qt's aliased rectangle fill lays exactly the pixels of its anti-aliased path fill, without
// rasterizing an outline.
void FillPathQ(QPainter& p, const QPainterPath& path, const QBrush& brush)
{
    QRectF box;
    const QTransform& t = p.transform();
    if (brush.style() == Qt::SolidPattern && t.type() <= QTransform::TxTranslate && IsAxisRect(path, &box)) {
        const QRectF device = box.translated(t.dx(), t.dy());
        const auto whole = [](qreal v) { return std::floor(v) == v; };
        if (whole(device.left()) && whole(device.top()) && whole(device.right()) && whole(device.bottom())) {
            const bool aa = p.testRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(box, brush.color());
            p.setRenderHint(QPainter::Antialiasing, aa);
            return;
        }
    }
    if (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255) {
        p.fillPath(path, brush);
        return;
    }
    // Any other brush (a gradient, a pattern, a translucent colour) Qt blends span by span, and a
    // batch of 96 spans or more it splits across its thread pool, whose wake-up costs more than a
    // small figure's fill; an anti-aliased figure gives a few spans a row. Filled a few rows at a
    // time under a clip, the figure gets the same coverage in every pixel, in batches too short
    // to be split.
    const QTransform world = t;  // t follows the painter, which each band resets
    const QRect rows = world.mapRect(path.controlPointRect()).toAlignedRect();
    if (rows.height() <= kFillBand) {
        p.fillPath(path, brush);
        return;
    }
    for (int y = rows.top(); y <= rows.bottom(); y += kFillBand) {
        p.save();
        p.resetTransform();
        p.setClipRect(QRect(rows.left(), y, rows.width(), kFillBand), Qt::IntersectClip);
        p.setTransform(world);
        p.fillPath(path, brush);
        p.restore();
    }
}

// Everything a stroke can cover: half its width each side, a miter join up to its limit times
// the width beyond the joint.
QRectF StrokeBox(const QTransform& t, const QPen& pen, const QPainterPath& path)
{
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const double width = pen.widthF() > 0 ? pen.widthF() * scale : 1.0;
    const double reach = width * (pen.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen.miterLimit()) : 1.0) + 2;
    return t.mapRect(path.controlPointRect()).adjusted(-reach, -reach, reach, reach);
}
}  // namespace

void Graphics::StrokeQ(const Pen* pen, const QPainterPath& path)
{
    if (!Begin())
        return;
    const QTransform t = DeviceTransform();
    const QPen qpen = pen->ToQPen(t);
    PaintLayered(StrokeBox(t, qpen, path), [&](QPainter& p) { p.strokePath(path, qpen); });
}

Status Graphics::FillDrawPath(const Brush* brush, const Pen* pen, const GraphicsPath* path)
{
    if (!brush || !pen || !path)
        return InvalidParameter;
    const QPainterPath q = path->ToQPainterPath();
    if (auto* pg = dynamic_cast<const PathGradientBrush*>(brush); pg && !pg->IsEllipse()) {
        FillQ(brush, q);
        StrokeQ(pen, q);
        return Ok;
    }
    if (!Begin())
        return Ok;
    const QTransform t = DeviceTransform();
    const QBrush qbrush = brush->ToQBrush(t);
    const QPen qpen = pen->ToQPen(t);
    PaintLayered(StrokeBox(t, qpen, q), [&](QPainter& p) {
        FillPathQ(p, q, qbrush);
        p.strokePath(q, qpen);
    });
    return Ok;
}

void Graphics::FillQ(const Brush* brush, const QPainterPath& path)
{
    if (!Begin())
        return;
    if (auto* pg = dynamic_cast<const PathGradientBrush*>(brush); pg && !pg->IsEllipse()) {
        FillPathGradient(*pg, path);
        return;
    }
    const QTransform t = DeviceTransform();
    const QBrush qbrush = brush->ToQBrush(t);
    PaintLayered(t.mapRect(path.controlPointRect()), [&](QPainter& p) { FillPathQ(p, path, qbrush); });
}

void Graphics::FillPathGradient(const PathGradientBrush& brush, const QPainterPath& path)
{
    // The gradient is worked out pixel by pixel as one piece, so that no seam can show where
    // the parts of the boundary meet, and the figure is then filled with it (anti-aliased on
    // its own outline). Outside its boundary a path gradient reaches a pixel at most.
    const QTransform t = DeviceTransform();
    const QPainterPath device = t.map(path);
    QPainter* target = m_painter;
    const QRectF reach = t.map(brush.Boundary()).boundingRect().adjusted(-1, -1, 1, 1);
    QPaintDevice* dev = target->device();
    const QRect area = (device.controlPointRect() & reach).toAlignedRect() & QRect(0, 0, dev->width(), dev->height());
    if (area.isEmpty())
        return;
    QBrush fill(brush.Render(t, area));
    fill.setTransform(QTransform::fromTranslate(area.x(), area.y()));
    const QTransform saved = target->transform();
    target->resetTransform();
    target->setBrushOrigin(0, 0);
    PaintLayered(QRectF(area), [&](QPainter& p) {
        p.save();
        p.setClipRect(area, Qt::IntersectClip);  // the brush image repeats beyond its area
        p.fillPath(device, fill);
        p.restore();
    });
    target->setTransform(saved);
}

#define QM_NEED(p) \
    if (!(p))      \
        return InvalidParameter

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    QM_NEED(pen);
    QPainterPath p(QPointF(x1, y1));
    p.lineTo(x2, y2);
    StrokeQ(pen, p);
    return Ok;
}

Status Graphics::DrawLines(const Pen* pen, const PointF* pts, INT count)
{
    QM_NEED(pen && pts && count >= 2);
    QPainterPath p(QPointF(pts[0].X, pts[0].Y));
    for (INT i = 1; i < count; ++i)
        p.lineTo(pts[i].X, pts[i].Y);
    StrokeQ(pen, p);
    return Ok;
}

Status Graphics::DrawLines(const Pen* pen, const Point* pts, INT count)
{
    QM_NEED(pts);
    std::vector<PointF> f(pts, pts + std::max(count, 0));
    return DrawLines(pen, f.data(), count);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& r)
{
    QM_NEED(pen);
    QRectF q = r.ToQRectF();
    if (pen->GetAlignment() == PenAlignmentInset) {
        const double h = pen->GetWidth() / 2.0;
        q.adjust(h, h, -h, -h);
    }
    QPainterPath p;
    p.addRect(q);
    StrokeQ(pen, p);
    return Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& r)
{
    QM_NEED(pen);
    RectF q = r;
    if (pen->GetAlignment() == PenAlignmentInset) {
        const REAL h = pen->GetWidth() / 2;
        q = RectF(r.X + h, r.Y + h, r.Width - 2 * h, r.Height - 2 * h);
    }
    GraphicsPath p;
    p.AddEllipse(q);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawArc(const Pen* pen, const RectF& r, REAL start, REAL sweep)
{
    QM_NEED(pen && r.Width > 0 && r.Height > 0);
    GraphicsPath p;
    p.AddArc(r, start, sweep);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawPie(const Pen* pen, const RectF& r, REAL start, REAL sweep)
{
    QM_NEED(pen && r.Width > 0 && r.Height > 0);
    GraphicsPath p;
    p.AddPie(r, start, sweep);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* pts, INT count)
{
    QM_NEED(pen && pts && count >= 2);
    GraphicsPath p;
    p.AddPolygon(pts, count);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* pts, INT count)
{
    QM_NEED(pts && count >= 0);
    std::vector<PointF> f(pts, pts + count);
    return DrawPolygon(pen, f.data(), count);
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4)
{
    QM_NEED(pen);
    GraphicsPath p;
    p.AddBezier(p1, p2, p3, p4);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawBeziers(const Pen* pen, const PointF* pts, INT count)
{
    QM_NEED(pen && pts && count >= 4 && (count - 1) % 3 == 0);
    GraphicsPath p;
    p.AddBeziers(pts, count);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawBeziers(const Pen* pen, const Point* pts, INT count)
{
    QM_NEED(pts && count >= 0);
    std::vector<PointF> f(pts, pts + count);
    return DrawBeziers(pen, f.data(), count);
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* pts, INT count, REAL tension)
{
    QM_NEED(pen && pts && count >= 2 && tension >= 0);
    GraphicsPath p;
    p.AddCurve(pts, count, tension);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawCurve(const Pen* pen, const Point* pts, INT count, REAL tension)
{
    QM_NEED(pts && count >= 0);
    std::vector<PointF> f(pts, pts + count);
    return DrawCurve(pen, f.data(), count, tension);
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* pts, INT count, INT offset, INT segments, REAL tension)
{
    QM_NEED(pen && pts);
    GraphicsPath p;
    const Status s = p.AddCurve(pts, count, offset, segments, tension);
    if (s != Ok)
        return s;
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* pts, INT count, REAL tension)
{
    QM_NEED(pen && pts && count >= 3 && tension >= 0);
    GraphicsPath p;
    p.AddClosedCurve(pts, count, tension);
    StrokeQ(pen, p.ToQPainterPath());
    return Ok;
}

Status Graphics::DrawClosedCurve(const Pen* pen, const Point* pts, INT count, REAL tension)
{
    QM_NEED(pts && count >= 0);
    std::vector<PointF> f(pts, pts + count);
    return DrawClosedCurve(pen, f.data(), count, tension);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    QM_NEED(pen && path);
    StrokeQ(pen, path->ToQPainterPath());
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& r)
{
    QM_NEED(brush);
    QPainterPath p;
    p.addRect(r.ToQRectF());
    FillQ(brush, p);
    return Ok;
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& r)
{
    QM_NEED(brush);
    GraphicsPath p;
    p.AddEllipse(r);
    FillQ(brush, p.ToQPainterPath());
    return Ok;
}

Status Graphics::FillPie(const Brush* brush, const RectF& r, REAL start, REAL sweep)
{
    QM_NEED(brush && r.Width > 0 && r.Height > 0);
    GraphicsPath p;
    p.AddPie(r, start, sweep);
    FillQ(brush, p.ToQPainterPath());
    return Ok;
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* pts, INT count, FillMode mode)
{
    QM_NEED(brush && pts && count >= 2);
    GraphicsPath p(mode);
    p.AddPolygon(pts, count);
    FillQ(brush, p.ToQPainterPath());
    return Ok;
}

Status Graphics::FillPolygon(const Brush* brush, const Point* pts, INT count, FillMode mode)
{
    QM_NEED(pts && count >= 0);
    std::vector<PointF> f(pts, pts + count);
    return FillPolygon(brush, f.data(), count, mode);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    QM_NEED(brush && path);
    FillQ(brush, path->ToQPainterPath());
    return Ok;
}

// ---------------------------------------------------------------------------------------------
// Images

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    QM_NEED(image && !image->Q().isNull());
    // At the image's physical size: its resolution against the graphics' one.
    const REAL page = PageToPixels();
    const REAL w = image->GetWidth() * m_dpiX / image->GetHorizontalResolution() / page;
    const REAL h = image->GetHeight() * m_dpiY / image->GetVerticalResolution() / page;
    return DrawImage(image, RectF(x, y, w, h));
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    return DrawImage(image, REAL(x), REAL(y));
}

Status Graphics::DrawImage(Image* image, const RectF& r)
{
    QM_NEED(image && !image->Q().isNull());
    return DrawImage(image, r, 0, 0, REAL(image->GetWidth()), REAL(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit unit,
                           const ImageAttributes* attrs, void* abort, void* data)
{
    return DrawImage(image, RectF(dest), REAL(sx), REAL(sy), REAL(sw), REAL(sh), unit, attrs, abort, data);
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit,
                           const ImageAttributes* attrs, void*, void*)
{
    QM_NEED(image && !image->Q().isNull());
    if (unit != UnitPixel)
        return NotImplemented;
    if (!Begin())
        return WrongState;
    QRectF src(sx, sy, sw, sh);
    if (!attrs) {
        m_painter->drawImage(dest.ToQRectF(), image->Q(), src);
        return Ok;
    }
    // Only the pixels that are drawn go through the attributes.
    const QRect whole = src.normalized().toAlignedRect().intersected(image->Q().rect());
    if (whole.isEmpty())
        return Ok;
    const QImage part = attrs->Apply(image->Q().copy(whole));
    src.translate(-whole.topLeft());
    m_painter->drawImage(dest.ToQRectF(), part, src);
    return Ok;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit)
{
    return DrawImage(image, RectF(x, y, sw, sh), sx, sy, sw, sh, unit);
}

}  // namespace Gdiplus
