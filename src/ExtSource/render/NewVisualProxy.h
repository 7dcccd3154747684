#pragma once
// The visual proxy class the application registers with the diagram library at start-up
// (QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS)): the GDI+ proxy plus the designer and
// toolbox services of the player. CNewVisualProxy2 offers the same services over the library's
// plain GDI drawing; nothing registers it.
#include "ExtSource/QZPGDIPlusProxy.h"

class CNewVisualProxy : public CQZPGDIPlusProxy {
    DECLARE_DYNCREATE(CNewVisualProxy)
public:
    CNewVisualProxy();
    ~CNewVisualProxy() override;
    void AssertValid() const override;
    void Dump(std::ostream& dc) const override;

    CString GenerateDimText(int nValue) override;
    void GenerateDefaultPorts(QZPPortScaleArray* pPorts, const int& nType) override;
    BOOL GetBitmap(const CString& strName, CQZBitmap& bitmap, int n1, int n2, DWORD dw) override;
    void DoGenAddiToolTips(CString& strText, const UINT& nType) override;
    void DoDrawAddiWithType(CDC* pDC, const CRect& rc, const UINT& nType) override;
    void DoInitDefaultProp(QZPCustPropArray& props) override;
};

class CNewVisualProxy2 : public CQZPVisualProxy {
    DECLARE_DYNCREATE(CNewVisualProxy2)
public:
    CNewVisualProxy2();
    ~CNewVisualProxy2() override;
    void AssertValid() const override;
    void Dump(std::ostream& dc) const override;

    CString GenerateDimText(int nValue) override;
    void GenerateDefaultPorts(QZPPortScaleArray* pPorts, const int& nType) override;
    BOOL GetBitmap(const CString& strName, CQZBitmap& bitmap, int n1, int n2, DWORD dw) override;
    void DoGenAddiToolTips(CString& strText, const UINT& nType) override;
    void DoDrawAddiWithType(CDC* pDC, const CRect& rc, const UINT& nType) override;
    void DoInitDefaultProp(QZPCustPropArray& props) override;
};

// The services both classes share.
namespace QZToolboxServices {
// "%u Pixel".
CString DimText(int nValue);
// The toolbox preview of a shape plug-in library (a name ending in ".dll", any case). The
// library is loaded from the plug-in folder only; its export QZGetPreviewID gives the id of the
// preview bitmap, which the library carries as the Qt resource ":/plugins/<name>/bitmap/<id>"
// (<name> the library's file name without extension, lower case). FALSE only when the library
// loads but lacks the export; every other case returns TRUE, the bitmap untouched on failure.
BOOL PreviewBitmap(const CString& strName, CQZBitmap& bitmap);
// The 23 custom properties the player gives every shape.
void AppendDefaultProps(QZPCustPropArray& props);
}
