#pragma once
// Connection ports and the shapes that carry them. A port sits on its owner at fractions of
// the owner's size (turned with the owner) and keeps the links that end on it; the owner holds
// one reference to each of its ports. Links are not owned by ports.
#include "korvane/QZDrawShape.h"

class CQZLinkShape;
class CQZDrawPortsShape;

// The side of its owner a port is centred on (SetCenterAtSide)
enum QZPPortCenterAtSide : int {
    QZP_PORT_CENTER = 0,
    QZP_PORT_LEFT = 1,
    QZP_PORT_TOP = 2,
    QZP_PORT_RIGHT = 3,
    QZP_PORT_BOTTOM = 4,
};

class CQZPortShape : public CQZDrawShape {
    DECLARE_SERIAL(CQZPortShape)
public:
    CQZPortShape();
    CQZPortShape(const CQZPortShape& src);
    ~CQZPortShape() override;
    CQZPortShape& operator=(const CQZPortShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(double dFracX, double dFracY, CQZDrawPortsShape* pOwner);
    void Serialize(CArchive& ar) override;

    CQZDrawPortsShape* GetParentComp() const;
    // The port's centre in canvas coordinates (follows the owner's position and rotation).
    QZPPoint GetPortCenter() const;
    // Where links end on the port. The link layout asks the port for every end it lays out
    // (CQZLinkShape::RelayoutTrackPoints), so that a port class can spread its links: the
    // library's ports answer their centre, and give no direction for a link to leave by.
    QZPPoint GetLinkPoint() const { return GetPortCenter(); }
    // The same while the port's owner is dragged (its tracking outline).
    virtual QZPPoint GetLinkTrackPoint() const { return GetPortCenter(); }
    virtual QZPPoint GetLinkPointAt(int) const { return GetLinkPoint(); }
    virtual QZPPoint GetLinkTrackPointAt(int) const { return GetLinkTrackPoint(); }
    // The end of a link with ports at both ends.
    virtual QZPPoint GetLinkPointForLink(const CQZLinkShape*) const { return GetPortCenter(); }
    virtual QZPPoint GetLinkTrackPointForLink(const CQZLinkShape*) const { return GetLinkTrackPoint(); }
    // The end of a link whose other end is open, at the point given.
    virtual QZPPoint GetNearestLinkPoint(const POINT&) const { return GetPortCenter(); }
    // The direction in which a link leaves the port, (0, 0) for none: the layout then runs the
    // link straight to its next point. Given the link, its end point, the rectangle the port
    // routes around and the port at the other end (may be null).
    virtual CSize DoGenDirs(CQZLinkShape* pLink, const POINT& pt, const QZPRect& rc, CQZPortShape* pOther);
    virtual CSize DoGenTrackDirs(CQZLinkShape* pLink, const POINT& pt, const QZPRect& rc, CQZPortShape* pOther);
    // Places the port at a canvas point (taken back into the owner's unturned frame).
    void SetLinkPoint(const POINT& pt);
    // A port in the middle of its owner: with the library's around-centre option links to it
    // end on the owner's outline instead of its centre.
    virtual BOOL IsCenterPort() const { return m_dFracX == 0.5 && m_dFracY == 0.5; }
    BOOL CanAddMoreLink() const { return TRUE; }
    // Links between this port and another.
    int NumLinksBetween(const CQZPortShape* pOther) const;
    BOOL IsInSameNode(const CQZPortShape* pOther) const { return pOther && pOther->m_pParentComp == m_pParentComp; }
    double GetFracX() const { return m_dFracX; }
    double GetFracY() const { return m_dFracY; }
    void SetFraction(double x, double y) { m_dFracX = x; m_dFracY = y; }
    int GetPortType() const { return m_nPortType; }
    void SetPortType(int n) { m_nPortType = n; }
    int GetPortConnectType() const { return m_nConnectType; }
    void SetPortConnectType(int n) { m_nConnectType = n; }
    int GetPortWidth() const { return m_nPortWidth; }
    void SetPortWidth(int n) { m_nPortWidth = n; }
    int GetPortHeight() const { return m_nPortHeight; }
    void SetPortHeight(int n) { m_nPortHeight = n; }
    int GetPortIndex() const { return m_nPortIndex; }
    void SetPortIndex(int n) { m_nPortIndex = n; }

    // Links that end on this port (not owned).
    void AddLinkShape(CQZLinkShape* pLink);
    void RemoveLinkShape(CQZLinkShape* pLink);
    BOOL ContainsLink(CQZLinkShape* pLink) const;
    int GetLinkCount() const { return int(m_links.size()); }
    CQZLinkShape* GetLinkAt(int i) const { return m_links[size_t(i)]; }
    BOOL IsLinked() const { return !m_links.empty(); }
    // ---- for scripts
    // Centres the port on a side of its owner (centre: the middle); another value changes nothing
    void SetCenterAtSide(const QZPPortCenterAtSide& side);
    // Of two ports, neither need be this one: on one node, joined by a link, the links between
    BOOL IsInSameNode(const CQZPortShape* a, const CQZPortShape* b) const { return a && a->IsInSameNode(b); }
    BOOL IsLinked(const CQZPortShape* a, const CQZPortShape* b) const { return NumLinksBetween(a, b) > 0; }
    int NumLinksBetween(const CQZPortShape* a, const CQZPortShape* b) const { return a && b ? a->NumLinksBetween(b) : 0; }

    QZPRect GetBoundRect() const override;
    BOOL HitTest(const POINT& pt, int nTolerance) const override;
    void OnDrawFlat(CDC* pDC) override;
    void SVG_GenFill(CString&, CString, CString) override {}

private:
    double m_dFracX = 0.5;
    double m_dFracY = 0.5;
    int m_nPortType = 0;
    int m_nConnectType = 0;
    int m_nPortWidth = 6;
    int m_nPortHeight = 6;
    int m_nPortIndex = 0;
    std::vector<CQZLinkShape*> m_links;
};

class CQZDrawPortsShape : public CQZDrawShape {
    DECLARE_SERIAL(CQZDrawPortsShape)
public:
    CQZDrawPortsShape();
    CQZDrawPortsShape(const CQZDrawPortsShape& src);
    ~CQZDrawPortsShape() override;
    // Copies the library state and makes new ports like the source's (never its links).
    CQZDrawPortsShape& operator=(const CQZDrawPortsShape& src);
    CQZDrawShape* Copy() override;

