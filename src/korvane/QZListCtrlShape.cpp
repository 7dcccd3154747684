// Record layouts: QZListCtrlShape.h.
#include "korvane/QZListCtrlShape.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiDefs.h"

#include <algorithm>
#include <string>

// Draws a table-like box in which a title band and the field bands share the height equally, with
// two link ports for each field. The fields live in m_fields and the ports in the base's m_ports,
// and what ties them together is the index and side kept in each port. AddField therefore changes
// both lists in one go, then resizes the box and places the ports again. Saving follows the same
// split: the base record carries the ports, and the list's own record adds the fields after it.
IMPLEMENT_SERIAL(CQZListPortShape, CQZPortShape, 0)
IMPLEMENT_SERIAL(CQZListCtrlShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZListCtrlShape, QZ_TYPE_LIST_CTRL, 160, 66)

namespace {
constexpr int kRecordVersion = 1;
constexpr int kPortRecordVersion = 1;
constexpr COLORREF kTitleShade = RGB(208, 220, 236);
constexpr int kTextIndent = 6;
constexpr int kKeyMark = 6;
} // namespace

// ---------------------------------------------------------------- CQZListPortShape

CQZListPortShape::CQZListPortShape()
{
    m_nType = QZ_TYPE_LIST_PORT;
}

// Index and side must travel with the port, or FindPortFromIndex could not tell the ports of a
// copied list apart.
CQZListPortShape& CQZListPortShape::operator=(const CQZListPortShape& src)
{
    CQZPortShape::operator=(src);
    m_nField = src.m_nField;
    m_bRight = src.m_bRight;
    return *this;
}

void CQZListPortShape::Serialize(CArchive& ar)
{
    CQZPortShape::Serialize(ar);
    // The version stands between the base's record and this class's values, in saving as in
    // loading.
    QZSerializeRecordVersion(ar, kPortRecordVersion, "list port");
    if (ar.IsStoring()) {
        ar << m_nField << int(m_bRight);
        return;
    }
    // The side is stored as an int, and any value but 0 reads back as the right side.
    int right = 0;
    ar >> m_nField >> right;
    m_bRight = right != 0;
}

// ---------------------------------------------------------------- CQZListCtrlShape

CQZListCtrlShape::CQZListCtrlShape()
{
    m_nType = QZ_TYPE_LIST_CTRL;
    m_crFill = RGB(255, 255, 255);
}

CQZListCtrlShape& CQZListCtrlShape::operator=(const CQZListCtrlShape& src)
{
    // the base copies the ports, field ports with their index and side
    CQZRectShape::operator=(src);
    m_fields = src.m_fields;
    return *this;
}

BOOL CQZListCtrlShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZRectShape::Create(rc, strCaption);
    // Ports here belong to fields, so whatever ports the base left go before the field list is
    // emptied.
    RemoveAllPorts();
    m_fields.clear();
    return TRUE;
}

BOOL CQZListCtrlShape::AddField(int nIndex, BOOL bKey, BOOL bRequired, const CString& strCaption)
{
    if (int(m_fields.size()) >= kMaxFields)
        return FALSE;
    // The index equal to the size is allowed too and means appending.
    if (nIndex < 0 || nIndex > int(m_fields.size()))
        nIndex = int(m_fields.size());
    // Ports at or after the insertion point move up with their fields. Inserting at 1 in a list of
    // three turns port indexes 1 and 2 into 2 and 3, while 0 stays. This has to come before the
    // new ports are made, or they would be shifted as well.
    for (CQZPortShape* p : m_ports)
        if (auto* lp = dynamic_cast<CQZListPortShape*>(p); lp && lp->GetFieldIndex() >= nIndex)
            lp->SetFieldIndex(lp->GetFieldIndex() + 1);
    m_fields.insert(m_fields.begin() + nIndex, CQZListItem(strCaption, bKey, bRequired));
    for (BOOL right : {FALSE, TRUE}) {
        auto* p = static_cast<CQZListPortShape*>(CreatePortWithClass(RUNTIME_CLASS(CQZListPortShape), 0, 0));
        p->SetFieldIndex(nIndex);
        p->SetRightSide(right);
    }
    // One band taller, the top edge kept (the unturned rectangle; a turned list grows along
    // its own axis about the same centre the library turns it about)
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    // The height comes from the field count, not from the old height. The new field is already
    // counted: a third field gives 22 * (3 + 1) = 88.
    rc.bottom = rc.top + LONG(kRowHeight * (m_fields.size() + 1));
    m_rcPosition = rc;
    // Each insertion changes the number of bands, so the old ports need new fractions as well as
    // the two new ones.
    PlaceFieldPorts();
    OnGeometryChanged();
    return TRUE;
}

