#pragma once
// CHMIGifWnd: the child window of the animated GIF shape. It shows one picture: an animated GIF
// frame by frame on an animation thread of its own, or any other picture (and a GIF of one
// frame) as a still picture. The GIF is split into its frames by the block scanner
// (gif/HMIGifScanner.h); each frame, a small GIF of its own, is decoded by Qt's image reader,
// and the window does the rest: the frame list, the timing, the disposal methods and a memory
// picture that painting copies to the screen.
//
// The animation thread renders into the memory picture under the window's lock and asks for a
// repaint through a queued call; painting copies the picture under the same lock. Its waits are
// on the steady clock of platform/base, so tests drive it with a ManualClock.
//
// Timing and disposal: a frame shows for 10 x its delay in ms, or 100 ms for a delay below 5
// and for a frame without a graphic control extension (taken as delay 0; a stored delay of
// "none" would rest the animation on that frame for 49 days). Disposal 3 restores what was under
// the frame once its time is over, disposal 2 fills the frame's area with the background colour,
// any other leaves it drawn. After the last frame the animation goes on with frame 0 over what
// the last one left. One animation thread at a time: Draw while it runs changes nothing.
//
// Sizes are bounded: a picture (or GIF screen) beyond the bounds of HMIPictureFile.h is refused,
// and frames beyond kMaxFrames are dropped.
#include "platform/sys/Threads.h"
#include "platform/win/CWnd.h"

#include <QImage>
#include <QPointer>

#include <atomic>
#include <mutex>
#include <vector>

class CHMIGifWnd : public CWnd {
public:
    static constexpr int kMaxFrames = 1024;

    struct HMIGifFrame {
        QImage picture;  // the frame's own rectangle, decoded
        int width = 0, height = 0, left = 0, top = 0;
        unsigned delay = 0;     // hundredths of a second
        unsigned disposal = 0;  // 0 without a graphic control extension
    };

    CHMIGifWnd();
    ~CHMIGifWnd() override;

    // A plain child window; the picture sizes it.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // From a memory block (the caller keeps it) or a file; every failure leaves the window empty.
    // A loaded picture shows its first frame until Draw starts it.
    BOOL Load(const BYTE* pData, size_t nSize);
    BOOL Load(LPCTSTR lpszPath);
    // Starts showing the loaded picture: the animation thread for an animated GIF, else the
    // still picture rendered at once.
    BOOL Draw();
    // Ends the animation thread; the window keeps the last frame drawn.
    void StopAnimation();
    void ReleasePicture();

    BOOL IsAnimated() const { return m_bGif && m_frames.size() > 1; }
    BOOL IsRunning() const { return m_bPlaying.load(); }
    BOOL IsGif() const { return m_bGif; }
    int GetFrameCount() const { return IsAnimated() ? int(m_frames.size()) : 0; }
    const std::vector<HMIGifFrame>& GetFrames() const { return m_frames; }
    // An index outside the frame list is refused (the animation reads the frame there).
    void SetCurrentFrame(int nIndex);
    int GetCurrentFrame() const { return int(m_nCurrentFrame.load()); }
    CSize GetPictureSize() const { return CSize(m_nWidth, m_nHeight); }
    COLORREF GetBackColor() const { return m_crBack; }
    // Only once the memory picture exists: stores the colour and fills the whole picture with
    // it, under the picture's resting frame while it does not play.
    void SetBackColor(COLORREF cr);
    void SetViewRect(const RECT& rc) { m_rcView = rc; }
    void GetViewRect(RECT& rc) const { rc = m_rcView; }
    // A copy of the memory picture, and the count of frames the animation has drawn (tests).
    QImage GetPicture() const;
    long long GetFramesDrawn() const { return m_nFramesDrawn.load(); }

    void OnPaint() override;
    void OnDestroy() override;

private:
    BOOL LoadData(const BYTE* pData, size_t nSize);
    BOOL LoadStill(const BYTE* pData, size_t nSize);
    BOOL PrepareCanvas(int nWidth, int nHeight);
    void DrawRestingPicture();
    void RunAnimation();
    void RequestRepaint();

    RECT m_rcView{0, 0, 0, 0};
    int m_nWidth = 0, m_nHeight = 0;
    COLORREF m_crBack = 0xFFFFFF;
    std::atomic<unsigned> m_nCurrentFrame{0};
    BOOL m_bGif = FALSE;
    std::atomic<bool> m_bPlaying{false};
    std::atomic<bool> m_bExit{false};
    BOOL m_bPrepared = FALSE;
    mutable std::mutex m_lock;  // the memory picture and the saved area
    QImage m_canvas;
    QImage m_saved;
    QRect m_rcSaved;
    QImage m_still;
    std::vector<HMIGifFrame> m_frames;
    CEvent m_exitEvent{FALSE, TRUE};
    CWaitableTimer m_frameTimer;
    CWorkerThread m_thread;
    QPointer<QWidget> m_pRepaintTarget;
    std::atomic<long long> m_nFramesDrawn{0};
};
