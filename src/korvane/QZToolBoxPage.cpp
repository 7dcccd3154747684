// The toolbox page file, in the archive's conventions (little-endian; counts by WriteCount;
// objects by WriteObject with class records):
//
//   DWORD    0x4254'5A51, the bytes "QZTB"
//   int      library format version, written as QZ_LIBRARY_FORMAT_VERSION (48); a reader takes
//            1 ... 48 (the layout is the same in all of them)
//   CString  page caption
//   count    number of items n (each takes at least 7 bytes: name length, image, object tag)
//   n x      CString item name, int image index, obj the item's template: a CQZCompositeShape
//            or a class derived from it (the null tag for an item without a shape)
//
// A reader checks the mark, the version and the count against what is left of the file, takes
// nothing but composites as templates, and replaces the page's content only when the whole
// file was read.
#include "korvane/QZToolBoxPage.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZFormat.h"
#include "korvane/QZLoadContext.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <string>

IMPLEMENT_SERIAL(CQZToolBoxPage, CObject, 0)

namespace {
constexpr DWORD kPageMark = 0x42545A51;  // "QZTB"

CString FailureText(const CException& e)
{
    CString text;
    e.GetErrorMessage(text);
    return text;
}
}

// ---------------------------------------------------------------- items

CQZToolBoxItem::CQZToolBoxItem(const CString& strName, int nImage, CQZCompositeShape* pShape)
    : m_strName(strName), m_nImage(nImage)
{
    SetShape(pShape);
}

CQZToolBoxItem::~CQZToolBoxItem()
{
    SetShape(nullptr);
}

void CQZToolBoxItem::SetShape(CQZCompositeShape* pShape)
{
    if (pShape == m_pShape)
        return;
    if (pShape)
        pShape->AddRef();
    if (m_pShape)
        m_pShape->Release();
    m_pShape = pShape;
}

CQZToolBoxItem* CQZToolBoxItemSet::GetAt(int i) const
{
    return (i >= 0 && i < GetCount()) ? m_items[size_t(i)].get() : nullptr;
}

CQZToolBoxItem* CQZToolBoxItemSet::Add(CQZToolBoxItem* pItem)
{
    if (pItem)
        m_items.emplace_back(pItem);
    return pItem;
}

// ---------------------------------------------------------------- page

CQZToolBoxPage::CQZToolBoxPage() = default;
CQZToolBoxPage::~CQZToolBoxPage() = default;

CQZToolBoxItem* CQZToolBoxPage::AddItem(const CString& strName, CQZCompositeShape* pShape, int nImage)
{
    return m_items.Add(new CQZToolBoxItem(strName, nImage, pShape));
}

void CQZToolBoxPage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kPageMark << int(QZ_LIBRARY_FORMAT_VERSION) << m_strCaption;
        ar.WriteCount(DWORD_PTR(m_items.GetCount()));
        for (int i = 0; i < m_items.GetCount(); ++i) {
            const CQZToolBoxItem* p = m_items.GetAt(i);
            ar << p->GetName() << p->GetImage();
            ar.WriteObject(p->GetShape());
        }
        return;
    }
    const ULONGLONG markAt = ar.GetPosition();
    DWORD mark = 0;
    ar >> mark;
    if (mark != kPageMark)
        ar.ThrowError(CArchiveException::badClass, markAt, "a toolbox page file (QZTB)");
    const ULONGLONG versionAt = ar.GetPosition();
    int version = 0;
    ar >> version;
    if (version < 1 || version > QZ_LIBRARY_FORMAT_VERSION)
        ar.ThrowError(CArchiveException::badSchema, versionAt,
                      "a toolbox page version from 1 to " + std::to_string(QZ_LIBRARY_FORMAT_VERSION) + ", found " +
                          std::to_string(version));
    CString caption;
    ar >> caption;
    const ULONGLONG countAt = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    if (ULONGLONG(n) * 7 > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, countAt,
                      std::to_string(n) + " toolbox items, only " + std::to_string(ar.GetRemaining()) + " bytes left");
    CQZToolBoxItemSet items;
    CQZLoadScope scope;
    for (DWORD_PTR i = 0; i < n; ++i) {
        CString name;
        int image = 0;
        ar >> name >> image;
        const ULONGLONG objAt = ar.GetPosition();
        auto* pShape = static_cast<CQZCompositeShape*>(ar.ReadObject(RUNTIME_CLASS(CQZCompositeShape)));
        if (pShape)
            QZClaimReadShape(ar, pShape, objAt, "a new template");
        // The item holds the template from here on, so a later failure frees it.
        items.Add(new CQZToolBoxItem(name, image, pShape));
    }
    if (!scope.Unowned().empty())
        ar.ThrowError(CArchiveException::badIndex, ar.GetPosition(),
                      "every port that a link names to belong to a shape of the page");
    scope.Commit();
    m_strCaption = caption;
    m_items = std::move(items);
}

BOOL CQZToolBoxPage::OpenDocument(const char* lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        m_strLastError = CString(lpszPathName) + ": cannot be opened";
        return FALSE;
    }
    if (file.GetLength() == 0) {
        m_strLastError = CString(lpszPathName) + ": the file is empty";
        return FALSE;
    }
    CQZToolBoxPage loaded;
    try {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = lpszPathName;
        loaded.Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        m_strLastError = FailureText(e);
        return FALSE;
    }
    m_strCaption = loaded.m_strCaption;
    m_items = std::move(loaded.m_items);
    m_strLastError.Empty();
    return TRUE;
}

BOOL CQZToolBoxPage::SaveDocument(const char* lpszPathName)
{
    CMirrorFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite, &fe)) {
        m_strLastError = CString(lpszPathName) + ": cannot be written";
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        ar.m_strFileName = lpszPathName;
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CException& e) {
        file.Abort();
        m_strLastError = FailureText(e);
        return FALSE;
    }
    return TRUE;
}
