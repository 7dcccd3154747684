// Record layouts: QZMetaFileShapes.h.
#include "korvane/QZMetaFileShapes.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiDefs.h"
#include "platform/gdiplus/MetaFile.h"

#include <QPainter>
#include <QSvgRenderer>

// Turns a picture name into a drawing: the name is resolved to a path, the file is read whole and
// converted to SVG, and a renderer is made from the result. LoadImageA sets the name, picture and
// error together. After that, m_pPicture alone decides whether the picture is drawn or the frame
// with a text. The WMF class replaces only the loading and the text, and inherits the rest.
IMPLEMENT_SERIAL(CQZEMFShape, CQZRectShape, 0)
IMPLEMENT_SERIAL(CQZWMFShape, CQZEMFShape, 0)

namespace {
constexpr int kRecordVersion = 1;

// On failure the reason is left in error, and data may be partly filled, so it counts only after
// TRUE.
BOOL ReadWhole(const CString& path, std::vector<BYTE>& data, CString& error)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        error = "cannot be opened";
        return FALSE;
    }
    try {
        const ULONGLONG len = file.GetLength();
        // Checked before the buffer is sized, so an oversized file takes no memory.
        if (len > kMaxMetaFileBytes) {
            error = "is larger than a picture may be";
            return FALSE;
        }
        data.resize(size_t(len));
        // An empty file skips the read and succeeds with no bytes, which leaves the verdict to the
        // converter.
        if (len && file.Read(data.data(), UINT(len)) != len) {
            error = "could not be read whole";
            return FALSE;
        }
    } catch (const CException&) {
        // File errors become a text here, so they do not break off the load of the record that
        // names the picture.
        error = "could not be read";
        return FALSE;
    }
    return TRUE;
}
} // namespace

CQZEMFShape::CQZEMFShape()
{
    m_nType = QZ_TYPE_EMF;
}

CQZEMFShape::~CQZEMFShape() = default;

CQZEMFShape& CQZEMFShape::operator=(const CQZEMFShape& src)
{
    CQZRectShape::operator=(src);
    m_strImageName = src.m_strImageName;
    m_strError = src.m_strError;
    // Loading puts a new renderer in place of the old one instead of changing it, so copies that
    // share it keep their picture.
    m_pPicture = src.m_pPicture;
    return *this;
}

BOOL CQZEMFShape::LoadImageA(const CString& strName)
{
    m_strImageName = strName;
    // The old picture and error go first, so a failed load cannot show the former picture under
    // the new name.
    m_pPicture.reset();
    m_strError.Empty();
    const CString path = gfxData.ResolveMediaFile(strName);
    if (path.IsEmpty()) {
        m_strError = "no such picture in the media folder";
        return FALSE;
    }
    std::vector<BYTE> data;
    QByteArray svg;
    CString why;
    // The conversion runs only if the read succeeded, so why holds the reason of the step that
    // failed.
    if (!ReadWhole(path, data, why) || !EmfToSvg(data, svg, why)) {
        m_strError = path + ": " + why;
        return FALSE;
    }
    // Held in a local until it proves valid, so a picture that is set can be drawn.
    auto renderer = std::make_shared<QSvgRenderer>(svg);
    if (!renderer->isValid()) {
        m_strError = path + ": the converted picture is not a valid drawing";
        return FALSE;
    }
    m_pPicture = std::move(renderer);
    return TRUE;
}

void CQZEMFShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "metafile picture");
    if (ar.IsStoring()) {
        ar << m_strImageName;
        return;
    }
    // The load call below is virtual, so a CQZWMFShape record keeps its name and gets its fixed
    // error without any file being read.
    CString name;
    ar >> name;
    // A missing picture leaves the frame; the name is kept for the next save.
    LoadImageA(name);
}

void CQZEMFShape::OnDrawFlat(CDC* pDC)
{
    QPainter* painter = pDC->Painter();
    if (!m_pPicture || !painter) {
        CQZRectShape::OnDrawFlat(pDC);
        return;
    }
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    painter->save();
    pDC->PrepareDevicePainter();
    // The true argument combines this mapping with the painter's present transform instead of
    // replacing it; save and restore keep both from later drawing.
    painter->setTransform(pDC->LogicalToDevice(), true);
    m_pPicture->render(painter, QRectF(rc.left, rc.top, rc.Width(), rc.Height()));
    painter->restore();
}

BOOL CQZEMFShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    // A drawn picture has no text over it. Otherwise the frame text is centred in the whole
    // rectangle, and an empty one counts as no text.
    if (m_pPicture)
        return FALSE;
    strText = GetFrameText();
    rc = m_rcPosition;
    rc.NormalizeRect();
    nFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
    cr = m_crFont;
    return !strText.IsEmpty();
}

CQZWMFShape::CQZWMFShape()
{
    m_nType = QZ_TYPE_WMF;
}

BOOL CQZWMFShape::LoadImageA(const CString& strName)
{
    m_strImageName = strName;
    // With no picture set, the inherited drawing falls back to the frame.
    m_pPicture.reset();
    m_strError = "picture format not supported";
    return FALSE;
}
