/*
 * Wraps one QPrinter and translates its page settings to and from small numeric codes and tenths
 * of a millimetre. The settings live in the QPrinter itself, except the duplex code, which is kept
 * beside it. Setters that take a code, size or count check it first and leave the setting as it
 * was when they refuse it. Reset replaces the whole printer object, so it discards every earlier
 * setting.
 */
#include "korvane/QZModelPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <iterator>

namespace {

struct PaperCode {
    short nCode;
    QPageSize::PageSizeId id;
};
// SetPaper accepts only the codes listed here; another size has to go through SetUserPaper.
constexpr PaperCode kPapers[] = {
    {1, QPageSize::Letter}, {3, QPageSize::Tabloid}, {5, QPageSize::Legal}, {7, QPageSize::Executive},
    {8, QPageSize::A3},     {9, QPageSize::A4},      {11, QPageSize::A5},   {13, QPageSize::B5},
};

short TenthsOfMm(double mm)
{
    // Rounded, not cut off, as a product such as 215.9 * 10 may fall just below 2159. A short
    // holds up to 3276.7 mm.
    return short(std::lround(mm * 10.0));
}

QSizeF PaperMm(const QPrinter& p)
{
    // This is the paper's own size, which orientation does not swap: A4 gives 2100 by 2970 in
    // landscape too.
    return p.pageLayout().pageSize().size(QPageSize::Millimeter);
}

} // namespace

CQZModelPrinter::CQZModelPrinter()
{
    Reset();
}

CQZModelPrinter::~CQZModelPrinter() = default;

void CQZModelPrinter::Reset()
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Without a printer to name, the output goes to PDF, so the page settings still have something
    // to work on.
    if (m_printer->printerName().isEmpty())
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
    // The new printer knows nothing of this copy, so it is set back by hand.
    m_nDuplex = 1;
}

CString CQZModelPrinter::GetDefaultPrinterName() const
{
    return CString(QPrinterInfo::defaultPrinterName().toLocal8Bit().constData());
}

CString CQZModelPrinter::GetDriverName() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat ? CString("PDF") : CString("CUPS");
}

CString CQZModelPrinter::GetDeviceName() const
{
    // PDF output has no device behind it, so a fixed name is given.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return "PDF";
    return CString(m_printer->printerName().toLocal8Bit().constData());
}

BOOL CQZModelPrinter::IsOK() const
{
    return m_printer->isValid();
}

short CQZModelPrinter::GetOrientation() const
{
    // The codes are those SetOrientation takes: 1 upright, 2 landscape.
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

BOOL CQZModelPrinter::SetOrientation(short n)
{
    if (n != 1 && n != 2)
        return FALSE;
    return m_printer->setPageOrientation(n == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

BOOL CQZModelPrinter::SetPaper(short nPaper)
{
    // A known code can still give FALSE, when Qt does not accept the page size.
    for (const PaperCode& p : kPapers)
        if (p.nCode == nPaper)
            return m_printer->setPageSize(QPageSize(p.id));
    return FALSE;
}

CString CQZModelPrinter::GetPaperName() const
{
    return CString(m_printer->pageLayout().pageSize().key().toLocal8Bit().constData());
}

short CQZModelPrinter::GetPaperWidth() const
{
    return TenthsOfMm(PaperMm(*m_printer).width());
}

short CQZModelPrinter::GetPaperLength() const
{
    return TenthsOfMm(PaperMm(*m_printer).height());
}

BOOL CQZModelPrinter::SetUserPaper(short nWidth, short nLength)
{
    // Sides under 1 mm are refused, which covers 0 and negative numbers.
    if (nWidth < 10 || nLength < 10)
        return FALSE;
    // 1000 by 500 becomes 100 by 50 mm. The exact match keeps Qt from taking a nearby standard
    // size instead.
    return m_printer->setPageSize(QPageSize(QSizeF(nWidth / 10.0, nLength / 10.0), QPageSize::Millimeter,
                                            QStringLiteral("User"), QPageSize::ExactMatch));
}

short CQZModelPrinter::GetColorMode() const
{
    // 1 stands for greyscale and 2 for colour.
    return m_printer->colorMode() == QPrinter::GrayScale ? 1 : 2;
}

void CQZModelPrinter::SetGrayscale(BOOL b)
{
    m_printer->setColorMode(b ? QPrinter::GrayScale : QPrinter::Color);
}

short CQZModelPrinter::GetCopies() const
{
    return short(m_printer->copyCount());
}

void CQZModelPrinter::SetCopies(short n)
{
    // A count below 1 is ignored without a sign to the caller, and the former count stays.
    if (n >= 1)
        m_printer->setCopyCount(n);
}

short CQZModelPrinter::GetDuplex() const
{
    // Answered from the kept code, not from the printer, so the choice also reads back for PDF
    // output.
    return m_nDuplex;
}

void CQZModelPrinter::SetDuplex(short n)
{
    // A PDF file keeps no duplex setting: the choice is kept here and handed to the printer
    switch (n) {
    case 1: m_printer->setDuplex(QPrinter::DuplexNone); break;
    case 2: m_printer->setDuplex(QPrinter::DuplexLongSide); break;
    case 3: m_printer->setDuplex(QPrinter::DuplexShortSide); break;
    // An unknown code leaves before the assignment below, so the kept code and the printer's
    // setting stay in step.
    default: return;
    }
    m_nDuplex = n;
}
