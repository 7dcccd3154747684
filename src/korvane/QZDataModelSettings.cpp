// The screen model's editing settings, page geometry, printing and page user properties, and
// the undo history of its base. The plain settings are stored and read back in the header.
#include "korvane/QZDataModel.h"

#include "korvane/QZBackShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZModelPrinter.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPortShape.h"

#include <QLocale>

#include <cmath>

// ---------------------------------------------------------------- undo history

void CQZDataModelBase::Trim(std::deque<std::unique_ptr<CQZUndoAction>>& list, int nMax)
{
    if (nMax < 0)
        return;
    while (list.size() > size_t(nMax))
        list.pop_front();
}

void CQZDataModelBase::AddUndoAction(std::unique_ptr<CQZUndoAction> pAction)
{
    if (!pAction)
        return;
    m_redo.clear();
    m_undo.push_back(std::move(pAction));
    Trim(m_undo, m_nMaxUndo);
}

BOOL CQZDataModelBase::Undo()
{
    if (m_undo.empty())
        return FALSE;
    std::unique_ptr<CQZUndoAction> a = std::move(m_undo.back());
    m_undo.pop_back();
    a->Undo();
    m_redo.push_back(std::move(a));
    Trim(m_redo, m_nMaxRedo);
    return TRUE;
}

BOOL CQZDataModelBase::Redo()
{
    if (m_redo.empty())
        return FALSE;
    std::unique_ptr<CQZUndoAction> a = std::move(m_redo.back());
    m_redo.pop_back();
    a->Redo();
    m_undo.push_back(std::move(a));
    Trim(m_undo, m_nMaxUndo);
    return TRUE;
}

void CQZDataModelBase::ResetHistory()
{
    // Moved out first: an action's shape may call back into the model as it goes.
    auto undo = std::move(m_undo);
    auto redo = std::move(m_redo);
    m_undo.clear();
    m_redo.clear();
}

void CQZDataModelBase::SetMaxUndoActionCount(const int& n)
{
    m_nMaxUndo = n;
    Trim(m_undo, m_nMaxUndo);
}

void CQZDataModelBase::SetMaxRedoActionCount(const int& n)
{
    m_nMaxRedo = n;
    Trim(m_redo, m_nMaxRedo);
}

// ---------------------------------------------------------------- grid, units, background

int CQZDataModel::GetGridX() const
{
    return int(std::lround(m_dGridX));
}

int CQZDataModel::GetGridY() const
{
    return int(std::lround(m_dGridY));
}

void CQZDataModel::SetUIScale(const QZPFraction& f, BOOL bUpdate)
{
    m_uiScale = f;
    if (bUpdate)
        SetRectsDirty();
}

void CQZDataModel::EndEditingBack(BOOL)
{
    // The background's shapes are the background's whether kept or not: nothing to hand back.
    m_bEditingBack = FALSE;
    SetRectsDirty();
}

// ---------------------------------------------------------------- page geometry

void CQZDataModel::SetPagePosition(double x, double y)
{
    QZPRect rc = m_rcPage;
    rc.OffsetRect(int(std::lround(x)) - rc.left, int(std::lround(y)) - rc.top);
    SetPagePosition(rc);
}

void CQZDataModel::SetPageSize(int cx, int cy)
{
    SetPagePosition(QZPRect(m_rcPage.left, m_rcPage.top, m_rcPage.left + cx, m_rcPage.top + cy));
}

void CQZDataModel::OffsetCanvas(const POINT& pt)
{
    if (pt.x == 0 && pt.y == 0)
        return;
    for (CQZDrawShape* s : m_shapes)
        s->MoveShape(pt.x, pt.y);
    QZPRect rc = m_rcPage;
    rc.OffsetRect(pt.x, pt.y);
    SetPagePosition(rc);
    SetModifiedFlag();
    SetRectsDirty();
}

void CQZDataModel::SetPageWidthWithPrintPages(int n)
{
    if (n < 1)
        return;
    m_nPagesAcross = n;
    if (m_bLockWithPages)
        ChangePositionWithPages(m_nPagesAcross, m_nPagesDown);
}

