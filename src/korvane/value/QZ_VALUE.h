#pragma once
// The diagram library's typed value: a type code and one member per type. Shapes keep their
// properties in it and the project's variables hold their typed value in it.
//
// Archive form (SerializeNew), little-endian, in the archive's encoding:
//   int   type code
//   then the member of that code:
//     0 bool      int, 0 or 1 as stored
//     1 text      archive string
//     2 int       int
//     3 float     4-byte IEEE single
//     4 double    8-byte IEEE double
//     5 unsigned  4-byte unsigned
//     6 date      8-byte IEEE double: days since 1899-12-30, the time as the fraction
//     7 colour    4-byte unsigned COLORREF
// Any other type code cannot be stored and fails a load with an archive exception.
#include "platform/archive/CArchive.h"
#include "platform/base/COleDateTime.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

struct QZ_VALUE {
    enum Type : int {
        QZ_VT_BOOL = 0,
        QZ_VT_STRING = 1,
        QZ_VT_INT = 2,
        QZ_VT_FLOAT = 3,
        QZ_VT_DOUBLE = 4,
        QZ_VT_DWORD = 5,
        QZ_VT_DATETIME = 6,
        QZ_VT_COLOR = 7,
    };
    static constexpr int kTypeCount = 8;

    // A fresh value: type 0 (bool) and every member zero or empty.
    QZ_VALUE() = default;
    explicit QZ_VALUE(bool b) { SetBool(b ? TRUE : FALSE); }
    explicit QZ_VALUE(const CString& s) { SetString(s); }
    explicit QZ_VALUE(const char* s) { SetString(CString(s)); }
    explicit QZ_VALUE(int n) { SetInt(n); }
    explicit QZ_VALUE(float f) { SetFloat(f); }
    explicit QZ_VALUE(double d) { SetDouble(d); }
    explicit QZ_VALUE(DWORD dw) { SetDWord(dw); }
    explicit QZ_VALUE(const COleDateTime& dt) { SetDateTime(dt); }

    // COLORREF and BOOL are plain integers, so these have names instead of constructors.
    static QZ_VALUE FromBool(BOOL b) { QZ_VALUE v; v.SetBool(b); return v; }
    static QZ_VALUE FromColor(COLORREF cr) { QZ_VALUE v; v.SetColor(cr); return v; }
    static QZ_VALUE FromDWord(DWORD dw) { QZ_VALUE v; v.SetDWord(dw); return v; }
    static QZ_VALUE FromDate(DATE dt) { QZ_VALUE v; v.SetDateTime(COleDateTime(dt)); return v; }

    int GetType() const { return m_nType; }
    // Changes the code only; the members keep what they hold.
    void SetType(int nType) { m_nType = nType; }
    static bool IsKnownType(int nType) { return nType >= 0 && nType < kTypeCount; }

    // Each setter sets the member and the code.
    void SetBool(BOOL b) { m_nType = QZ_VT_BOOL; m_bValue = b; }
    void SetString(const CString& s) { m_nType = QZ_VT_STRING; m_strValue = s; }
    void SetInt(int n) { m_nType = QZ_VT_INT; m_nValue = n; }
    void SetFloat(float f) { m_nType = QZ_VT_FLOAT; m_fValue = f; }
    void SetDouble(double d) { m_nType = QZ_VT_DOUBLE; m_dValue = d; }
    void SetDWord(DWORD dw) { m_nType = QZ_VT_DWORD; m_dwValue = dw; }
    void SetDateTime(const COleDateTime& dt) { m_nType = QZ_VT_DATETIME; m_dtValue = dt; }
    void SetColor(COLORREF cr) { m_nType = QZ_VT_COLOR; m_crValue = cr; }

    // The member of the current code as a number: bool 1.0 for non-zero, text by atof, date
    // as its DATE; 0.0 for an unknown code. (The project's variables have a rule of their
    // own for the bool and the codes 5 to 7; they do not use this.)
    double ToDouble() const;
    // The member of the current code as text: "%d" for bool, int, unsigned and colour (as the
    // project's XML writes them), "%.6f" for float and double, the user locale's date and
    // time for a date; empty for an unknown code.
    CString ToText() const;

    // Same code and an equal member of that code (the other members are not compared).
    bool operator==(const QZ_VALUE& o) const;
    bool operator!=(const QZ_VALUE& o) const { return !(*this == o); }

    // Writes or reads the archive form described above.
    void SerializeNew(CArchive& ar);

    int m_nType = QZ_VT_BOOL;
    BOOL m_bValue = FALSE;
    CString m_strValue;
    int m_nValue = 0;
    float m_fValue = 0.0f;
    double m_dValue = 0.0;
    DWORD m_dwValue = 0;
    COleDateTime m_dtValue;
    COLORREF m_crValue = 0;
};
