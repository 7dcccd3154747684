/*
 * Keeps a mutex-guarded set of the addresses of live QIcon objects and takes an address for an
 * icon handle only while it is in that set. QmCreateIcon adds an address, DestroyIcon takes it out
 * before deleting the object, and DrawIconEx looks a handle up before casting it. Lookups compare
 * addresses alone, so asking about an unknown pointer does not dereference it.
 */
#include "platform/win/Icon.h"

#include "platform/gdiplus/CDC.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <mutex>
#include <set>

namespace {

std::mutex& IconsMutex()
{
    static std::mutex m;
    return m;
}

std::set<const void*>& Icons()
{
    static std::set<const void*> icons;
    return icons;
}

// The icon's own size: the largest it was made with, or the system icon size
QSize NaturalSize(const QIcon& icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    QSize best;
    for (const QSize& s : sizes)
        if (s.width() * s.height() > best.width() * best.height())
            best = s;
    return best.isValid() ? best : QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

} // namespace

void QmRegisterIcon(HICON hIcon)
{
    if (!hIcon)
        return;
    std::lock_guard<std::mutex> lock(IconsMutex());
    // DestroyIcon deletes whatever is registered here, so the pointer must be a QIcon made with
    // new. Registering one twice changes nothing, as the set holds an address once.
    Icons().insert(hIcon);
}

BOOL QmIsIcon(HICON hIcon)
{
    std::lock_guard<std::mutex> lock(IconsMutex());
    return hIcon && Icons().count(hIcon) ? TRUE : FALSE;
}

HICON QmCreateIcon(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    auto* icon = new QIcon(QPixmap::fromImage(image));
    QmRegisterIcon(icon);
    return icon;
}

BOOL DestroyIcon(HICON hIcon)
{
    {
        std::lock_guard<std::mutex> lock(IconsMutex());
        // Erasing under the lock decides who deletes: of two calls with the same handle only one
        // finds it, and the other answers FALSE.
        if (!hIcon || !Icons().erase(hIcon))
            return FALSE;
    }
    delete static_cast<QIcon*>(hIcon);
    return TRUE;
}

BOOL DrawIconEx(CDC* hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    if (!hdc || !QmIsIcon(hIcon))
        return FALSE;
    const QIcon& icon = *static_cast<const QIcon*>(hIcon);
    const QSize natural = NaturalSize(icon);
    if (cx == 0)
        cx = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : natural.width();
    if (cy == 0)
        cy = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : natural.height();
    QPainter* p = hdc->Painter();
    if (!p || cx <= 0 || cy <= 0)
        return TRUE;  // a device context without a surface draws nothing
    if (hbrFlickerFreeDraw) {
        const CRect square(x, y, x + cx, y + cy);
        hdc->FillRect(&square, hbrFlickerFreeDraw);
    }
    // Only the corner is converted to device units; cx and cy are used as pixels.
    POINT d{x, y};
    hdc->LPtoDP(&d, 1);
    hdc->PrepareDevicePainter();
    const QRect target(d.x, d.y, cx, cy);
    p->drawPixmap(target, icon.pixmap(natural).scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return TRUE;
}