    // Creates the shape and its default ports (the visual proxy's default placements).
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void SetModel(CQZDataModel* pModel) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;

    CQZPortShape* CreateDefaultPort(double dFracX, double dFracY);
    // A port of the given class (CQZPortShape or one derived from it); the shape keeps it.
    CQZPortShape* CreatePortWithClass(CRuntimeClass* pClass, double dFracX, double dFracY);
    void RemoveAllPorts();
    void RemovePort(CQZPortShape* pPort);
    int GetPortsCount() const { return int(m_ports.size()); }
    CQZPortShape* GetPortAt(int i) const;
    // The port that carries the index (ports are numbered from 0 in the order made), or null.
    CQZPortShape* GetPortByIndex(int nIndex) const;
    CQZPortShape* GetCenterPort() const;
    // The link graph. A link leaves the shape whose port is its from end and arrives at the
    // shape of its to end. Each list holds an element once, in the order met: ports in their
    // order, then each port's links in theirs; the chains are walked breadth first and never
    // list the shape itself.
    // Links ending on any of the ports, those leaving and those arriving.
    std::vector<CQZLinkShape*> GetAllLinks() const;
    std::vector<CQZLinkShape*> GetAllFromLinks() const;
    std::vector<CQZLinkShape*> GetAllToLinks() const;
    // The shapes at the other end of those links
    std::vector<CQZDrawPortsShape*> GetAllLinkShapes() const;
    std::vector<CQZDrawPortsShape*> GetAllLinkFromShapes() const;
    std::vector<CQZDrawPortsShape*> GetAllLinkToShapes() const;
    // The shapes reached along chains of links: either way, leaving only, arriving only
    std::vector<CQZDrawPortsShape*> GetShapesLinked() const;
    std::vector<CQZDrawPortsShape*> GetShapesLinkedFrom() const;
    std::vector<CQZDrawPortsShape*> GetShapesLinkedTo() const;

