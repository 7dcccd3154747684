/*
 * Hands out cursor handles that are plain addresses, either of a record in the constant table of
 * standard shapes or of a QCursor cached per resource id, and resolves a handle by comparing it
 * with those addresses. SetCursor keeps at most one entry of its own on Qt's override stack and
 * the wait cursor adds at most one above it, so each restoreOverrideCursor pops the entry that its
 * own flag stands for.
 */
#include "platform/win/Cursor.h"

#include "platform/win/Res.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>

#include <map>
#include <memory>

namespace {

struct StdCursor {
    UINT_PTR id;
    Qt::CursorShape shape;
};
// Handles are the addresses of these records
const StdCursor kCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor},      {32651, Qt::WhatsThisCursor},
};

HCURSOR g_current = nullptr;
bool g_overridden = false;
int g_waitLevel = 0;
bool g_waitShown = false;

// Pushes or pops a single override however deep the levels nest, since Qt stacks overrides and a
// second push would need a second pop. Without an application object g_waitShown stays as it was,
// so a later call can still show the cursor.
void ShowWait(bool on)
{
    if (!qApp || on == g_waitShown)
        return;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    g_waitShown = on;
}

// Cursors of the player's resources, by id; the handles are the addresses of the entries
std::map<UINT, std::unique_ptr<QCursor>>& ResourceCursors()
{
    static std::map<UINT, std::unique_ptr<QCursor>> m;
    return m;
}

const QCursor* AsResourceCursor(HCURSOR h)
{
    for (const auto& [id, c] : ResourceCursors())
        if (c.get() == h)
            return c.get();
    return nullptr;
}

} // namespace

HCURSOR LoadCursor(HINSTANCE, LPCTSTR lpCursorName)
{
    // The id travels in the pointer value itself and is never read as text; a value above 0xFFFF
    // finds nothing.
    UINT_PTR id = reinterpret_cast<UINT_PTR>(lpCursorName);
    for (const StdCursor& c : kCursors)
        if (c.id == id)
            return const_cast<StdCursor*>(&c);
    if (id == 0 || id > 0xFFFF || !res::Exists(res::Kind::Cursor, UINT(id)))
        return nullptr;
    // The map holds pointers, so a QCursor keeps its address, and with it its handle, while
    // further ids are added.
    auto& slot = ResourceCursors()[UINT(id)];
    if (!slot) {
        const res::CursorImage ci = res::Cursor(UINT(id));
        slot = std::make_unique<QCursor>(QPixmap::fromImage(ci.image), ci.hotSpot.x(), ci.hotSpot.y());
    }
    return slot.get();
}

int QmCursorShape(HCURSOR h)
{
    for (const StdCursor& c : kCursors)
        if (&c == h)
            return c.shape;
    if (AsResourceCursor(h))
        return Qt::BitmapCursor;
    return Qt::ArrowCursor;
}

QCursor QmCursorOf(HCURSOR h)
{
    if (const QCursor* c = AsResourceCursor(h))
        return *c;
    return QCursor(Qt::CursorShape(QmCursorShape(h)));
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_current;
    g_current = hCursor;
    if (!qApp)
        return old;
    // The wait cursor stays above whatever is set meanwhile
    if (g_waitShown)
        return old;
    // The former override comes off first, or the new one would pile up on it; a null handle then
    // leaves none.
    if (g_overridden) {
        QApplication::restoreOverrideCursor();
        g_overridden = false;
    }
    if (hCursor) {
        QApplication::setOverrideCursor(QmCursorOf(hCursor));
        g_overridden = true;
    }
    return old;
}

HCURSOR GetCursor() { return g_waitShown ? LoadCursor(nullptr, IDC_WAIT) : g_current; }

void AfxBeginWaitCursor()
{
    ++g_waitLevel;
    ShowWait(true);
}

void AfxEndWaitCursor()
{
    if (g_waitLevel > 0)
        --g_waitLevel;
    if (g_waitLevel == 0)
        ShowWait(false);
}

void AfxRestoreWaitCursor() { ShowWait(g_waitLevel > 0); }

int AfxWaitCursorLevel() { return g_waitLevel; }