void CQZDataModel::SetPageHeightWithPrintPages(int n)
{
    if (n < 1)
        return;
    m_nPagesDown = n;
    if (m_bLockWithPages)
        ChangePositionWithPages(m_nPagesAcross, m_nPagesDown);
}

void CQZDataModel::ChangePositionWithPages(int nAcross, int nDown)
{
    if (nAcross < 1 || nDown < 1)
        return;
    m_nPagesAcross = nAcross;
    m_nPagesDown = nDown;
    const QZPRect printable = GetPrintPageSize();
    SetPageSize(printable.Width() * nAcross, printable.Height() * nDown);
    ReCalPrintPosition();
}

// ---------------------------------------------------------------- printing

CQZModelPrinter& CQZDataModel::GetPrinter()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<CQZModelPrinter>();
    return *m_pPrinter;
}

void CQZDataModel::UpdatePrinter()
{
    GetPrinter();
    ReCalPrintPosition();
}

CString CQZDataModel::GetDefaultPrinter2() { return GetPrinter().GetDefaultPrinterName(); }
BOOL CQZDataModel::SetPrintPageSize(short nPaper)
{
    if (!GetPrinter().SetPaper(nPaper))
        return FALSE;
    ReCalPrintPosition();
    return TRUE;
}
CString CQZDataModel::GetPrintDriverName() { return GetPrinter().GetDriverName(); }
CString CQZDataModel::GetPrintDeviceName() { return GetPrinter().GetDeviceName(); }
short CQZDataModel::GetPrintOrientation() { return GetPrinter().GetOrientation(); }
BOOL CQZDataModel::SetPrintOrientation(short n)
{
    if (!GetPrinter().SetOrientation(n))
        return FALSE;
    ReCalPrintPosition();
    return TRUE;
}
short CQZDataModel::GetPrintPaperLength() { return GetPrinter().GetPaperLength(); }
short CQZDataModel::GetPrintPaperWidth() { return GetPrinter().GetPaperWidth(); }
void CQZDataModel::SetPrintPaperWidth(short n)
{
    if (GetPrinter().SetUserPaper(n, GetPrinter().GetPaperLength()))
        ReCalPrintPosition();
}
CString CQZDataModel::GetPaperName() { return GetPrinter().GetPaperName(); }
short CQZDataModel::GetPrinterColorMode() { return GetPrinter().GetColorMode(); }
void CQZDataModel::SetPrinterGrayscaleMode(BOOL b) { GetPrinter().SetGrayscale(b); }
void CQZDataModel::AddUserPrinterPaperSize(short nWidth, short nLength)
{
    if (GetPrinter().SetUserPaper(nWidth, nLength))
        ReCalPrintPosition();
}
short CQZDataModel::GetPrintNumCopies() { return GetPrinter().GetCopies(); }
void CQZDataModel::SetPrintNumCopies(short n) { GetPrinter().SetCopies(n); }
BOOL CQZDataModel::GetDuplexMode() { return GetPrinter().GetDuplex() != 1; }
void CQZDataModel::SetPrintDuplexMode(short n) { GetPrinter().SetDuplex(n); }
BOOL CQZDataModel::IsPrinterOK() { return GetPrinter().IsOK(); }

void CQZDataModel::ValidatePrinter()
{
    if (!GetPrinter().IsOK())
        ResetAppPrinter();
}

void CQZDataModel::ResetAppPrinter()
{
    GetPrinter().Reset();
    ReCalPrintPosition();
}

BOOL CQZDataModel::IsMarginsMeasureInches()
{
    return QLocale().measurementSystem() != QLocale::MetricSystem;
}

CSize CQZDataModel::GetPrinterPaperSize()
{
    // Tenths of a millimetre to the page's 96 units per inch
    CQZModelPrinter& p = GetPrinter();
    return CSize(int(std::lround(p.GetPaperWidth() * 96.0 / 254.0)), int(std::lround(p.GetPaperLength() * 96.0 / 254.0)));
}

