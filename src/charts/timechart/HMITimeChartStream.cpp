/*
 * Turns fonts, flags and item counts of a stored chart into archive bytes and back, with the font
 * writer and reader keeping the same field order and the count reader bounding what callers go on
 * to allocate.
 */
#include "charts/timechart/HMITimeChartStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace timechart_stream {

void WriteLogFont(CArchive& ar, const LOGFONT& lf)
{
    ar << int(lf.lfHeight) << int(lf.lfWidth) << int(lf.lfEscapement) << int(lf.lfOrientation) << int(lf.lfWeight);
    // This order is the stored one; ReadLogFont takes the bytes back by index.
    const BYTE b[8] = {lf.lfItalic,        lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                       lf.lfOutPrecision,  lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
    ar.Write(b, 8);
    ar.Write(lf.lfFaceName, LF_FACESIZE);
}

void ReadLogFont(CArchive& ar, LOGFONT& lf)
{
    // 5 x 4 + 8 + 32 = 60, checked before lf is touched.
    ar.EnsureAvailable(kLogFontBytes, "a 60-byte LOGFONT");
    int v[5];
    for (int& n : v)
        ar >> n;
    // Sizes past any surface are read as the largest a chart can draw.
    lf.lfHeight = std::clamp(v[0], -1000, 1000);
    // The sign survives: -5000 becomes -1000.
    lf.lfWidth = std::clamp(v[1], -1000, 1000);
    lf.lfEscapement = v[2];
    lf.lfOrientation = v[3];
    lf.lfWeight = v[4];
    BYTE b[8];
    ar.Read(b, 8);
    lf.lfItalic = b[0];
    lf.lfUnderline = b[1];
    lf.lfStrikeOut = b[2];
    lf.lfCharSet = b[3];
    lf.lfOutPrecision = b[4];
    lf.lfClipPrecision = b[5];
    lf.lfQuality = b[6];
    lf.lfPitchAndFamily = b[7];
    ar.Read(lf.lfFaceName, LF_FACESIZE);
    // A name filling all 32 bytes loses its last one here.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
}

BOOL ReadBool(CArchive& ar)
{
    int n = 0;
    ar >> n;
    return n != 0;
}

UINT ReadCount(CArchive& ar, UINT nItemBytes, const char* lpszWhat)
{
    // Taken before the read, so the error points at the count itself.
    const ULONGLONG at = ar.GetPosition();
    UINT n = 0;
    ar >> n;
    // Widened first: in 32 bits, 0x10000001 items of 16 bytes would wrap to 16 and pass.
    if (ULONGLONG(n) * nItemBytes > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      std::to_string(n) + " " + lpszWhat + " of " + std::to_string(nItemBytes) +
                          " bytes or more, more than the " + std::to_string(ar.GetRemaining()) + " bytes left");
    return n;
}

} // namespace timechart_stream
