#pragma once
// The framework's binary archive, byte-compatible with the files the designer writes.
//
// Byte order is little-endian throughout. Scalars are written at their Win32 sizes:
//   BYTE, char, bool         1 byte (bool as 0 or 1)
//   WORD, SHORT              2 bytes
//   int, LONG, UINT, DWORD   4 bytes; BOOL is an int
//   float                    4 bytes IEEE single
//   double                   8 bytes IEEE double
//   LONGLONG, ULONGLONG      8 bytes
//   POINT, SIZE, RECT        their LONG members in order
//
// Strings (CString): a length prefix, then the bytes, no terminator.
//   length < 255             BYTE length
//   length < 0xFFFE          BYTE 0xFF, WORD length
//   otherwise                BYTE 0xFF, WORD 0xFFFF, DWORD length
//   (DWORD 0xFFFFFFFF is followed by a ULONGLONG length; never written)
// A string stored from 16-bit characters starts with BYTE 0xFF, WORD 0xFFFE, then the length
// in the same scheme, counted in characters of two bytes (UTF-16LE). Such strings are read and
// converted into the project code page; this archive always writes the 8-bit form.
//
// Counts (ReadCount/WriteCount): WORD when below 0xFFFF, else WORD 0xFFFF then DWORD.
//
// Objects (WriteObject/ReadObject): classes and objects share one index space that counts
// from 1 in the order of first appearance in the stream; index 0 is the null pointer.
//   WORD 0x0000                         null pointer
//   WORD n (1 ... 0x7FFE)               the object already read with index n
//   WORD 0xFFFF, WORD schema, WORD len, name bytes
//                                       a class seen for the first time, then a new object of
//                                       it: the class takes the next index, the object the one
//                                       after, then the object's own Serialize follows
//   WORD 0x8000 | n                     a new object of the class with index n, then its fields
//   WORD 0x7FFF, DWORD x                the escape for indices of 0x7FFF and above; x is the
//                                       object index, or 0x80000000 | the class index
// The schema stored is the low word of the class's schema. On reading, the class name must be
// registered, and its schema must equal the stored one unless the class's schema carries
// VERSIONABLE_SCHEMA, in which case Serialize may ask for the stored one (GetObjectSchema).
//
// Loading never trusts the stream: a length, count or index is checked against the bytes left
// and against what has been read before, and any violation raises CArchiveException naming
// the archive, the offset of the item and what was expected.
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

