// Construction, copy, the screen file (layout in ExtDataModel.h), runtime shape lookup and the
// visible-shape hit test.
#include "screens/ExtDataModel.h"

#include "korvane/QZBackShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "screens/ModelServices.h"
#include "shapes/drawn/MyBackShape.h"

#include <algorithm>
#include <functional>

IMPLEMENT_SERIAL(CExtDataModel, CQZDataModel, 0)

namespace {
void DeleteTriggers(CConditionObjList& list)
{
    for (CConditionObj* t : list)
        delete t;
    list.clear();
}
} // namespace

CExtDataModel::CExtDataModel()
{
    SetBackDrawComp(CreateBackShape());
    m_bTriggersBusy = 0;
}

CExtDataModel::CExtDataModel(const CExtDataModel& src) : CQZDataModel()
{
    CopyOwnFieldsFrom(src);
}

CExtDataModel::~CExtDataModel()
{
    m_listBlinkSlow.clear();
    m_listBlink.clear();
    m_listBlinkQuick.clear();
    RemoveAllTriggers();
    ClearRuntimeShapes();
}

CExtDataModel* CExtDataModel::CreateCopy()
{
    return new CExtDataModel(*this);
}

void CExtDataModel::CopyOwnFieldsFrom(const CExtDataModel& src)
{
    AssignFrom(src);
    m_listBlinkSlow.clear();
    m_listBlink.clear();
    m_listBlinkQuick.clear();
    m_strBackImage = src.m_strBackImage;
    m_nBackImageMode = src.m_nBackImageMode;
    RemoveAllTriggers();
    for (CConditionObj* t : src.m_listTriggers)
        m_listTriggers.push_back(t->Clone());
}

CQZBackShape* CExtDataModel::CreateBackShape()
{
    return new CMyBackShape(nullptr);
}

void CExtDataModel::SetBackImage(const CString& strName, int nMode)
{
    m_strBackImage = strName;
    m_nBackImageMode = nMode;
    ApplyBackImage();
}

void CExtDataModel::ApplyBackImage()
{
    // The page background keeps what it could load; the model keeps the name as stored.
    if (auto* my = dynamic_cast<CMyBackShape*>(GetBackDrawComp())) {
        my->SetBackImageFile(m_strBackImage);
        my->m_bCenterOnPage = m_nBackImageMode;
    } else if (CQZBackShape* back = GetBackDrawComp()) {
        back->SetBackImage(m_strBackImage);
        back->SetImageMode(m_nBackImageMode);
    }
}

// ---------------------------------------------------------------- screen file

void CExtDataModel::Serialize(CArchive& ar)
{
    CQZDataModel::Serialize(ar);
    m_listBlinkSlow.clear();
    m_listBlink.clear();
    m_listBlinkQuick.clear();
}

