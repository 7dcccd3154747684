#pragma once
// The printer settings of a screen model, kept on a QPrinter: the default printer when there
// is one, else a PDF file (how a machine without printers prints). The codes are the printer
// drivers' ones the model's callers know:
//   orientation   1 portrait, 2 landscape
//   paper         1 letter, 3 tabloid, 5 legal, 7 executive, 8 A3, 9 A4, 11 A5, 13 B5 (JIS),
//                 256 a size of the user's own (AddUserPrinterPaperSize, SetPrintPaperWidth)
//   colour mode   1 monochrome, 2 colour
//   duplex        1 simplex, 2 long edge, 3 short edge
// Paper lengths are in tenths of a millimetre.
#include "platform/base/CString.h"

#include <memory>

class QPrinter;

class CQZModelPrinter {
public:
    CQZModelPrinter();
    ~CQZModelPrinter();
    CQZModelPrinter(const CQZModelPrinter&) = delete;
    CQZModelPrinter& operator=(const CQZModelPrinter&) = delete;

    QPrinter& Printer() { return *m_printer; }
    // Back to the default printer with its default settings.
    void Reset();

    CString GetDefaultPrinterName() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    BOOL IsOK() const;
    short GetOrientation() const;
    BOOL SetOrientation(short n);
    // FALSE, nothing changed, for a paper code outside the list above
    BOOL SetPaper(short nPaper);
    CString GetPaperName() const;
    short GetPaperWidth() const;
    short GetPaperLength() const;
    // A paper of the user's own; sizes below 1 mm are refused.
    BOOL SetUserPaper(short nWidth, short nLength);
    short GetColorMode() const;
    void SetGrayscale(BOOL b);
    short GetCopies() const;
    void SetCopies(short n);
    short GetDuplex() const;
    void SetDuplex(short n);

private:
    std::unique_ptr<QPrinter> m_printer;
    short m_nDuplex = 1;
};
