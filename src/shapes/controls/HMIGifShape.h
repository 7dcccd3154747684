#pragma once
// CHMIGifShape: a GIF (or any picture Qt reads) from the media folder, shown in a CHMIGifWnd
// (type id 7834). The bound value shows it: 0 stops it on its first frame, any other value
// animates it. Only a change between the two acts: a value refreshed every polling
// step with the same meaning leaves a running animation alone. Scripts play, stop and step it
// through the GIF script host, which writes m_strGifFile directly (that alone loads nothing).
// After a load the shape measures the picture + 10 pixels each way, its top-left kept.
//
// The window shows only: it stays disabled, so the operator's input reaches the canvas.
//
// Stored after the library's record: the file name (an archive string), relative to the media
// folder.
#include "shapes/controls/HMIWndControlShape.h"

class CHMIGifWnd;

class CHMIGifShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIGifShape)
public:
    static constexpr int kTypeId = 7834;

    CHMIGifShape();
    // Copies keep the file name and the frame value (the copy shows the same picture).
    CHMIGifShape(const CHMIGifShape& src);
    CHMIGifShape& operator=(const CHMIGifShape& src);
    CQZDrawShape* Copy() override { return new CHMIGifShape(*this); }
    void Serialize(CArchive& ar) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    // Run mode only.
    void SetCurrentValue(const double& d) override;

    // Stops, then loads the file again (its first frame until Draw); nothing without a window,
    // or when the name does not resolve inside the media folder, has no extension or names no
    // file.
    int ReloadGifFile(int = 0);
    void FitToPicture();
    CRect GetAnchoredRect(int nWidth, int nHeight) const;
    void PlayGif();
    void StopGif();
    int GetFrameCount() const;
    void SetCurrentFrame(int nIndex);
    double GetFrameValue() const { return m_dFrameValue; }
    // Clamped to the value range and truncated: the frame shown next.
    void SetFrameValue(const double& d);

    CHMIGifWnd* GetGifWnd() const;

    double m_dFrameValue = 0.0;
    CString m_strGifFile;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }
    QZPRect GetWindowRect() const override;

private:
    // The animation is shown (a non-zero value, or the start of a running screen).
    BOOL m_bShowing = FALSE;
    BOOL m_bValueSeen = FALSE;
};