void CExtDataModel::SerializeS2(CArchive& ar, int& nFlags)
{
    if (ar.IsStoring()) {
        CQZDataModel::SerializeS2(ar, nFlags);
        ar << m_strBackImage << m_nBackImageMode;
        ar.WriteCount(m_listTriggers.size());
        for (CConditionObj* t : m_listTriggers)
            ar.WriteObject(t);
        m_DefaultStyle.Serialize(ar);
        return;
    }

    // Everything is read into a scratch model and local fields first, so that a stream that
    // breaks in the trailer leaves this model as it was, library part included. A stream that
    // loads is the whole screen: what an older one does not carry takes a new screen's value,
    // never the one of the screen read before, so that the screen saves as it was read.
    CExtDataModel scratch;
    scratch.CQZDataModel::SerializeS2(ar, nFlags);
    const int version = scratch.GetFileVersion();

    // A page background written as the library's plain one (older screens of ours) becomes the
    // player's, keeping its layer of shapes.
    if (CQZBackShape* plain = scratch.GetBackDrawComp(); plain && !dynamic_cast<CMyBackShape*>(plain)) {
        auto* my = new CMyBackShape(nullptr);
        static_cast<CQZBackShape&>(*my) = *plain;
        scratch.SetBackDrawComp(my);
    }
    // Before the trailer had them, the page background alone held the picture and its place
    auto* const readBack = dynamic_cast<CMyBackShape*>(scratch.GetBackDrawComp());
    CString backImage = readBack ? readBack->GetImageFile() : scratch.m_strBackImage;
    int backMode = readBack ? readBack->m_bCenterOnPage : scratch.m_nBackImageMode;
    CConditionObjList triggers;
    CQZPShapeDefaultStyle style = scratch.m_DefaultStyle;
    try {
        if (version >= kScreenVersionBackImage)
            ar >> backImage >> backMode;
        if (version >= kScreenVersionTriggers) {
            const ULONGLONG countAt = ar.GetPosition();
            const DWORD_PTR n = ar.ReadCount();
            // An object record takes at least its two-byte tag.
            if (ULONGLONG(n) * 2 > ar.GetRemaining())
                ar.ThrowError(CArchiveException::endOfFile, countAt,
                              std::to_string(n) + " screen triggers, only " + std::to_string(ar.GetRemaining()) +
                                  " bytes left");
            for (DWORD_PTR i = 0; i < n; ++i) {
                const ULONGLONG at = ar.GetPosition();
                auto* t = static_cast<CConditionObj*>(ar.ReadObject(RUNTIME_CLASS(CConditionObj)));
                if (!t)
                    ar.ThrowError(CArchiveException::badClass, at,
                                  "screen trigger " + std::to_string(i) + ", found the null tag");
                if (std::find(triggers.begin(), triggers.end(), t) != triggers.end())
                    ar.ThrowError(CArchiveException::badIndex, at,
                                  "screen trigger " + std::to_string(i) + " as a new object, found one read before");
                triggers.push_back(t);
            }
        }
        if (version >= kScreenVersionDefaultStyle)
            style.Serialize(ar);
    } catch (...) {
        DeleteTriggers(triggers);
        throw;
    }

    TakeLoadedContent(scratch);
    if (CQZBackShape* back = scratch.GetBackDrawComp()) {
        back->AddRef();
        scratch.SetBackDrawComp(nullptr);
        SetBackDrawComp(back);
    }
    m_strBackImage = backImage;
    m_nBackImageMode = backMode;
    if (version >= kScreenVersionBackImage)
        ApplyBackImage();
    // The screen read brings its own triggers: appending them to those of a screen read
    // before would make every trigger of a reloaded screen fire twice.
    RemoveAllTriggers();
    m_listTriggers.insert(m_listTriggers.end(), triggers.begin(), triggers.end());
    m_DefaultStyle = style;
    // Freshly read shapes take their first value even when it equals what they show.
    QZForEachShapeDeep(m_shapes, [](CQZDrawShape* s) { s->SetForceUpdate(TRUE); });
}

void CExtDataModel::TakeLoadedContent(CExtDataModel& from)
{
    ResetContent();
    m_shapeState.clear();
    m_boundShapes.clear();
    m_nFileVersion = from.m_nFileVersion;
    m_rcPage = from.m_rcPage;
    m_sizeCanvas = from.m_sizeCanvas;
    m_crPage = from.m_crPage;
    m_crBack = from.m_crBack;
    m_crPattern = from.m_crPattern;
    m_nBrushType = from.m_nBrushType;
    m_dGridX = from.m_dGridX;
    m_dGridY = from.m_dGridY;
    m_bShowGrid = from.m_bShowGrid;
    m_props = from.m_props;
    CQZCompList shapes = std::move(from.m_shapes);
    from.m_shapes.clear();
    for (CQZDrawShape* s : shapes) {
        from.DetachShape(s);
        m_shapes.push_back(s);
        AttachShape(s);
        if (m_pCanvas)
            m_pCanvas->OnShapeAdded(s);
    }
    m_bModified = FALSE;
}

