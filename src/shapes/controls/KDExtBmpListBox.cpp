#include "shapes/controls/KDExtBmpListBox.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Res.h"

IMPLEMENT_DYNAMIC(KDExtBmpListBox, CListBox)

namespace {
// Destination AND NOT source: clears the picture's pixels and keeps the row where the mask is 0
constexpr DWORD kRopDestAndNotSource = 0x220326;
constexpr int kCellWidth = 20;
constexpr int kCellHeight = 16;
} // namespace

KDExtBmpListBox::KDExtBmpListBox()
{
    if (res::Exists(res::Kind::Bitmap, kPictureId))
        SetPicture(res::Bitmap(kPictureId));
}

KDExtBmpListBox::~KDExtBmpListBox()
{
    m_bmpMask.DeleteObject();
    m_bmpPicture.DeleteObject();
}

BOOL KDExtBmpListBox::SetPicture(const QImage& image)
{
    m_bmpMask.DeleteObject();
    m_bmpPicture.DeleteObject();
    if (image.isNull() || !m_bmpPicture.CreateFromImage(image))
        return FALSE;
    BuildMask();
    return TRUE;
}

// The mask has a 0 where the picture shows its top-left colour and a 1 elsewhere, made as the
// framework makes it: a colour-to-monochrome copy against that background colour, inverted.
void KDExtBmpListBox::BuildMask()
{
    BITMAP bm{};
    if (!m_bmpPicture.GetObject(sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return;
    if (!m_bmpMask.CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr))
        return;
    CDC picDC, maskDC;
    picDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    CBitmap* oldPic = picDC.SelectObject(&m_bmpPicture);
    CBitmap* oldMask = maskDC.SelectObject(&m_bmpMask);
    picDC.SetBkColor(picDC.GetPixel(0, 0));
    maskDC.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &picDC, 0, 0, NOTSRCCOPY);
    maskDC.SelectObject(oldMask);
    picDC.SelectObject(oldPic);
}

CString KDExtBmpListBox::DisplayText(const CString& entry)
{
    CString first = entry, second;
    const int at = entry.ReverseFind('@');
    if (at > 0) {
        first = entry.Left(at);
        second = entry.Mid(at + 1);
    }
    if (first.GetLength() < kPadColumns)
        first += CString(' ', kPadColumns - first.GetLength());
    return first + second;
}

void KDExtBmpListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || int(dis->itemID) == -1 || dis->CtlType != ODT_LISTBOX || !dis->hDC)
        return;
    CDC* dc = dis->hDC;
    const CRect rc(dis->rcItem);
    const bool selected = dis->itemState & ODS_SELECTED;
    const COLORREF oldBack = dc->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const COLORREF oldText = dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));

    const int unit = kBaseUnitX / 4;
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int textTop = (rc.top + rc.bottom - int(tm.tmHeight)) / 2;
    CString entry;
    if (int(dis->itemID) < GetCount())
        GetText(int(dis->itemID), entry);
    const CString shown = DisplayText(entry);
    dc->ExtTextOut(rc.left + 2 * unit + kCellWidth, textTop, ETO_CLIPPED | ETO_OPAQUE, &rc, shown, nullptr);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);

    if (HasPicture()) {
        BITMAP bm{};
        m_bmpPicture.GetObject(sizeof(bm), &bm);
        // The blits cover the picture itself; the rest of the 20-pixel cell is the row's
        // background already, as the three blits would leave it.
        const int w = std::min<int>(kCellWidth, bm.bmWidth);
        const int h = std::min<int>(kCellHeight, bm.bmHeight);
        const int x = unit;
        const int y = rc.top + (rc.Height() - kCellHeight) / 2;
        CDC mem;
        mem.CreateCompatibleDC(dc);
        const COLORREF blitBack = dc->SetBkColor(RGB(255, 255, 255));
        const COLORREF blitText = dc->SetTextColor(RGB(0, 0, 0));
        CBitmap* old = mem.SelectObject(&m_bmpPicture);
        dc->BitBlt(x, y, w, h, &mem, 0, 0, SRCINVERT);
        if (m_bmpMask.GetSafeHandle()) {
            mem.SelectObject(&m_bmpMask);
            dc->BitBlt(x, y, w, h, &mem, 0, 0, kRopDestAndNotSource);
            mem.SelectObject(&m_bmpPicture);
        }
        dc->BitBlt(x, y, w, h, &mem, 0, 0, SRCINVERT);
        mem.SelectObject(old);
        dc->SetTextColor(blitText);
        dc->SetBkColor(blitBack);
    }

    if (dis->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&rc);
}

void KDExtBmpListBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (!mis)
        return;
    // A fresh device context of the list box carries the default font, not the control's
    QImage probe(1, 1, QImage::Format_ARGB32);
    CDC dc(&probe);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    mis->itemHeight = UINT(tm.tmHeight + 6);
}
