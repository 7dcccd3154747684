/*
 * Two proxy classes over different bases answer the diagram library's requests. Both send the
 * dimension text, the toolbox preview and the default properties to the same free functions in
 * QZToolboxServices, so a change there shows in both classes at once. Ports, tooltips, additional
 * drawing and the diagnostics go straight on to the base class. The shared functions keep no
 * changing state; the preview alone reaches outside, as it loads a plug-in library and asks it for
 * an id before it can look for the picture.
 */
#include "ExtSource/render/NewVisualProxy.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPropBag.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QFileInfo>
#include <QImage>
#include <QLibrary>

#include <ostream>

// The second name has to be the direct base from the class declaration, since run-time type checks
// walk that chain. Creation through the run-time class also needs the default constructor.
IMPLEMENT_DYNCREATE(CNewVisualProxy, CQZPGDIPlusProxy)
IMPLEMENT_DYNCREATE(CNewVisualProxy2, CQZPVisualProxy)

namespace QZToolboxServices {

CString DimText(int nValue)
{
    CString s;
    // The cast matches the argument to %u, so -1 would read "4294967295 Pixel".
    s.Format("%u Pixel", unsigned(nValue));
    return s;
}

BOOL PreviewBitmap(const CString& strName, CQZBitmap& bitmap)
{
    if (strName.IsEmpty())
        return TRUE;
    // Only the copy is upper-cased for the test: "Pump.dll" passes as "PUMP.DLL", while the loader
    // still gets the name as it was written.
    CString upper = strName;
    upper.MakeUpper();
    if (upper.GetLength() < 4 || upper.Right(4) != ".DLL")
        return TRUE;
    QLibrary* lib = QZLoadPluginLibrary(strName);
    if (!lib)
        return TRUE;
    using PreviewIdFn = int (*)();
    auto fn = reinterpret_cast<PreviewIdFn>(lib->resolve("QZGetPreviewID"));
    if (!fn)
        return FALSE;
    const int id = fn();
    if (id > 0) {
        const QString base = QFileInfo(lib->fileName()).completeBaseName().toLower();
        // The library brings the resource with it, so it has to be loaded before this path can be
        // opened. Just the low 16 bits of the id count: 65637 asks for bitmap 101.
        // completeBaseName cuts the last extension only, so "Pump.v2.dll" gives "pump.v2".
        const QString path = QString(":/plugins/%1/bitmap/%2").arg(base).arg(id & 0xFFFF);
        CBitmap gdi;
        const QImage img(path);
        if (!img.isNull())
            gdi.CreateFromImage(img.convertToFormat(QImage::Format_ARGB32));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        bitmap.MakeNewBitmap(&dc, &gdi);
    }
    return TRUE;
}

// Rows go behind whatever the array holds, with no check for an id already there; a second call on
// the same array would add them all again.
void AppendDefaultProps(QZPCustPropArray& props)
{
    enum Kind { B, S, I };
    struct Def {
        int id;
        Kind kind;
        int value;
    };
    static const Def defs[] = {
        {2127, S, 0}, {2180, B, 0}, {2181, S, 0}, {2182, I, 0}, {2183, I, 3600}, {2304, B, 0},
        {2303, S, 0}, {2184, I, 8}, {2185, S, 0}, {2191, S, 0}, {2192, S, 0},    {2193, S, 0},
        {2194, S, 0}, {2195, S, 0}, {2196, S, 0}, {2197, S, 0}, {2198, S, 0},    {2199, S, 0},
        {2200, S, 0}, {2201, S, 0}, {2300, S, 0}, {2301, S, 0}, {2302, S, 0},
    };
    for (const Def& d : defs) {
        QZP_CUST_PROP prop;
        prop.nID = d.id;
        // The number of an S row is not used, the property starts as an empty text. {2183, I,
        // 3600} becomes property 2183 with the integer 3600.
        prop.value = d.kind == B   ? QZMakeBoolValue(d.value)
                     : d.kind == I ? QZMakeIntValue(d.value)
                                   : QZMakeStringValue(CString());
        props.push_back(prop);
    }
}
}

// ------------------------------------------------------------------------- CNewVisualProxy

CNewVisualProxy::CNewVisualProxy() = default;
CNewVisualProxy::~CNewVisualProxy() = default;
void CNewVisualProxy::AssertValid() const
{
    CQZPGDIPlusProxy::AssertValid();
}
void CNewVisualProxy::Dump(std::ostream& dc) const
{
    CQZPGDIPlusProxy::Dump(dc);
}
CString CNewVisualProxy::GenerateDimText(int nValue)
{
    return QZToolboxServices::DimText(nValue);
}
void CNewVisualProxy::GenerateDefaultPorts(QZPPortScaleArray* pPorts, const int& nType)
{
    CQZPGDIPlusProxy::GenerateDefaultPorts(pPorts, nType);
}
// The name alone decides the preview; the two numbers and the last argument are ignored.
BOOL CNewVisualProxy::GetBitmap(const CString& strName, CQZBitmap& bitmap, int, int, DWORD)
{
    return QZToolboxServices::PreviewBitmap(strName, bitmap);
}
void CNewVisualProxy::DoGenAddiToolTips(CString& strText, const UINT& nType)
{
    CQZPGDIPlusProxy::DoGenAddiToolTips(strText, nType);
}
void CNewVisualProxy::DoDrawAddiWithType(CDC* pDC, const CRect& rc, const UINT& nType)
{
    CQZPGDIPlusProxy::DoDrawAddiWithType(pDC, rc, nType);
}
// The base's version is not called, so this adds the shared rows and nothing from the base.
void CNewVisualProxy::DoInitDefaultProp(QZPCustPropArray& props)
{
    QZToolboxServices::AppendDefaultProps(props);
}

// ------------------------------------------------------------------------ CNewVisualProxy2

CNewVisualProxy2::CNewVisualProxy2() = default;
CNewVisualProxy2::~CNewVisualProxy2() = default;
void CNewVisualProxy2::AssertValid() const
{
    CQZPVisualProxy::AssertValid();
}
void CNewVisualProxy2::Dump(std::ostream& dc) const
{
    CQZPVisualProxy::Dump(dc);
}
CString CNewVisualProxy2::GenerateDimText(int nValue)
{
    return QZToolboxServices::DimText(nValue);
}
void CNewVisualProxy2::GenerateDefaultPorts(QZPPortScaleArray* pPorts, const int& nType)
{
    CQZPVisualProxy::GenerateDefaultPorts(pPorts, nType);
}
BOOL CNewVisualProxy2::GetBitmap(const CString& strName, CQZBitmap& bitmap, int, int, DWORD)
{
    return QZToolboxServices::PreviewBitmap(strName, bitmap);
}
void CNewVisualProxy2::DoGenAddiToolTips(CString& strText, const UINT& nType)
{
    CQZPVisualProxy::DoGenAddiToolTips(strText, nType);
}
void CNewVisualProxy2::DoDrawAddiWithType(CDC* pDC, const CRect& rc, const UINT& nType)
{
    CQZPVisualProxy::DoDrawAddiWithType(pDC, rc, nType);
}
// Skips the base's version too, which keeps the rows and their order the same under both proxies.
void CNewVisualProxy2::DoInitDefaultProp(QZPCustPropArray& props)
{
    QZToolboxServices::AppendDefaultProps(props);
}
