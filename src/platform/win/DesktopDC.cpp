/*
 * Creates a heap-allocated device context that answers the colour depth itself and leaves other
 * capabilities to CDC. The depth is fixed at creation, so SetDesktopBitsPerPixel affects later
 * contexts only.
 */
#include "platform/win/DesktopDC.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
int g_nDesktopBits = 0;

class CDesktopDC : public CDC {
public:
    explicit CDesktopDC(int nBits) : m_nBits(nBits) {}
    int GetDeviceCaps(int nIndex) const override { return nIndex == BITSPIXEL ? m_nBits : CDC::GetDeviceCaps(nIndex); }

private:
    int m_nBits;
};
} // namespace

CDC* GetDesktopDC()
{
    int bits = g_nDesktopBits;
    if (bits < 0)
        return nullptr;
    if (bits == 0) {
        // A plain QCoreApplication has no screens; the cast then gives null.
        const QScreen* screen =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
        if (!screen)
            return nullptr;
        bits = screen->depth();
    }
    return new CDesktopDC(bits);
}

void ReleaseDesktopDC(CDC* pDC) { delete pDC; }

void SetDesktopBitsPerPixel(int nBits) { g_nDesktopBits = nBits; }
