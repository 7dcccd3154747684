// SVG export of a screen and its HTML preview page.
//
// SVG document (lines end in CR LF, as the text-mode file of the original wrote them):
//   <?xml version="1.0" encoding="UTF-8" standalone="no"?>
//   <!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.0//EN" "http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd">
//   <!--Brackwen-->
//   (empty line)
//   <svg width="W" height="H" shape-rendering="geometricPrecision" xmlns="http://www.w3.org/2000/svg"
//        xmlns:a="http://ns.adobe.com/AdobeSVGViewerExtensions/3.0/">      (one line)
//   each top-level shape's own SVG elements, in drawing order
//   (line end)</svg>                                                     (no line end after it)
// W and H are the page rectangle's size. The shapes' texts are in the project code page and are
// converted to UTF-8, as the declaration says.
//
// Preview page SVG_Preview.html in the temporary folder, one line without a line end:
//   <EMBED SRC="full path of the SVG file" WIDTH="canvas width" HEIGHT="canvas height">
#include "korvane/QZDrawHelper.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/win/MessageBox.h"
#include "screens/ExtDataModel.h"

#include <QtGlobal>

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
CString g_strPreviewFolder;

CString ToCrLf(const CString& s)
{
    CString out;
    const char* p = s.GetString();
    for (int i = 0; i < s.GetLength(); ++i) {
        if (p[i] == '\n')
            out += "\r\n";
        else
            out += p[i];
    }
    return out;
}

// FALSE with the file error's text when the file cannot be created; a failed write of the
// created file is only traced, as the export always went on to the preview page.
bool WriteWhole(const CString& path, const std::string& bytes, CString& error)
{
    CFile f;
    CFileException fe;
    if (!f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &fe)) {
        error = fe.what();
        return false;
    }
    try {
        f.Write(bytes.data(), UINT(bytes.size()));
        f.Close();
    } catch (const CException&) {
        f.Abort();
        qWarning("File %s creation error.", path.GetString());
    }
    return true;
}
} // namespace

void CExtDataModel::SetPreviewFolder(const CString& strFolder)
{
    g_strPreviewFolder = strFolder;
}

CString CExtDataModel::GetPreviewPath()
{
    QString folder = g_strPreviewFolder.IsEmpty() ? QDir::tempPath() : ToQString(g_strPreviewFolder);
    if (folder.isEmpty())
        return "SVG_Preview.html";
    return FromQString(QDir(folder).filePath("SVG_Preview.html"));
}

CString CExtDataModel::GenerateSvgDocument()
{
    const QZPRect& page = GetPagePosition();
    CString doc;
    doc += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    doc += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\" "
           "\"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n";
    doc += "<!--Brackwen-->\n\n";
    CString head;
    head.Format("<svg width=\"%d\" height=\"%d\" shape-rendering=\"geometricPrecision\" "
                "xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:a=\"http://ns.adobe.com/AdobeSVGViewerExtensions/3.0/\">\n",
                int(page.Width()), int(page.Height()));
    doc += head;
    ExportShapesToSVG(doc);
    doc += "\n</svg>";
    return doc;
}

BOOL CExtDataModel::ExportSvg(const CString& strPath)
{
    m_strLastError.Empty();
    const std::string svg = AnsiToUtf8(std::string_view(ToCrLf(GenerateSvgDocument()).GetString()));
    CString error;
    if (!WriteWhole(strPath, svg, error)) {
        m_strLastError = error;
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const QString full = QFileInfo(ToNativePath(strPath)).absoluteFilePath();

    const CString preview = GetPreviewPath();
    const CSize canvas = GetCanvasSize();
    CString line;
    line.Format("<EMBED SRC=\"%s\" WIDTH=\"%d\" HEIGHT=\"%d\">",
                CQZDrawHelper::SVG_Escape(FromQString(full)).GetString(), int(canvas.cx), int(canvas.cy));
    if (!WriteWhole(preview, AnsiToUtf8(std::string_view(line.GetString())), error)) {
        m_strLastError = error;
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}
