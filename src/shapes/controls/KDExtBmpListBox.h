#pragma once
// KDExtBmpListBox: an owner-drawn list box that shows the same small picture in front of every
// entry and the entry's text in two columns. Dialogs subclass one of their list-box controls
// with it (DDX_Control); the control must be owner-drawn and keep its strings
// (LBS_OWNERDRAWVARIABLE or LBS_OWNERDRAWFIXED with LBS_HASSTRINGS), else it draws as an
// ordinary list box.
//
// An entry's text "first@second" (the last "@", when it is not the first character) shows as
// the first column padded with spaces to 24 characters, then the second column; any other text
// shows whole as the first column. The columns line up only in a fixed-pitch font.
//
// The picture is bitmap resource 18044 (16 x 16); its top-left pixel colour is transparent and
// shows the row's background. Without the resource the entries are drawn without a picture.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Controls.h"

#include <QImage>

class KDExtBmpListBox : public CListBox {
    DECLARE_DYNAMIC(KDExtBmpListBox)
public:
    static constexpr UINT kPictureId = 18044;
    // Pixels per four horizontal dialog units of the system font, the unit the layout of a
    // row is measured in (GetDialogBaseUnits of the system font: 8 x 16).
    static constexpr int kBaseUnitX = 8;
    static constexpr int kPadColumns = 24;

    KDExtBmpListBox();
    ~KDExtBmpListBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override { return CListBox::OnCreate(lpCreateStruct); }
    void OnDestroy() override { CListBox::OnDestroy(); }

    // The text a row shows for an entry's text (the columns, padded)
    static CString DisplayText(const CString& entry);
    // Replaces the picture (and builds its mask again); FALSE for an empty image
    BOOL SetPicture(const QImage& image);
    BOOL HasPicture() const { return m_bmpPicture.GetSafeHandle() != nullptr; }
    CBitmap& GetPicture() { return m_bmpPicture; }
    CBitmap& GetMask() { return m_bmpMask; }

private:
    void BuildMask();

    CBitmap m_bmpPicture;
    CBitmap m_bmpMask;
};
