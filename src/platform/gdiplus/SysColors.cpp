/*
 * Answers system colour queries from a constant table and hands out one shared brush for each
 * index. Both functions take the same index and check it against the table's size, but each has
 * its own answer for a bad one. Brushes are made at the first request and kept in a static array,
 * so a caller borrows the handle and never owns it.
 */
#include "platform/gdiplus/SysColors.h"

#include "platform/gdiplus/GdiObjects.h"

#include <array>
#include <memory>

namespace {
// The position in the table is the colour's index, so an entry may not be removed or moved. The
// unused entry 25 keeps those after it in place: index 26 gives RGB(0, 0, 128).
constexpr std::array<COLORREF, 31> kClassic = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // (unused index 25)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(49, 106, 197),   // COLOR_MENUHILIGHT
    RGB(236, 233, 216),  // COLOR_MENUBAR
};
}  // namespace

COLORREF GetSysColor(int nIndex)
{
    // An index outside 0 to 30 gives 0, which is also the value of black, so the result alone does
    // not tell a bad index from a black entry.
    if (nIndex < 0 || nIndex >= int(kClassic.size()))
        return 0;
    return kClassic[size_t(nIndex)];
}

HBRUSH GetSysColorBrush(int nIndex)
{
    static std::array<std::unique_ptr<CBrush>, kClassic.size()> brushes;
    if (nIndex < 0 || nIndex >= int(kClassic.size()))
        return nullptr;
    // A reference into the array, so that the brush made below stays there for the next request
    // with this index.
    auto& b = brushes[size_t(nIndex)];
    if (!b) {
        b = std::make_unique<CBrush>();
        b->CreateSysColorBrush(nIndex);
        b->MakeStock();
    }
    return *b;
}
