#pragma once
// A link between two ports: a polyline whose ends follow the ports. Either end may be open
// (no port); the link's own points are then kept as they are.
#include "korvane/QZDrawShape.h"

class CQZPortShape;

class CQZLinkShape : public CQZDrawShape {
    DECLARE_SERIAL(CQZLinkShape)
public:
    CQZLinkShape();
    CQZLinkShape(const CQZLinkShape& src);
    ~CQZLinkShape() override;
    // Copies geometry and look; a copy starts unconnected.
    CQZLinkShape& operator=(const CQZLinkShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    // Along the points (at least two: one point is taken twice)
    BOOL Create(const POINT* pts, int nCount);
    // Connects the two ends (either may be null) and lays the points out.
    void ConnectPorts(CQZPortShape* pFrom, CQZPortShape* pTo);
    void Disconnect();
    CQZPortShape* GetFromPort() const { return m_pFromPort; }
    CQZPortShape* GetToPort() const { return m_pToPort; }
    CQZPortShape* GetOtherPort(const CQZPortShape* pPort) const;
    // Lays the link out between its ports. Each end asks its port where it goes: with ports at
    // both ends GetLinkPointForLink, with the other end open GetNearestLinkPoint of that end.
    // When a port names a direction for the link to leave by (DoGenDirs), a link of the old
    // layout style is routed square: it leaves and enters along the directions, turning once
    // (or twice when both run the same way), and its inner points are the layout's; otherwise
    // the inner points stay as they are. With the library's around-centre option an end on a
    // centre port (IsCenterPort) moves from the centre out to the owner's edge.
    void RelayoutTrackPoints();
    // The same for the tracking copies while a shape is dragged (GetLinkTrackPointForLink,
    // DoGenTrackDirs); the link's own points stay.
    void TrackRelayout();
    BOOL IsOldLayoutStyle() const { return m_nLinkStyle == 0; }
    int GetLinkStyle() const { return m_nLinkStyle; }
    void SetLinkStyle(int n) { m_nLinkStyle = n; }
    int GetStartArrowType() const override { return m_nStartArrow; }
    void SetStartArrowType(int n) { m_nStartArrow = n; }
    void SetStartArrowType2(const int& n) override { SetStartArrowType(n); }
    int GetEndArrowType() const override { return m_nEndArrow; }
    void SetEndArrowType(int n) { m_nEndArrow = n; }
    void SetEndArrowType2(const int& n) override { SetEndArrowType(n); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;

    // Called by a port that is going away.
    void OnPortDeleted(CQZPortShape* pPort);

private:
    void Layout(std::vector<POINT>& pts, BOOL bTrack);
    CQZPortShape* m_pFromPort = nullptr;
    CQZPortShape* m_pToPort = nullptr;
    int m_nLinkStyle = 0;
    int m_nStartArrow = 0;
    int m_nEndArrow = 0;
};
