#pragma once
// CHMIAdvanceListBoxShape: an operator list on a screen (type id 611). Its window is a
// CHMILISTBOXEx filled from the shape's text lines, each entry in the Windows colours; the
// shape's value is the index of the selected entry (-1 when none). An operator's choice reports
// the index and the entry text to the canvas; a new value from the bound variable selects the
// entry with that index without reporting it back. A new shape shows "List item0" to
// "List item3". It stores nothing of its own beyond the library's record.
#include "shapes/controls/HMIWndControlShape.h"

class CHMILISTBOXEx;

class CHMIAdvanceListBoxShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIAdvanceListBoxShape)
public:
    static constexpr int kTypeId = 611;
    static constexpr DWORD kStyle = 0x50A00161;

    CHMIAdvanceListBoxShape();
    CHMIAdvanceListBoxShape(const CHMIAdvanceListBoxShape& src);
    CHMIAdvanceListBoxShape& operator=(const CHMIAdvanceListBoxShape& src);
    CQZDrawShape* Copy() override { return new CHMIAdvanceListBoxShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void OnPropertyChange(int nID) override;

    // The selected entry's index; -1 without a selection or a window.
    double GetCurrentValue() const override;
    // Run mode only, and only for a value other than the stored one: selects the entry at the
    // value's integer part. A value that is not a number clears the selection (once: the next
    // one that is not a number is the same value).
    void SetCurrentValue(const double& d) override;

    CHMILISTBOXEx* GetListBox() const;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override { Fill(); }
    void RefillWindow(CWnd* pWnd) override { Fill(); }

private:
    void Fill();
};
