#pragma once
// The slide-show image box (type id 8018): pictures of the media folder, one line of the text
// lines each, shown one after another in a CHMISlideShowCtrl, shrunk to fit (never enlarged) and
// centred on the back colour.
//
// A bound value other than 0 runs the show with 3000 ms between pictures, 0 stops it; scripts
// start it with the interval of P_ID_SLIDE_INTERVAL (2000 ms by default) and stop it. A value
// that does not change leaves a running show alone. A picture that does not load is passed
// over, so one bad file never halts the show. The window shows only: the canvas takes the input.
//
// The shape also keeps a second value, clamped to the value range and truncated, which the
// screen model sets from the second variable.
//
// Stored after the library's record: the picture file (an archive string), a media file name
// that the SVG export shows.
#include "platform/win/CWnd.h"
#include "shapes/controls/HMIWndControlShape.h"

#include <QImage>

class CHMISlideShowCtrl : public CWnd {
public:
    static constexpr UINT_PTR kTimerID = 100;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Stores the lines and shows the first picture that loads; without lines the picture stays.
    void SetImageList(const CString& strLines);
    // Counts the pictures, shows the first that loads, and ticks every interval (the window
    // layer clamps the period).
    void Start(const CString& strLines, int nInterval);
    void Stop();
    BOOL IsRunning() const { return m_bRunning; }
    int GetPictureCount() const { return m_nCount; }
    int GetNextIndex() const { return m_nNext; }
    // The index, among the pictures, of the one on show (-1 for none).
    int GetShownIndex() const { return m_nShown; }
    const QImage& GetPicture() const { return m_picture; }
    // Where a picture of that size is drawn in a client area of that size.
    static QRect FitRect(const QSize& picture, const QSize& client);

    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;

    COLORREF m_crBack = RGB(127, 127, 127);

private:
    // Shows the first picture that loads from index nFrom on (wrapping once); its index or -1.
    int ShowFrom(int nFrom);

    CString m_strLines;
    QImage m_picture;
    BOOL m_bRunning = FALSE;
    int m_nNext = 0;
    int m_nCount = 0;
    int m_nShown = -1;
};

class CHMIAnimateImageBoxShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIAnimateImageBoxShape)
public:
    static constexpr int kTypeId = 8018;
    static constexpr int kValueInterval = 3000;

    CHMIAnimateImageBoxShape();
    CHMIAnimateImageBoxShape(const CHMIAnimateImageBoxShape& src);
    CHMIAnimateImageBoxShape& operator=(const CHMIAnimateImageBoxShape& src);
    CQZDrawShape* Copy() override { return new CHMIAnimateImageBoxShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void SetCurrentValue(const double& d) override;

    void StartAnimation();
    void StopAnimation();
    double GetSecondValue() const { return m_dSecondValue; }
    void SetSecondValue(double d);
    CHMISlideShowCtrl* GetSlideShow() const;

    CString m_strPictureFile;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void RefillWindow(CWnd* pWnd) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }
    int GetCreateResult() const override { return TRUE; }

private:
    CString GetLines() const;
    double m_dSecondValue = 0.0;
};
