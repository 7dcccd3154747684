#pragma once
// CQZCpuUsageShape (type 8007): the push chart with two lines of its own (index 0 green and
// index 1 yellow, width 1) that it feeds itself every 100 ms from a canvas timer, while its
// property 1924 (animation) is on, the screen runs and the shape is at least 18 pixels each
// way. Despite its name the values are pseudo-random (the C run-time's rand): 10..173 clamped
// to the range on line 0, 10..91 on line 1. QueryCpuLoad measures the machine's processor load
// from /proc/stat; nothing draws it.
//
// Stored form: exactly the push chart's.
#include "charts/MyPushChartShape.h"

class CQZCpuUsageShape : public CMyPushChartShape {
    DECLARE_SERIAL(CQZCpuUsageShape)
public:
    static constexpr UINT kTypeId = 8007;

    CQZCpuUsageShape();
    CQZCpuUsageShape(const CQZCpuUsageShape& src);
    CQZCpuUsageShape& operator=(const CQZCpuUsageShape& src);
    ~CQZCpuUsageShape() override;
    CQZDrawShape* Copy() override { return new CQZCpuUsageShape(*this); }

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    void DoAddCustProp() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    int DoAnimate() override;

    BOOL CanAnimate() const;
    void CheckAnimateTimer();
    // Per cent of processor time not idle since the previous call (0 at the first call, or
    // when /proc/stat cannot be read); never waits.
    double QueryCpuLoad();
    int GetTimerId() const { return m_nTimerId; }

private:
    void AddDefaultLines();
    void PushRandom();
    int m_nTimerId = -1;
    unsigned long long m_nLastTotal = 0, m_nLastIdle = 0;
};
