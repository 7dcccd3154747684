/*
 * Registers the three dimension line classes for serialization under schema 0 and gives each new
 * object its class's type id; the copy constructors delegate to these default constructors, so a
 * copy already has its id before the library's assignment runs on it.
 */
#include "shapes/drawn/MyDimLineShape.h"

IMPLEMENT_SERIAL(CMyDimLineShape, CQZDimLineShape, 0)
IMPLEMENT_SERIAL(CMyHorzDimLineShape, CQZPHorzDimLineShape, 0)
IMPLEMENT_SERIAL(CMyVertDimLineShape, CQZPVertDimLineShape, 0)

CMyDimLineShape::CMyDimLineShape()
{
    SetType(kTypeId);
}

CMyHorzDimLineShape::CMyHorzDimLineShape()
{
    SetType(kTypeId);
}

CMyVertDimLineShape::CMyVertDimLineShape()
{
    SetType(kTypeId);
}

// The export is a plain shape's (its rectangle), not the library's dimension figure.
void CMyDimLineShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
}

void CMyHorzDimLineShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
}

void CMyVertDimLineShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
}