using DWORD_PTR = std::uintptr_t;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // Nested objects deeper than this are refused, so that a hostile file cannot exhaust the
    // stack through recursive Serialize calls.
    static constexpr int kMaxObjectDepth = 1024;

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_nBufPos == m_buffer.size(); }
    CFile* GetFile() const { return m_pFile; }

    // The stored schema of the object being read; (UINT)-1 once asked, as the framework does.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns how many were available.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: nothing.
    void Flush();
    // Flushes (storing) and detaches from the file; the file stays open.
    void Close();
    // Detaches without writing what is buffered.
    void Abort();

    // Text lines (not length-prefixed): ReadString takes up to "\n", dropping "\r\n"/"\n".
    BOOL ReadString(CString& rString);
    void WriteString(const char* lpsz);

    // Object records. ReadObject returns a new object (the caller owns it), an object read
    // before (a back reference) or null; with a requested class, anything else raises badClass.
    // Who owns what while a stream is read:
    //  - A back reference names an object that somebody may own already; a reader that takes it
    //    as a new object of its owner checks that nobody does.
    //  - A back reference may name an object whose own record is still being read (the object
    //    itself, or one whose record contains the one being read), as a pointer to a parent
    //    does; IsObjectBeingRead tells, for a reader that would otherwise make it own itself.
    //  - When the new object's Serialize raises, the object is deleted before the exception goes
    //    on, so Serialize must not hand its own address to anyone outside the object. Deleting
    //    it frees what it had taken over, possibly objects read before it, so from then on no
    //    back reference is answered (badIndex): a reader that goes on reading after a failure
    //    gets only new objects.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Gives an object an index without writing it, as when a document maps itself first.
    void MapObject(const CObject* pOb);
    // Loading: the object's Serialize is running (ReadObject has not returned it yet).
    BOOL IsObjectBeingRead(const CObject* pOb) const;

    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Storing
    CArchive& operator<<(BYTE by) { return WriteScalar(by); }
    CArchive& operator<<(char ch) { return WriteScalar(ch); }
    CArchive& operator<<(signed char ch) { return WriteScalar(ch); }
    CArchive& operator<<(bool b) { return WriteScalar(BYTE(b ? 1 : 0)); }
    CArchive& operator<<(WORD w) { return WriteScalar(w); }
    CArchive& operator<<(SHORT n) { return WriteScalar(n); }
    CArchive& operator<<(int n) { return WriteScalar(std::int32_t(n)); }
    CArchive& operator<<(unsigned n) { return WriteScalar(std::uint32_t(n)); }
    CArchive& operator<<(long n) { return WriteScalar(std::int64_t(n)); }
    CArchive& operator<<(unsigned long n) { return WriteScalar(std::uint64_t(n)); }
    CArchive& operator<<(long long n) { return WriteScalar(std::int64_t(n)); }
    CArchive& operator<<(unsigned long long n) { return WriteScalar(std::uint64_t(n)); }
    CArchive& operator<<(float f) { return WriteScalar(f); }
    CArchive& operator<<(double d) { return WriteScalar(d); }
    CArchive& operator<<(const CString& str);
    CArchive& operator<<(const char* lpsz);
    CArchive& operator<<(const POINT& pt) { return *this << pt.x << pt.y; }
    CArchive& operator<<(const SIZE& sz) { return *this << sz.cx << sz.cy; }
    CArchive& operator<<(const RECT& rc) { return *this << rc.left << rc.top << rc.right << rc.bottom; }

    // Loading
    CArchive& operator>>(BYTE& by) { return ReadScalar(by, "BYTE"); }
    CArchive& operator>>(char& ch) { return ReadScalar(ch, "char"); }
    CArchive& operator>>(signed char& ch) { return ReadScalar(ch, "char"); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(WORD& w) { return ReadScalar(w, "WORD"); }
    CArchive& operator>>(SHORT& n) { return ReadScalar(n, "SHORT"); }
    CArchive& operator>>(int& n) { return ReadScalar(n, "int"); }
    CArchive& operator>>(unsigned& n) { return ReadScalar(n, "DWORD"); }
    CArchive& operator>>(long& n) { return ReadScalar(n, "LONGLONG"); }
    CArchive& operator>>(unsigned long& n) { return ReadScalar(n, "ULONGLONG"); }
    CArchive& operator>>(long long& n) { return ReadScalar(n, "LONGLONG"); }
    CArchive& operator>>(unsigned long long& n) { return ReadScalar(n, "ULONGLONG"); }
    CArchive& operator>>(float& f) { return ReadScalar(f, "float"); }
    CArchive& operator>>(double& d) { return ReadScalar(d, "double"); }
    CArchive& operator>>(CString& str);
    CArchive& operator>>(POINT& pt) { return *this >> pt.x >> pt.y; }
    CArchive& operator>>(SIZE& sz) { return *this >> sz.cx >> sz.cy; }
    CArchive& operator>>(RECT& rc) { return *this >> rc.left >> rc.top >> rc.right >> rc.bottom; }

    // Position in the stream (from the archive's start on the file) and, while loading, the
    // bytes left in it.
    ULONGLONG GetPosition() const;
    ULONGLONG GetRemaining() const;
    // Raises endOfFile, naming what was expected, when fewer than nBytes are left.
    void EnsureAvailable(ULONGLONG nBytes, const char* lpszWhat);
    [[noreturn]] void ThrowError(int cause, ULONGLONG nOffset, std::string strDetail) const;

    // Name used in error messages; the file's path by default.
    CString m_strFileName;
    // The document being loaded or stored, for Serialize code that needs it.
    CObject* m_pDocument = nullptr;

private:
    struct LoadEntry {
        CRuntimeClass* pClass = nullptr;  // set for a class entry
        CObject* pObject = nullptr;       // set for an object entry
        UINT nSchema = 0;                 // stored schema of a class entry
    };

    template <class T>
    CArchive& WriteScalar(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Write(&value, sizeof(T));  // the player only runs on little-endian machines
        return *this;
    }
    template <class T>
    CArchive& ReadScalar(T& value, const char* lpszWhat)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        ReadExact(&value, sizeof(T), lpszWhat);
        return *this;
    }

    void ReadExact(void* lpBuf, UINT nCount, const char* lpszWhat);
    void CheckLoading();
    void CheckStoring();
    void FillBuffer();
    DWORD NextIndex(ULONGLONG nOffset);
    void WriteIndexTag(DWORD nIndex, bool bClass);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;   // storing: bytes not yet written; loading: bytes read ahead
    size_t m_nBufPos = 0;         // loading: next byte in m_buffer
    size_t m_nBufSize;
    ULONGLONG m_nFileStart = 0;   // file position when the archive was made
    ULONGLONG m_nFileRead = 0;    // loading: bytes taken from the file so far
    ULONGLONG m_nFileLength = 0;  // loading: bytes of the file from m_nFileStart to its end
    ULONGLONG m_nWritten = 0;     // storing: bytes handed to the file so far

    UINT m_nObjectSchema = UINT(-1);
    int m_nDepth = 0;
    bool m_bObjectFailed = false;          // an object's Serialize raised: back references are refused
    std::vector<const CObject*> m_reading;  // objects whose Serialize is running, outermost first
    DWORD m_nMapCount = 1;  // next index to give; 0 is the null pointer
    std::unordered_map<const void*, DWORD> m_storeMap;  // classes and objects written
    std::vector<LoadEntry> m_loadArray;                  // index -> class or object read
};

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);
