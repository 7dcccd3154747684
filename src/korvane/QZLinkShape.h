#pragma once
// A link between two ports: a polyline whose ends follow the ports. Either end may be open
// (no port); the link's own points are then kept as they are.
#include "korvane/QZDrawShape.h"

class CQZDrawPortsShape;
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

    // ---- for scripts
    CQZPortShape* FromPort() const { return m_pFromPort; }
    CQZPortShape* ToPort() const { return m_pToPort; }
    // A link may lie on another link (its third end); the library keeps which link, and no
    // port of it, so the third port and node are always null
    CQZPortShape* GetThirdPort() const { return nullptr; }
    CQZDrawPortsShape* ThirdNode() const { return nullptr; }
    CQZLinkShape* GetLayOnLink() const { return m_pLayOnLink; }
    // Lays the link on another (never on itself, nor on a link that lies on this one); null
    // lifts it off. Either link going away lifts it off.
    void SetLayOnLink(CQZLinkShape* pLink);
    // The shapes whose ports the ends lie on
    CQZDrawPortsShape* FromNode() const;
    CQZDrawPortsShape* ToNode() const;
    CQZDrawShape* GetStartShape() const;
    CQZDrawShape* GetEndShape() const;
    // For a port at one end: the shape at the other end (any way, only when the port is the
    // from end, only when it is the to end); null for a port the link does not end on
    CQZDrawShape* GetLinkShape(const CQZPortShape* pPort) const;
    CQZDrawShape* GetLinkToShape(const CQZPortShape* pPort) const;
    CQZDrawShape* GetLinkFromShape(const CQZPortShape* pPort) const;
    BOOL IsFromPort(const CQZPortShape* pPort) const { return pPort && pPort == m_pFromPort; }
    BOOL IsToPort(const CQZPortShape* pPort) const { return pPort && pPort == m_pToPort; }
    // Turns the link round: its ends, points, locks and end port names change places; the
    // arrow types stay with the start and the end, so its arrows point the other way
    void ReverseLink();
    // Lays the points out between the ports again; FALSE when neither end lies on a port
    BOOL RelayoutPoints();
    // Puts an end on another port and lays the link out; a locked end stays where it is
    void SetFromPort(CQZPortShape* pPort);
    void SetToPort(CQZPortShape* pPort);
    // Opens each unlocked end that lies on the port
    void BreakFromPort(CQZPortShape* pPort);
    // Length along the points, rounded to a whole pixel
    int GetTotalDistance() const;
    void EnableOldLayoutStyle(const BOOL& b);
    // Label, end-lock and point-edit switches and the names of the end ports, kept among the
    // custom properties (library ids -106 to -112, QZFormat.h)
    BOOL IsShowLabelBack() const;
    void ShowLabelBack(const BOOL& b);
    BOOL IsShowLabelBorder() const;
    void ShowLabelBorder(const BOOL& b);
    BOOL IsStartLinkLocked() const;
    void LockStartLink(const BOOL& b);
    BOOL IsEndLinkLocked() const;
    void LockEndLink(const BOOL& b);
    BOOL IsAllowPointEdit() const;
    void EnablePointEdit(const BOOL& b);
    CString GetStartPortName() const;
    void SetStartPortName(const CString& s);
    CString GetEndPortName() const;
    void SetEndPortName(const CString& s);

protected:
    // The last step of every layout, with the ends in place: a link class that runs its own
    // route puts its inner points here; the library's link keeps them.
    virtual void RouteInnerPoints(std::vector<POINT>&) {}

private:
    void Layout(std::vector<POINT>& pts, BOOL bTrack);
    // Puts one end (m_pFromPort or m_pToPort) on the port, keeping the port lists true
    void MoveEnd(CQZPortShape*& end, CQZPortShape* pPort);
    CQZPortShape* m_pFromPort = nullptr;
    CQZPortShape* m_pToPort = nullptr;
    int m_nLinkStyle = 0;
    int m_nStartArrow = 0;
    int m_nEndArrow = 0;
    CQZLinkShape* m_pLayOnLink = nullptr;    // not owned; it tells this link when it goes
    std::vector<CQZLinkShape*> m_laidOn;     // the links that lie on this one
};