void CQZDataModel::SetPrinterPageMargin(const QZPRect& rc)
{
    m_rcPrinterMargin = rc;
    ReCalPrintPosition();
}

QZPRect CQZDataModel::GetPrintPageSize()
{
    const CSize paper = GetPrinterPaperSize();
    QZPRect rc(m_rcPrinterMargin.left, m_rcPrinterMargin.top, paper.cx - m_rcPrinterMargin.right,
               paper.cy - m_rcPrinterMargin.bottom);
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

QZPRect CQZDataModel::GetPrintPosition()
{
    if (!m_bPrintPositionSet)
        ReCalPrintPosition();
    return m_rcPrintPosition;
}

void CQZDataModel::ReCalPrintPosition()
{
    const QZPRect printable = GetPrintPageSize();
    const int w = int(std::lround(m_rcPage.Width() * double(m_fPrintXScale)));
    const int h = int(std::lround(m_rcPage.Height() * double(m_fPrintYScale)));
    m_rcPrintPosition = QZPRect(printable.left, printable.top, printable.left + w, printable.top + h);
    m_bPrintPositionSet = TRUE;
}

// ---------------------------------------------------------------- page user properties

namespace {

template <class Make>
BOOL AddModelUserProperty(CQZPropertyBag& bag, std::vector<std::pair<int, CString>>& names, long nID,
                          const CString& strName, Make make)
{
    if (nID < INT_MIN || nID > INT_MAX || bag.Has(int(nID)))
        return FALSE;
    bag.Put(int(nID), make());
    names.emplace_back(int(nID), strName);
    return TRUE;
}

} // namespace

BOOL CQZDataModel::AddBoolUserProperty(long nID, BOOL b, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName, [&] { return QZMakeBoolValue(b); });
}
BOOL CQZDataModel::AddStringUserProperty(long nID, const CString& s, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName, [&] { return QZMakeStringValue(s); });
}
BOOL CQZDataModel::AddIntUserProperty(long nID, int n, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName, [&] { return QZMakeIntValue(n); });
}
BOOL CQZDataModel::AddFloatUserProperty(long nID, float f, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName, [&] { return QZMakeFloatValue(f); });
}
BOOL CQZDataModel::AddDoubleUserProperty(long nID, double d, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName, [&] { return QZMakeDoubleValue(d); });
}
BOOL CQZDataModel::AddDateUserProperty(long nID, double dt, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName,
                                [&] { return QZMakeDateValue(COleDateTime(DATE(dt))); });
}
BOOL CQZDataModel::AddColorUserProperty(long nID, COLORREF cr, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName, [&] { return QZMakeColorValue(cr); });
}
BOOL CQZDataModel::AddDWordUserProperty(long nID, DWORD dw, const CString& strName)
{
    return AddModelUserProperty(m_props, m_userPropNames, nID, strName, [&] { return QZMakeDWordValue(dw); });
}

CString CQZDataModel::GetUserPropertyName(int nID) const
{
    for (const auto& [id, name] : m_userPropNames)
        if (id == nID)
            return name;
    return CString();
}

// ---------------------------------------------------------------- whole-page queries

BOOL CQZDataModel::FindShape(const CQZDrawShape* pShape) const
{
    if (!pShape)
        return FALSE;
    return QZFindShapeDeep(m_shapes, [&](CQZDrawShape* s) { return s == pShape; }) != nullptr;
}

int CQZDataModel::GetAllShapesCountInDepth() const
{
    int n = 0;
    QZForEachShapeDeep(m_shapes, [&](CQZDrawShape*) { ++n; });
    return n;
}

QZPRect CQZDataModel::GetAllObjBoundRect() const
{
    QZPRect rc;
    for (CQZDrawShape* s : m_shapes)
        rc = rc.Union(s->GetBoundRect());
    return rc;
}

void CQZDataModel::SetRectsDirty()
{
    if (m_pCanvas)
        m_pCanvas->QZPInvalidate();
}
