#include "platform/gdiplus/LayerCache.h"

#include <cstring>

namespace {

// A face so large is better drawn than held in memory
constexpr qint64 kMaxPixels = 1024 * 1024;

// A digest of the target's pixels in area (the part on the surface): a 64-bit multiply-and-mix
// of each pixel pair, strong enough that a changed background is never taken for the old one.
std::uint64_t Digest(const QImage& img, const QRect& area)
{
    const QRect on = area & img.rect();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ std::uint64_t(on.x()) << 32 ^ std::uint64_t(on.y());
    for (int y = on.top(); y <= on.bottom(); ++y) {
        const uchar* row = img.constScanLine(y) + on.left() * 4;
        int x = 0;
        for (; x + 2 <= on.width(); x += 2) {
            std::uint64_t v;
            std::memcpy(&v, row + x * 4, 8);
            h = (h ^ v) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        if (x < on.width()) {
            std::uint32_t v;
            std::memcpy(&v, row + x * 4, 4);
            h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
            h ^= h >> 29;
        }
    }
    return h;
}

// Copies the picture's pixels (its top-left at area's) into the target within open
void PutBack(QImage& target, const QImage& picture, const QRect& area, const QRegion& open)
{
    uchar* dst = target.bits();
    const qsizetype dstStride = target.bytesPerLine();
    for (const QRect& r : open) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(dst + y * dstStride + r.left() * 4,
                        picture.constScanLine(y - area.y()) + (r.left() - area.x()) * 4, size_t(r.width()) * 4);
    }
}

}  // namespace

void CLayerCache::Drop()
{
    m_bKept = false;
    m_picture = QImage();
}

namespace {
thread_local int t_afresh = 0;
}  // namespace

CLayerCache::Afresh::Afresh() { ++t_afresh; }
CLayerCache::Afresh::~Afresh() { --t_afresh; }

bool CLayerCache::CanKeep(CDC* pDC)
{
    const QImage* target = pDC ? pDC->Image() : nullptr;
    return t_afresh == 0 && target && target->format() == QImage::Format_ARGB32 && pDC->GetROP2() == R2_COPYPEN &&
           pDC->Painter();
}

void CLayerCache::Draw(CDC* pDC, const RECT& bounds, std::uint64_t key, const std::function<void(CDC*)>& paint)
{
    if (!CanKeep(pDC)) {
        m_bKept = false;
        paint(pDC);
        return;
    }
    QImage* target = pDC->Image();
    const QTransform map = pDC->LogicalToDevice();
    const QRect logical(QPoint(bounds.left, bounds.top), QPoint(bounds.right, bounds.bottom));
    const QRect area = map.mapRect(QRectF(logical.normalized())).toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (area.isEmpty() || qint64(area.width()) * area.height() > kMaxPixels) {
        paint(pDC);
        return;
    }
    const std::uint64_t under = Digest(*target, area);
    const QRect on = area & target->rect();
    if (!m_bKept || key != m_key || map != m_map || area != m_area || under != m_under) {
        // Painted on the surface itself, where every figure, line and label lands exactly as it
        // does without the cache (drawn into a picture of its own, a figure is cut at another
        // edge and placed from other coordinates, and a few pixels come out otherwise), kept to
        // the area so that nothing shows beyond what is put back later.
        const std::optional<QRegion> clip = pDC->DeviceClip();
        const std::optional<QRegion> system = pDC->SystemClip();
        pDC->SetSystemClip(system ? system->intersected(area) : QRegion(area));
        paint(pDC);
        pDC->SetSystemClip(system);
        // Only a painting that reached the whole area can stand for it at the next paint
        m_bKept = !clip || QRegion(on).subtracted(*clip).isEmpty();
        if (!m_bKept) {
            m_picture = QImage();
            return;
        }
        if (m_picture.size() != on.size())
            m_picture = QImage(on.size(), QImage::Format_ARGB32);
        for (int y = on.top(); y <= on.bottom(); ++y)
            std::memcpy(m_picture.scanLine(y - on.y()), target->constScanLine(y) + on.left() * 4, size_t(on.width()) * 4);
        m_modes = pDC->GetModes();
        m_area = area;
        m_map = map;
        m_key = key;
        m_under = under;
        return;
    }
    QRegion open(on);
    if (const std::optional<QRegion> clip = pDC->DeviceClip())
        open = open.intersected(*clip);
    PutBack(*target, m_picture, on, open);
    pDC->SetModes(m_modes);
}
