/*
 * Loads a picture from a file or memory, keeps it as a frame list or a still image, and renders it
 * into a memory picture that OnPaint copies to the screen. Load must succeed before Draw, which
 * starts RunAnimation on a worker thread for several frames or paints a still at once. m_lock
 * guards the memory picture and the saved area, which both threads use. The frame list is read
 * without the lock, so it may change only while the thread is stopped, and ReleasePicture
 * therefore stops it first.
 */
#include "shapes/controls/HMIGifWnd.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/sys/ProjectFile.h"
#include "platform/win/PaintDC.h"
#include "shapes/controls/HMIPictureFile.h"
#include "shapes/controls/gif/HMIGifScanner.h"

#include <QCoreApplication>
#include <QPainter>

namespace {
// Converts by component, since a COLORREF keeps red in its lowest byte and a QRgb keeps blue
// there.
QColor ColorOf(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }

}  // namespace

CHMIGifWnd::CHMIGifWnd() = default;

// The thread uses the members of this object, so it has to end before they are destroyed.
CHMIGifWnd::~CHMIGifWnd() { ReleasePicture(); }

BOOL CHMIGifWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // A QPointer turns null when the widget is deleted, which lets a repaint still waiting in the
    // queue find out.
    m_pRepaintTarget = GetWidget();
    return TRUE;
}

void CHMIGifWnd::ReleasePicture()
{
    // Comes before the lock is taken: the thread needs the same lock to finish its frame, so
    // joining it with the lock held would block both.
    StopAnimation();
    std::lock_guard<std::mutex> guard(m_lock);
    m_still = QImage();
    m_frames.clear();
    m_canvas = QImage();
    m_saved = QImage();
    m_rcSaved = QRect();
    m_rcView = RECT{0, 0, 0, 0};
    m_bGif = FALSE;
    m_bPrepared = FALSE;
    m_crBack = 0xFFFFFF;
    m_nCurrentFrame = 0;
    m_nFramesDrawn = 0;
    m_nWidth = m_nHeight = 0;
}

