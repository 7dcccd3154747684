#pragma once
// CLayerCache: a part of a shape's drawing that stays the same from paint to paint (a gauge's
// face: body, scale, ticks and labels under a moving needle), kept as the pixels it made and put
// back at the next paint. Drawing such a face figure by figure costs a millisecond or more;
// putting its pixels back, a copy of them.
//
// The pixels are those the painting made on the surface itself, kept to the face's area: a
// face drawn anywhere else (a picture of its own) would come out a few pixels otherwise, its
// figures cut at other edges and placed from other coordinates. They are put back while the
// caller's key (what the face depends on), the surface's mapping, the face's place and the
// pixels under it are the same as when they were made, within the surface's clip; otherwise
// the face is painted again. A painting the clip cut short is not kept. Where no pixels can
// be put back (a printer, a monochrome or premultiplied surface, a raster operation other
// than copying), the painting goes to the surface each time. The colours and modes the
// painting left set are set on the surface's context each time, as the painting would.
#include "platform/gdiplus/CDC.h"

#include <QImage>
#include <QTransform>

#include <cstdint>
#include <cstring>
#include <functional>

// The key of a kept face: what it is drawn from, mixed into one number (FNV-1a over 64 bits)
class CLayerKey {
public:
    CLayerKey& operator<<(std::uint64_t v)
    {
        m_h = (m_h ^ v) * 1099511628211ull;
        return *this;
    }
    CLayerKey& operator<<(double d)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return *this << bits;
    }
    CLayerKey& operator<<(const char* text)
    {
        for (; text && *text; ++text)
            *this << std::uint64_t(static_cast<unsigned char>(*text));
        return *this << std::uint64_t(0);
    }
    CLayerKey& operator<<(const RECT& r)
    {
        return *this << std::uint64_t(std::uint32_t(r.left)) << std::uint64_t(std::uint32_t(r.top))
                     << std::uint64_t(std::uint32_t(r.right)) << std::uint64_t(std::uint32_t(r.bottom));
    }
    std::uint64_t Value() const { return m_h; }

private:
    std::uint64_t m_h = 1469598103934665603ull;
};

class CLayerCache {
public:
    // Pixels beyond the bounds that anti-aliased edges and wide pens may still reach
    static constexpr int kMargin = 3;

    // Draws what paint draws within bounds (logical units of pDC).
    void Draw(CDC* pDC, const RECT& bounds, std::uint64_t key, const std::function<void(CDC*)>& paint);
    void Drop();
    bool IsKept() const { return m_bKept; }
    // Whether what is painted on pDC's surface can be kept: a surface whose pixels can be put
    // back, while no Afresh is in force. A shape that draws its face in another order when it is
    // kept asks before it chooses the order.
    static bool CanKeep(CDC* pDC);
    // While one stands (on its thread), every face is painted afresh and nothing is kept: the
    // drawing as it is without the cache, to be compared with the kept one.
    class Afresh {
    public:
        Afresh();
        ~Afresh();
        Afresh(const Afresh&) = delete;
        Afresh& operator=(const Afresh&) = delete;
    };

private:
    QImage m_picture;  // the area's pixels on the surface with the face painted
    QRect m_area;      // the device pixels the face may cover, on the surface or not
    QTransform m_map;
    CDC::Modes m_modes{};
    std::uint64_t m_key = 0;
    std::uint64_t m_under = 0;  // the digest of the pixels the face was painted over
    bool m_bKept = false;
};