void CQZListCtrlShape::PlaceFieldPorts()
{
    // The title takes one band, and the extra half reaches the middle of a field's own band. With
    // two fields there are three bands, so field 0 sits at 1.5 / 3 = 0.5 of the height and field 1
    // at 2.5 / 3, about 0.83.
    const double bands = double(m_fields.size() + 1);
    for (CQZPortShape* p : m_ports)
        if (auto* lp = dynamic_cast<CQZListPortShape*>(p))
            lp->SetFraction(lp->IsRightSide() ? 1.0 : 0.0, (lp->GetFieldIndex() + 1.5) / bands);
}

CQZListPortShape* CQZListCtrlShape::FindPortFromIndex(int nIndex, BOOL bRight) const
{
    // Ports of another class are passed over. Both sides are turned into bool because a BOOL may
    // hold any non-zero number for true.
    for (CQZPortShape* p : m_ports)
        if (auto* lp = dynamic_cast<CQZListPortShape*>(p);
            lp && lp->GetFieldIndex() == nIndex && bool(lp->IsRightSide()) == bool(bRight))
            return lp;
    return nullptr;
}

const CQZListItem* CQZListCtrlShape::GetFieldAt(int nIndex) const
{
    return nIndex >= 0 && size_t(nIndex) < m_fields.size() ? &m_fields[size_t(nIndex)] : nullptr;
}

void CQZListCtrlShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "list");
    if (ar.IsStoring()) {
        ar << int(m_fields.size());
        for (const CQZListItem& f : m_fields)
            ar << f.GetCaption() << int(f.IsKey()) << int(f.IsRequired());
        return;
    }
    // Taken before the count is read, so that the error points at the count itself.
    const ULONGLONG at = ar.GetPosition();
    int n = 0;
    ar >> n;
    // Each field takes at least its empty caption's length byte and two ints
    if (n < 0 || n > kMaxFields || ULONGLONG(n) * 9 > ar.GetRemaining())
        ar.ThrowError(CArchiveException::badIndex, at,
                      "0 to " + std::to_string(kMaxFields) + " list fields, found " + std::to_string(n));
    // The old fields go only once the count has been accepted. No ports are made here, as they
    // came back with the base's record.
    m_fields.clear();
    for (int i = 0; i < n; ++i) {
        CString caption;
        int key = 0, required = 0;
        ar >> caption >> key >> required;
        m_fields.emplace_back(caption, key != 0, required != 0);
    }
}

QZPRect CQZListCtrlShape::BandRect(int i) const
{
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    // The height is divided as a double, so the remainder is spread over the bands. A band's
    // bottom and the next one's top come from the same product, which leaves no gap: in a box 66
    // high with two fields, band 1 runs from 22 to 44 below the top.
    const double h = double(rc.Height()) / double(m_fields.size() + 1);
    return QZPRect(rc.left, LONG(rc.top + h * i), rc.right, LONG(rc.top + h * (i + 1)));
}

void CQZListCtrlShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    const QZPRect title = BandRect(0);
    // The shade keeps one pixel off the left, top and right edges, so the frame drawn by the base
    // stays visible; a very narrow box gives a width of 0, not a negative one.
    pDC->FillSolidRect(title.left + 1, title.top + 1, std::max(0, int(title.Width()) - 2),
                       std::max(0, int(title.Height()) - 1), kTitleShade);
    CQZPVisualProxy* proxy = YJDraw();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const CQZListItem& f = m_fields[i];
        // Band 0 is the title, so field i is drawn in band i + 1.
        QZPRect band = BandRect(int(i) + 1);
        proxy->DoDrawLine(pDC, CPoint(band.left, band.top), CPoint(band.right, band.top));
        band.left += kTextIndent;
        if (f.IsKey()) {
            const int y = int(band.top + band.bottom) / 2;
            pDC->FillSolidRect(band.left, y - kKeyMark / 2, kKeyMark, kKeyMark, m_crFont);
            // The caption moves past the mark: it starts 6 + 6 + 3 = 15 from the left edge for a
            // key field, and 6 for others.
            band.left += kKeyMark + kTextIndent / 2;
        }
        DoDrawText(pDC, f.IsRequired() ? f.GetCaption() + " *" : f.GetCaption(), band,
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE, m_crFont);
    }
    // The title last, over the shade
    DoDrawText(pDC, m_strCaption, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_crFont);
}

BOOL CQZListCtrlShape::GetTextLayout(CString&, QZPRect&, UINT&, COLORREF&) const
{
    return FALSE;  // the list draws its own title
}