    // ---- for scripts
    // Where CreateDefaultPortExt puts a port (the library spells the type so)
    enum PortPositon {
        PORT_CENTER = 0,
        PORT_LEFT = 1,
        PORT_TOP = 2,
        PORT_RIGHT = 3,
        PORT_BOTTOM = 4,
        PORT_TOP_LEFT = 5,
        PORT_TOP_RIGHT = 6,
        PORT_BOTTOM_LEFT = 7,
        PORT_BOTTOM_RIGHT = 8,
    };
    // A port at the position; null for a value that names none
    CQZPortShape* CreateDefaultPortExt(PortPositon pos);
    void HideAllPorts();
    // A link joins one of this shape's ports and one of the other's
    BOOL IsShapeLinked(const CQZDrawPortsShape* pOther) const;
    // Opens the ends of every link on the shape's ports (the links stay on the screen)
    void RemoveAllLinks();
    // The port made at these fractions of the shape (CreateDefaultPort's), by its name or first
    // key (case-blind), by its index as its id; null when there is none
    CQZPortShape* FindPort(double dFracX, double dFracY) const;
    CQZPortShape* FindPortByName(const CString& strName) const;
    CQZPortShape* FindPortByKey1(const CString& strKey) const;
    CQZPortShape* FindPortByID(const int& nID) const { return GetPortByIndex(nID); }
    // Of a link that ends on the shape: it leaves here; the port here and the port and the shape
    // at the other end (null when the link does not end on the shape)
    BOOL IsLinkFrom(const CQZLinkShape* pLink) const;
    CQZPortShape* GetPortOnLink(const CQZLinkShape* pLink) const;
    CQZPortShape* GetOtherEndPortOnLink(const CQZLinkShape* pLink) const;
    CQZDrawShape* GetOtherEndShapeOnLink(const CQZLinkShape* pLink) const;
    // Collapsed or expanded: a state scripts keep on the shape (library id -113, QZFormat.h);
    // ExpandAll expands the shape and every shape reached along the links leaving it
    void Collapse();
    BOOL IsExpanded() const;
    void Expand();
    void ExpandAll();

    void OnGeometryChanged() override;
    using CQZDrawShape::CalcExtendBoundRect;
    QZPRect CalcExtendBoundRect() const override;
    virtual void OnDrawPorts(CDC* pDC);
    void OnDraw(CDC* pDC) override;

protected:
    void AdoptPort(CQZPortShape* pPort);
    std::vector<CQZPortShape*> m_ports;

private:
    enum class LinkWay { Any, Leaving, Arriving };
    std::vector<CQZLinkShape*> LinksOf(LinkWay way) const;
    std::vector<CQZDrawPortsShape*> NeighboursOf(LinkWay way) const;
    std::vector<CQZDrawPortsShape*> ReachedBy(LinkWay way) const;
};

// While an object of this class lives, port marks are collected instead of drawn, and painted
// together when it ends (the canvas draws a page's marks in one pass, over its shapes).
class CQZPortMarkBatch {
public:
    explicit CQZPortMarkBatch(CDC* pDC);
    ~CQZPortMarkBatch();
    CQZPortMarkBatch(const CQZPortMarkBatch&) = delete;
    CQZPortMarkBatch& operator=(const CQZPortMarkBatch&) = delete;
    static CQZPortMarkBatch* Current();
    void Add(const QZPRect& rc, COLORREF cr) { m_marks.push_back({rc, cr}); }

private:
    struct Mark {
        QZPRect rc;
        COLORREF cr;
    };
    CDC* m_pDC;
    CQZPortMarkBatch* m_pOuter;
    std::vector<Mark> m_marks;
};