BOOL CHMIGifWnd::Load(LPCTSTR lpszPath)
{
    ReleasePicture();
    // Through the player's open helper: a FIFO in the picture's place is refused at once (and
    // logged there) instead of holding the screen while it opens
    std::string bytes;
    int error = 0;
    if (!projectfile::Read(CString(lpszPath ? lpszPath : ""), bytes, size_t(kMaxPictureFile), &error)) {
        qDebug("Load (file): Error opening file %s\n", lpszPath ? lpszPath : "");
        return FALSE;
    }
    return Load(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

BOOL CHMIGifWnd::LoadStill(const BYTE* pData, size_t nSize)
{
    m_still = HMIDecodePicture(pData, nSize);
    return !m_still.isNull();
}

BOOL CHMIGifWnd::Load(const BYTE* pData, size_t nSize)
{
    ReleasePicture();
    if (LoadData(pData, nSize))
        return TRUE;
    ReleasePicture();  // every failure leaves the window empty
    return FALSE;
}

// Takes one of three ways: data without a GIF header and a GIF of one frame become m_still, a
// longer GIF fills m_frames. It may fail with members half set, which is why Load releases the
// picture again afterwards.
BOOL CHMIGifWnd::LoadData(const BYTE* pData, size_t nSize)
{
    if (!pData) {
        qDebug("Load: Error locking memory\n");
        return FALSE;
    }
    if (!CHMIGifScanner::HasGifHeader(pData, nSize)) {
        if (!LoadStill(pData, nSize))
            return FALSE;
        m_nWidth = m_still.width();
        m_nHeight = m_still.height();
        return PrepareCanvas(m_nWidth, m_nHeight);
    }
    CHMIGifScanner scan(pData, nSize);
    // The size in the header is checked before a frame is decoded or the canvas made, so an
    // oversized screen is refused early.
    if (!scan.IsGif() || !HMIPictureSizeAllowed(scan.GetScreenWidth(), scan.GetScreenHeight()))
        return FALSE;
    m_bGif = TRUE;
    m_nWidth = scan.GetScreenWidth();
    m_nHeight = scan.GetScreenHeight();
    const int count = scan.CountFrames();
    if (count == 0) {
        m_bGif = FALSE;
        return FALSE;
    }
    // m_bGif stays TRUE here, but IsAnimated is FALSE because m_frames is empty, so Draw takes the
    // still path.
    if (count == 1) {
        if (!LoadStill(pData, nSize)) {
            m_bGif = FALSE;
            return FALSE;
        }
        return PrepareCanvas(m_nWidth, m_nHeight);
    }
    scan.Rewind();
    HMIGifFrameBlock block;
    while (int(m_frames.size()) < kMaxFrames && scan.ExtractFrame(block)) {
        const QImage whole = HMIDecodePicture(block.data.data(), block.data.size());
        if (whole.isNull())
            continue;  // a frame that does not decode is dropped; the others keep their order
        HMIGifFrame f;
        f.delay = block.delay;
        f.disposal = block.disposal;
        if (block.hasPlacement) {
            // The decoder places the frame on the whole screen; the frame keeps its own part.
            f.left = block.left;
            f.top = block.top;
            f.width = block.width;
            f.height = block.height;
            f.picture = whole.copy(f.left, f.top, f.width, f.height);
        } else {
            f.width = whole.width();
            f.height = whole.height();
            f.picture = whole;
        }
        m_frames.push_back(std::move(f));
    }
    if (m_frames.empty()) {
        m_bGif = FALSE;
        return FALSE;
    }
    return PrepareCanvas(m_nWidth, m_nHeight);
}

void CHMIGifWnd::DrawRestingPicture()
{
    // The caller holds the lock. A picture that is not playing shows its first frame (or the
    // frame the animation stopped on), never an empty square.
    QPainter p(&m_canvas);
    if (IsAnimated()) {
        const unsigned cur = m_nCurrentFrame.load();
        const HMIGifFrame& f = m_frames[cur < m_frames.size() ? cur : 0];
        if (!f.picture.isNull())
            p.drawImage(QPoint(f.left, f.top), f.picture);
    } else if (!m_still.isNull()) {
        p.drawImage(QRect(0, 0, m_nWidth, m_nHeight), m_still);
    }
}

BOOL CHMIGifWnd::PrepareCanvas(int nWidth, int nHeight)
{
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        // Done before the lock is taken: a paint caused by the resize would lock m_lock too, and a
        // std::mutex cannot be locked twice by one thread.
        SetWindowPos(nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_canvas = QImage(nWidth, nHeight, QImage::Format_ARGB32);
    if (m_canvas.isNull())
        return FALSE;
    // Each load starts with the system's button colour; a caller that wants another one calls
    // SetBackColor afterwards.
    m_crBack = GetSysColor(COLOR_BTNFACE);
    m_canvas.fill(ColorOf(m_crBack));
    m_bPrepared = TRUE;
    DrawRestingPicture();
    return TRUE;
}

void CHMIGifWnd::SetBackColor(COLORREF cr)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_bPrepared)
        return;
    m_crBack = cr;
    m_canvas.fill(ColorOf(cr));
    // While the animation plays, the thread draws its next frame over the new background itself.
    if (!m_bPlaying)
        DrawRestingPicture();
}

QImage CHMIGifWnd::GetPicture() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A deep copy, so the caller's image does not change when the thread draws on.
    return m_canvas.copy();
}

// Sets the index alone and draws nothing: a running animation takes it up after the frame on show,
// a stopped one at the next Draw.
void CHMIGifWnd::SetCurrentFrame(int nIndex)
{
    if (IsAnimated() && nIndex >= 0 && nIndex < int(m_frames.size()))
        m_nCurrentFrame = unsigned(nIndex);
}

// Called on the animation thread, which must not touch widgets, so the update is queued to the
// application's thread.
void CHMIGifWnd::RequestRepaint()
{
    QPointer<QWidget> target = m_pRepaintTarget;
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target] {
                if (target)
                    target->update();
            },
            Qt::QueuedConnection);
}

BOOL CHMIGifWnd::Draw()
{
    if (!m_bPrepared) {
        qDebug("Call one of the CHMIGifWnd::Load() member functions before calling Draw()\n");
        return FALSE;
    }
    if (IsAnimated()) {
        // One animation thread at a time: a second Draw leaves the running one alone.
        if (m_thread.IsRunning())
            return TRUE;
        // Cleared before the thread starts, or its loop would end at once.
        m_bExit = false;
        // Playing from here on, not from when the thread first runs: a stop right after this
        // Draw must find the animation to end
        m_bPlaying = true;
        if (!m_thread.Start(
                [this] {
                    RunAnimation();
                    m_bPlaying = false;
                    return UINT(0);
                },
                "gif animation")) {
            m_bPlaying = false;
            qDebug("Draw: Couldn't start a GIF animation thread\n");
            return FALSE;
        }
        return TRUE;
    }
    if (m_still.isNull())
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        QPainter p(&m_canvas);
        p.drawImage(QRect(0, 0, m_nWidth, m_nHeight), m_still);
    }
    Invalidate(FALSE);
    return TRUE;
}

