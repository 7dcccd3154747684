// Record layout: QZFormat.h.
#include "korvane/QZWndControlShape.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CQZWndControlShape, CQZDrawShape, 0)

namespace {
QZWindowDestroyer g_pfnDestroy = nullptr;
UINT g_nNextCtrlID = 0xE000;
}

void QZSetWindowDestroyer(QZWindowDestroyer pfn)
{
    g_pfnDestroy = pfn;
}

CQZWndControlShape::CQZWndControlShape()
{
    m_nType = QZ_TYPE_WNDCONTROL;
    // Each default construction takes the next id, counting up from 0xE000; loading a record
    // replaces it with the stored one.
    m_nCtrlID = g_nNextCtrlID++;
}

CQZWndControlShape::~CQZWndControlShape()
{
    // A virtual call in a destructor reaches this class's version, so an override in a derived
    // class does not run from here.
    DestroyWnd();
}

CQZWndControlShape& CQZWndControlShape::operator=(const CQZWndControlShape& src)
{
    CQZDrawShape::operator=(src);
    return *this;
}

int CQZWndControlShape::CreateWnd(CWnd*)
{
    return FALSE;
}

void CQZWndControlShape::DestroyWnd()
{
    // The member is cleared before the destroyer runs, so a nested call finds no window and does
    // nothing.
    CWnd* p = m_pWnd;
    m_pWnd = nullptr;
    if (p && g_pfnDestroy)
        g_pfnDestroy(p);
}

void CQZWndControlShape::Serialize(CArchive& ar)
{
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring())
        ar << UINT(m_nCtrlID);
    else {
        UINT id = 0;
        ar >> id;
        m_nCtrlID = id;
    }
}

void CQZWndControlShape::OnDrawFlat(CDC* pDC)
{
    if (m_pWnd)
        return;
    YJDraw()->FillRect(pDC, m_rcPosition, m_crFill, m_crPattern, m_nBrushType, nullptr);
}