BOOL CExtDataModel::OpenDocument(const char* lpszPathName)
{
    m_strLastError.Empty();
    auto* pFile = new CFile;
    CFileException fe;
    if (!pFile->Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        m_strLastError = fe.what();
        delete pFile;
        return FALSE;
    }
    try {
        if (pFile->GetLength() != 0) {
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            ar.m_strFileName = lpszPathName;
            SerializeSimple(ar);
            ar.Close();
        }
        ReleaseFile(pFile, FALSE);
    } catch (const CException& e) {
        m_strLastError = e.what();
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    SetPathName(lpszPathName);
    return TRUE;
}

BOOL CExtDataModel::SaveDocument(const char* lpszPathName)
{
    m_strLastError.Empty();
    auto* pFile = new CMirrorFile;
    CFileException fe;
    if (!pFile->Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        m_strLastError = fe.what();
        delete pFile;
        return FALSE;
    }
    try {
        CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        ar.m_strFileName = lpszPathName;
        SerializeSimple(ar);
        ar.Close();
        // Closing the mirror renames it over the target; a failure there is a failed save.
        pFile->Close();
    } catch (const CException& e) {
        m_strLastError = e.what();
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    delete pFile;
    SetPathName(lpszPathName);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- runtime shapes

void CExtDataModel::AddRuntimeShape(CQZDrawShape* pShape)
{
    if (!pShape)
        return;
    m_RuntimeShapes.push_back(pShape);
    CString key = pShape->GetKeyId1();
    key.MakeLower();
    key.Trim();
    if (!key.IsEmpty())
        m_mapKeyToShape[key] = pShape;
}

void CExtDataModel::ClearRuntimeShapes()
{
    m_RuntimeShapes.clear();
    m_mapKeyToShape.clear();
    m_listWndShapes.clear();
    m_shapeState.clear();
    m_boundShapes.clear();
}

void CExtDataModel::OnShapeDetached(CQZDrawShape* pShape)
{
    auto it = std::find(m_RuntimeShapes.begin(), m_RuntimeShapes.end(), pShape);
    if (it != m_RuntimeShapes.end()) {
        const size_t i = size_t(it - m_RuntimeShapes.begin());
        m_RuntimeShapes.erase(it);
        if (i < m_boundShapes.size())
            m_boundShapes.erase(m_boundShapes.begin() + std::ptrdiff_t(i));
    }
    for (auto k = m_mapKeyToShape.begin(); k != m_mapKeyToShape.end();)
        k = k->second == pShape ? m_mapKeyToShape.erase(k) : std::next(k);
    m_listWndShapes.erase(std::remove(m_listWndShapes.begin(), m_listWndShapes.end(), pShape), m_listWndShapes.end());
    m_shapeState.erase(pShape);
    for (BoundShape& b : m_boundShapes)
        if (b.pShape == pShape)
            b.pShape = nullptr;
}

CQZDrawShape* CExtDataModel::FindRuntimeShape(CString strKey)
{
    strKey.MakeLower();
    strKey.Trim();
    if (strKey.IsEmpty())
        return nullptr;
    auto it = m_mapKeyToShape.find(strKey);
    return it == m_mapKeyToShape.end() ? nullptr : it->second;
}

void CExtDataModel::BuildRuntimeShapeSet()
{
    QZForEachShapeDeep(m_shapes, [this](CQZDrawShape* s) {
        if (!s->GetKeyId1().IsEmpty() && ScreenModelServices().CheckShapeAccess(s))
            m_RuntimeShapes.push_back(s);
    });
}

CExtDataModel::ShapeState& CExtDataModel::GetShapeState(CQZDrawShape* pShape)
{
    auto [it, inserted] = m_shapeState.try_emplace(pShape);
    if (inserted) {
        it->second.bVisible = pShape->IsVisible();
        BOOL disabled = FALSE;
        pShape->GetPropBoolValue(disabled, P_ID_DISABLED);
        it->second.bDisabled = disabled;
        it->second.ptCentre = pShape->GetCenter();
    }
    return it->second;
}

CQZDrawShape* CExtDataModel::HitTestVisibleShape(const POINT& pt)
{
    if (m_shapes.empty())
        return nullptr;
    const QZPRect hit = QZPGenHitRect(pt, 3);
    if (!hit.IsIntersection(GetAllVisibleObjBoundRect()))
        return nullptr;
    CQZDrawShapeSet set;
    set.reserve(16);
    ShapesAtPt(pt, 3, set);
    for (CQZDrawShape* s : set)
        if (s->IsShown() && s->IsVisible())
            return s;
    return nullptr;
}

void CExtDataModel::ApplyPendingShapeRect()
{
    // The library keeps every shape's rectangle current as it draws, so there is nothing
    // pending to copy; shapes are marked when they are placed.
}