// For each frame it saves the area if disposal 3 needs it, draws, asks for a repaint, waits for
// the frame's time or a stop, disposes of the frame and moves on. A stop leaves the loop before
// the disposal, so the frame stays visible, and any saved area is kept for the next start to put
// back.
void CHMIGifWnd::RunAnimation()
{
    {
        // A disposal-3 frame interrupted by a stop is undone first.
        std::lock_guard<std::mutex> guard(m_lock);
        const unsigned cur = m_nCurrentFrame.load();
        if (!m_saved.isNull() && cur < m_frames.size() && m_frames[cur].disposal == 3) {
            QPainter p(&m_canvas);
            // Source mode replaces the pixels, alpha included; the default mode would blend the
            // saved area over the frame.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(m_rcSaved.topLeft(), m_saved);
        }
        m_saved = QImage();
    }
    while (!m_bExit) {
        unsigned cur = m_nCurrentFrame.load();
        if (cur >= m_frames.size())
            cur = 0;
        const HMIGifFrame& f = m_frames[cur];
        if (!f.picture.isNull()) {
            const QRect area(f.left, f.top, f.width, f.height);
            {
                // The lock ends with this block, before the wait, so painting is not held up while
                // the frame is on show.
                std::lock_guard<std::mutex> guard(m_lock);
                if (f.disposal == 3) {
                    // Has to be copied before the frame is drawn, as it is what the frame will
                    // cover.
                    m_saved = m_canvas.copy(area);
                    m_rcSaved = area;
                }
                QPainter p(&m_canvas);
                p.drawImage(area.topLeft(), f.picture);
            }
            // The frame's time counts from when it was drawn, before anyone hears of it.
            m_frameTimer.Set(f.delay < 5 ? 100 : LONGLONG(10u * f.delay), 0);
            ++m_nFramesDrawn;
            RequestRepaint();
            if (m_bExit)
                break;
            // The exit event ends the wait early, so a stop does not have to sit out a long delay.
            CSyncObject* waits[] = {&m_exitEvent, &m_frameTimer};
            WaitForMultipleObjects(2, waits, FALSE, INFINITE);
            if (m_bExit)
                break;
            std::lock_guard<std::mutex> guard(m_lock);
            if (f.disposal == 3 && !m_saved.isNull()) {
                QPainter p(&m_canvas);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(m_rcSaved.topLeft(), m_saved);
                m_saved = QImage();
            } else if (f.disposal == 2) {
                QPainter p(&m_canvas);
                p.fillRect(area, ColorOf(m_crBack));
            }
        }
        // A frame index set meanwhile from the interface thread stands.
        unsigned expected = cur;
        // Wraps at the end: with 3 frames, 2 is followed by 0. If index 0 was set from outside
        // while frame 1 showed, the exchange expects 1, finds 0 and leaves it.
        const unsigned next = cur + 1 >= m_frames.size() ? 0 : cur + 1;
        m_nCurrentFrame.compare_exchange_strong(expected, next);
    }
}

// The flag tells the loop to end and the event wakes it from its wait. Both are cleared after the
// join, since the event is a manual-reset one and would cut short the waits of the next animation.
// Must not be called with m_lock held.
void CHMIGifWnd::StopAnimation()
{
    m_bPlaying = false;
    m_bExit = true;
    m_exitEvent.SetEvent();
    if (m_thread.HasThread())
        m_thread.StopAndJoin(5000);
    m_exitEvent.ResetEvent();
    m_bExit = false;
}

void CHMIGifWnd::OnPaint()
{
    CPaintDC dc(this);
    QImage shown;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_canvas.isNull())
            return;
        // A view rectangle without width means the whole picture is shown.
        const bool view = m_rcView.right - m_rcView.left > 0;
        shown = view ? m_canvas.copy(m_rcView.left, m_rcView.top, m_rcView.right - m_rcView.left,
                                     m_rcView.bottom - m_rcView.top)
                     : m_canvas.copy();
    }
    CBitmap bmp;
    if (!bmp.CreateFromImage(shown))
        return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(&bmp);
    dc.BitBlt(0, 0, shown.width(), shown.height(), &mem, 0, 0, SRCCOPY);
    // The bitmap must be out of the context before bmp is destroyed at the end of the method.
    mem.SelectObject(old);
}

void CHMIGifWnd::OnDestroy()
{
    // Ends the thread while the window still exists.
    StopAnimation();
    CWnd::OnDestroy();
}
