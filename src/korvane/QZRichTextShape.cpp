/*
 * Draws a text, as HTML or plain, over the body that the rectangle base paints. The text is the
 * only state added to the base; it is stored behind a version number of its own, and a fresh Qt
 * document is laid out from it on each draw, so a changed text needs nothing but a repaint.
 */
#include "korvane/QZRichTextShape.h"

#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

IMPLEMENT_SERIAL(CQZPRichTextShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZPRichTextShape, QZ_TYPE_RICHTEXT, 200, 100)

CQZPRichTextShape::CQZPRichTextShape()
{
    m_nType = QZ_TYPE_RICHTEXT;
}

CQZPRichTextShape& CQZPRichTextShape::operator=(const CQZPRichTextShape& src)
{
    CQZRectShape::operator=(src);
    m_strRichText = src.m_strRichText;
    return *this;
}

void CQZPRichTextShape::SetRichText(const CString& s)
{
    m_strRichText = s;
    // A shape without a canvas just keeps the text; there is nothing to repaint.
    if (CQZPCanvasCore* canvas = GetParentWnd())
        canvas->InvalidateShape(this);
}

void CQZPRichTextShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    // The returned version can be ignored while 1 is the only one accepted; a field added under
    // version 2 must be read only when the result is at least 2.
    QZSerializeRecordVersion(ar, 1, "CQZPRichTextShape");
    if (ar.IsStoring())
        ar << m_strRichText;
    else
        ar >> m_strRichText;
}

void CQZPRichTextShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    QPainter* painter = pDC->Painter();
    if (!painter || m_strRichText.IsEmpty())
        return;
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return;
    QTextDocument doc;
    doc.setDocumentMargin(2);
    const QString text = ToQString(m_strRichText);
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    // The width must be set before drawing, since it decides where lines wrap. The height stays
    // free, and the clip below cuts off what runs past the box.
    doc.setTextWidth(rc.Width());
    painter->save();
    pDC->PrepareDevicePainter();
    // The logical transform is combined with the one already set, and the translation then puts
    // the document's origin at the box's top left corner. The clip is set after both, so it is
    // given in box coordinates; restore() undoes all of it.
    painter->setTransform(pDC->LogicalToDevice(), true);
    painter->translate(rc.left, rc.top);
    const QRectF clip(0, 0, rc.Width(), rc.Height());
    painter->setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    doc.documentLayout()->draw(painter, ctx);
    painter->restore();
}
