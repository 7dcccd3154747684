/*
 * Moves bytes, strings, counts and whole object graphs between a CFile and memory, in the tagged
 * record format of MFC archives. Loading and storing share one buffer and a set of counters from
 * which the position and the bytes left are worked out. Classes and objects are numbered in one
 * common sequence, so a later tag can name an earlier record by its index; both directions must
 * take their indexes in the same order. Lengths and indexes from the file are checked before use,
 * and a failed check throws a CArchiveException with the file name and offset.
 */
#include "platform/archive/CArchive.h"

#include "platform/archive/ArchiveText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
// Escape for indexes that do not fit a WORD tag: a DWORD follows, with the class bit moved from
// bit 15 to bit 31.
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD dwBigClassTag = 0x80000000u;
// The highest index handed out stays below bit 31, so it cannot collide with dwBigClassTag.
constexpr DWORD nMaxMapCount = 0x7FFFFFFEu;
// The class record's name field is 64 bytes with its terminator in the designer's framework.
constexpr WORD nMaxClassName = 63;

// Class names from a damaged file go into messages; keep them printable.
std::string printable(const std::string& s)
{
    std::string out;
    // The unsigned type matters: a signed char above 0x7F would give a negative index into hex. A
    // line feed comes out as \x0A; quotes and backslashes are escaped too, so the quoted name in a
    // message stays unambiguous.
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

// Positions count from where the file stands now, not from its beginning, so an archive may start
// in the middle of a file. The buffer has at least 128 bytes whatever the caller asks for.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(size_t(std::max(nBufSize, 128)))
{
    if (!m_pFile)
        throw CArchiveException(CArchiveException::genericException, nullptr, CArchiveException::kNoOffset,
                                "no file for the archive");
    m_strFileName = m_pFile->GetFilePath();
    m_nFileStart = m_pFile->GetPosition();
    if (IsLoading()) {
        const ULONGLONG nLength = m_pFile->GetLength();
        // A file already standing at or past its end gives zero bytes to read rather than a
        // wrapped unsigned difference.
        m_nFileLength = nLength > m_nFileStart ? nLength - m_nFileStart : 0;
        m_loadArray.emplace_back();  // index 0: the null pointer
    } else {
        m_buffer.reserve(m_nBufSize);
    }
}

// The file itself is left open; the archive only lets go of it. With bNoFlushOnDelete set, bytes
// still in the buffer are dropped unless Close or Flush ran before.
CArchive::~CArchive()
{
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (...) {
            // A destructor cannot report; callers that care call Close themselves.
        }
    }
}

// Works once per object: the first call takes the schema and leaves UINT(-1), so a Serialize that
// needs it again must keep it in a local variable.
UINT CArchive::GetObjectSchema()
{
    const UINT n = m_nObjectSchema;
    m_nObjectSchema = UINT(-1);
    return n;
}

ULONGLONG CArchive::GetPosition() const
{
    // The file runs ahead of the archive by the unread part of the buffer: with 4096 bytes fetched
    // and 100 of them consumed, the position is 4096 - 3996 = 100.
    if (IsLoading())
        return m_nFileRead - (m_buffer.size() - m_nBufPos);
    return m_nWritten + m_buffer.size();
}

ULONGLONG CArchive::GetRemaining() const
{
    if (!IsLoading())
        return 0;
    // Bytes not yet fetched plus bytes fetched but not consumed. Every check of a stored length
    // rests on this sum, so m_nFileRead and m_nFileLength must stay exact.
    return (m_nFileLength - m_nFileRead) + (m_buffer.size() - m_nBufPos);
}

void CArchive::ThrowError(int cause, ULONGLONG nOffset, std::string strDetail) const
{
    throw CArchiveException(cause, m_strFileName, nOffset, std::move(strDetail));
}

// Checks without consuming anything, so the offset in the exception is where the missing data
// should have begun.
void CArchive::EnsureAvailable(ULONGLONG nBytes, const char* lpszWhat)
{
    const ULONGLONG nLeft = GetRemaining();
    if (nBytes > nLeft)
        ThrowError(CArchiveException::endOfFile, GetPosition(),
                   std::string("expected ") + (lpszWhat ? lpszWhat : "data") + " of " + std::to_string(nBytes) +
                       " bytes, " + std::to_string(nLeft) + " left");
}

void CArchive::CheckLoading()
{
    if (!m_pFile)
        ThrowError(CArchiveException::genericException, CArchiveException::kNoOffset, "archive is closed");
    if (!IsLoading())
        ThrowError(CArchiveException::writeOnly, GetPosition(), {});
}

void CArchive::CheckStoring()
{
    if (!m_pFile)
        ThrowError(CArchiveException::genericException, CArchiveException::kNoOffset, "archive is closed");
    if (IsLoading())
        ThrowError(CArchiveException::readOnly, GetPosition(), {});
}

// An empty buffer afterwards is how Read learns that the file has ended.
void CArchive::FillBuffer()
{
    // Keep what has not been consumed, then top up from the file.
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(m_nBufPos));
    m_nBufPos = 0;
    const ULONGLONG nFileLeft = m_nFileLength - m_nFileRead;
    const size_t nWant = size_t(std::min<ULONGLONG>(m_nBufSize, nFileLeft));
    if (!nWant)
        return;
    const size_t nOld = m_buffer.size();
    m_buffer.resize(nOld + nWant);
    const UINT nGot = m_pFile->Read(m_buffer.data() + nOld, UINT(nWant));
    m_buffer.resize(nOld + nGot);
    m_nFileRead += nGot;
    // Lowering the length makes GetRemaining tell the truth from here on and makes the next fill
    // ask for nothing.
    if (nGot < nWant)
        m_nFileLength = m_nFileRead;  // the file was shorter than it said
}

// Returns fewer bytes than asked for at the end of the file and does not throw for that; ReadExact
// is the variant for data that must be there.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax) {
        if (m_nBufPos == m_buffer.size()) {
            const UINT nLeft = nMax - nDone;
            // Buffered bytes go out first, so order is kept. With a 4096 byte buffer holding 100
            // unread bytes, a request for 5000 copies those 100, then reads 4900 directly; a rest
            // below 4096 would go through FillBuffer.
            if (nLeft >= m_nBufSize) {
                // Large reads go straight to the caller's memory.
                const ULONGLONG nFileLeft = m_nFileLength - m_nFileRead;
                const UINT nWant = UINT(std::min<ULONGLONG>(nLeft, nFileLeft));
                if (!nWant)
                    break;
                const UINT nGot = m_pFile->Read(p + nDone, nWant);
                m_nFileRead += nGot;
                nDone += nGot;
                if (nGot < nWant) {
                    m_nFileLength = m_nFileRead;
                    break;
                }
                continue;
            }
            FillBuffer();
            if (m_nBufPos == m_buffer.size())
                break;
        }
        const size_t n = std::min<size_t>(nMax - nDone, m_buffer.size() - m_nBufPos);
        std::memcpy(p + nDone, m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        nDone += UINT(n);
    }
    return nDone;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount, const char* lpszWhat)
{
    CheckLoading();
    // Short path for the many small fields: what the buffer holds needs no look at the file.
    if (m_buffer.size() - m_nBufPos >= nCount) {
        std::memcpy(lpBuf, m_buffer.data() + m_nBufPos, nCount);
        m_nBufPos += nCount;
        return;
    }
    EnsureAvailable(nCount, lpszWhat);
    const ULONGLONG nOffset = GetPosition();
    if (Read(lpBuf, nCount) != nCount)
        ThrowError(CArchiveException::endOfFile, nOffset,
                   std::string("expected ") + lpszWhat + ": the file ended early");
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    // With 4000 of 4096 bytes taken, a write of 200 flushes the 4000 first and then starts the
    // buffer again with the 200. A block as large as the buffer goes straight to the file, after
    // the flush so that the order holds.
    if (m_buffer.size() + nMax > m_nBufSize) {
        Flush();
        if (nMax >= m_nBufSize) {
            m_pFile->Write(p, nMax);
            m_nWritten += nMax;
            return;
        }
    }
    m_buffer.insert(m_buffer.end(), p, p + nMax);
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsLoading()) {
        // Give back what was read ahead, so that the file stands where the archive stands.
        const size_t nUnread = m_buffer.size() - m_nBufPos;
        if (nUnread) {
            // m_nFileRead goes back by the same amount as the file, which leaves GetPosition and
            // GetRemaining unchanged by the flush.
            m_pFile->Seek(-LONGLONG(nUnread), CFile::current);
            m_nFileRead -= nUnread;
        }
        m_buffer.clear();
        m_nBufPos = 0;
        return;
    }
    if (!m_buffer.empty()) {
        // Count the bytes only once the file has taken them.
        m_pFile->Write(m_buffer.data(), UINT(m_buffer.size()));
        m_nWritten += m_buffer.size();
        m_buffer.clear();
    }
}

// A second call does nothing. m_pFile is cleared only after Flush has returned, so an exception
// from Flush leaves the archive open.
void CArchive::Close()
{
    if (!m_pFile)
        return;
    Flush();
    m_pFile = nullptr;
}

// Unlike Close, this drops unwritten bytes and does not move the file back over bytes read ahead.
// The destructor then has nothing left to do.
void CArchive::Abort()
{
    m_buffer.clear();
    m_nBufPos = 0;
    m_pFile = nullptr;
}

// Reads up to a line feed, which is consumed but not returned; one carriage return before it goes
// too, so "ab\r\n" gives "ab".
BOOL CArchive::ReadString(CString& rString)
{
    rString.Empty();
    CheckLoading();
    std::string line;
    BYTE ch;
    bool bAny = false;
    while (Read(&ch, 1) == 1) {
        bAny = true;
        if (ch == '\n')
            break;
        line += char(ch);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(std::move(line));
    // An empty line is TRUE with an empty string; FALSE means that not one byte was left. A last
    // line without a line feed still counts.
    return bAny;
}

// Writes the bare characters without length, terminator or line feed; a caller who wants
// ReadString to find the end must write the "\n" itself.
void CArchive::WriteString(const char* lpsz)
{
    if (lpsz)
        Write(lpsz, UINT(std::strlen(lpsz)));
}

// ---------------------------------------------------------------------------------------------
// Strings and counts

CArchive& CArchive::operator<<(const CString& str)
{
    // The length takes the shortest form: 254 is FE, 255 is FF FF 00, and 0xFFFE needs FF FF FF FE
    // FF 00 00. The WORD form stops below 0xFFFE because the reader takes that value as the mark
    // for 16-bit characters.
    const ULONGLONG nLength = ULONGLONG(str.GetLength());
    if (nLength < 255) {
        *this << BYTE(nLength);
    } else if (nLength < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(nLength);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(nLength);
    }
    Write(str.GetString(), UINT(nLength));
    return *this;
}

CArchive& CArchive::operator<<(const char* lpsz)
{
    return *this << CString(lpsz);
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by;
    ReadScalar(by, "bool");
    b = by != 0;
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    // Taken before the length is read, so an error points to the start of the string's record.
    const ULONGLONG nOffset = GetPosition();
    size_t nCharSize = 1;
    ULONGLONG nLength;
    BYTE bLength;
    ReadScalar(bLength, "string length");
    if (bLength < 0xFF) {
        nLength = bLength;
    } else {
        WORD wLength;
        ReadScalar(wLength, "string length");
        // For example FF FE FF 03 announces three 16-bit characters, six bytes in all: FF opens
        // the long form, FE FF is the mark, 03 the length.
        if (wLength == 0xFFFE) {
            // 16-bit characters follow; the length is in the same scheme again
            nCharSize = 2;
            ReadScalar(bLength, "string length");
            if (bLength < 0xFF) {
                nLength = bLength;
                goto haveLength;
            }
            ReadScalar(wLength, "string length");
        }
        if (wLength < 0xFFFF) {
            nLength = wLength;
        } else {
            DWORD dwLength;
            ReadScalar(dwLength, "string length");
            if (dwLength < 0xFFFFFFFFu) {
                nLength = dwLength;
            } else {
                ULONGLONG qwLength;
                ReadScalar(qwLength, "string length");
                nLength = qwLength;
            }
        }
    }
haveLength:
    const ULONGLONG nLeft = GetRemaining();
    // Checked before the memory is allocated, so a damaged length cannot ask for gigabytes.
    // Dividing the bytes left, instead of multiplying the length, avoids overflow: 7 bytes left
    // allow 3 characters of 16 bits.
    if (nLength > nLeft / nCharSize)
        ThrowError(CArchiveException::endOfFile, nOffset,
                   "string of " + std::to_string(nLength) + (nCharSize == 2 ? " 16-bit" : "") +
                       " characters, only " + std::to_string(nLeft) + " bytes left");
    const size_t nBytes = size_t(nLength) * nCharSize;
    std::string bytes(nBytes, '\0');
    if (nBytes)
        ReadExact(bytes.data(), UINT(nBytes), "string characters");
    // The result's length in bytes may differ from nLength here, since the conversion decides how
    // many bytes each character takes.
    if (nCharSize == 2)
        str = CString(ArchiveText::Utf16ToCodePage(reinterpret_cast<const BYTE*>(bytes.data()), size_t(nLength)));
    else
        str = CString(std::move(bytes));
    return *this;
}

DWORD_PTR CArchive::ReadCount()
{
    const ULONGLONG nOffset = GetPosition();
    WORD wCount;
    ReadScalar(wCount, "count");
    ULONGLONG nCount = wCount;
    if (wCount == 0xFFFF) {
        DWORD dwCount;
        ReadScalar(dwCount, "count");
        nCount = dwCount;
        if (dwCount == 0xFFFFFFFFu) {
            ULONGLONG qwCount;
            ReadScalar(qwCount, "count");
            nCount = qwCount;
        }
    }
    // Every element takes at least one byte, so a count beyond the bytes left is a lie.
    const ULONGLONG nLeft = GetRemaining();
    if (nCount > nLeft)
        ThrowError(CArchiveException::endOfFile, nOffset,
                   "count of " + std::to_string(nCount) + " elements, only " + std::to_string(nLeft) + " bytes left");
    return DWORD_PTR(nCount);
}

// The mirror of ReadCount: 0xFFFE still fits the WORD, while 0xFFFF is the escape and so is
// written as FF FF FF FF 00 00.
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << WORD(dwCount);
    } else {
        *this << WORD(0xFFFF);
        if (dwCount < 0xFFFFFFFFu)
            *this << DWORD(dwCount);
        else
            *this << DWORD(0xFFFFFFFFu) << ULONGLONG(dwCount);
    }
}

// ---------------------------------------------------------------------------------------------
// Class and object records

DWORD CArchive::NextIndex(ULONGLONG nOffset)
{
    if (m_nMapCount > nMaxMapCount)
        ThrowError(CArchiveException::badIndex, nOffset, "too many objects in one archive");
    // Returns the index and then moves on, so each class or object record takes exactly one
    // number.
    return m_nMapCount++;
}

void CArchive::WriteIndexTag(DWORD nIndex, bool bClass)
{
    // Class 5 is written as 0x8005 and object 5 as 0x0005. Index 0x7FFF must take the long form:
    // as an object it would look like the escape, as a class like the new class tag 0xFFFF.
    if (nIndex < wBigObjectTag) {
        *this << WORD(bClass ? (wClassTag | nIndex) : nIndex);
    } else {
        *this << wBigObjectTag << DWORD(bClass ? (dwBigClassTag | nIndex) : nIndex);
    }
}

// The first use writes the full record and gives the class an index; later uses write only that
// index.
void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (!pClassRef || !pClassRef->IsSerializable())
        ThrowError(CArchiveException::badClass, GetPosition(),
                   std::string("class ") + (pClassRef ? pClassRef->m_lpszClassName : "(null)") +
                       " is not serializable");
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteIndexTag(it->second, true);
        return;
    }
    // ReadClass refuses names above this length, so the error comes while storing and not when the
    // file is opened again.
    if (std::strlen(pClassRef->m_lpszClassName) > nMaxClassName)
        ThrowError(CArchiveException::badClass, GetPosition(),
                   std::string("class name too long: ") + pClassRef->m_lpszClassName);
    *this << wNewClassTag;
    pClassRef->Store(*this);
    m_storeMap.emplace(pClassRef, NextIndex(GetPosition()));
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    // Objects are known by address. One that is deleted while the archive is still storing could
    // have its address reused, and the new object would then be written as a reference to the old
    // one.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteIndexTag(it->second, false);
        return;
    }
    // The class takes its index before the object does. In a fresh archive the first object gives
    // class 1 and object 2; a second object of that class is written as 0x8001 and becomes object
    // 3.
    WriteClass(pOb->GetRuntimeClass());
    // The object has its index before its fields, so that it can be referred to from inside.
    m_storeMap.emplace(pOb, NextIndex(GetPosition()));
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Returns null when the tag is an object index or the null tag, and hands it over in pObTag; a
// caller that passes no pObTag accepts class records only.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    const ULONGLONG nOffset = GetPosition();
    WORD wTag;
    ReadScalar(wTag, "object or class tag");
    DWORD obTag;
    // Both tag forms end in one layout with the class bit at 31: 0x8005 becomes 0x80000005. The
    // new class tag 0xFFFF becomes 0x80007FFF, so it passes the class test below and is then told
    // apart by wTag.
    if (wTag == wBigObjectTag)
        ReadScalar(obTag, "index after the 0x7FFF escape");
    else
        obTag = (DWORD(wTag & wClassTag) << 16) | DWORD(wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        if (!pObTag)
            ThrowError(CArchiveException::badIndex, nOffset,
                       "expected a class record, found the object index " + std::to_string(obTag));
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        WORD wSchema, nLen;
        ReadScalar(wSchema, "class schema");
        ReadScalar(nLen, "class name length");
        if (nLen == 0 || nLen > nMaxClassName)
            ThrowError(CArchiveException::badClass, nOffset,
                       "class name of " + std::to_string(nLen) + " bytes");
        std::string name(nLen, '\0');
        ReadExact(name.data(), nLen, "class name");
        pClassRef = CRuntimeClass::FromName(name.c_str());
        // Comparing the lengths rejects a stored name with a zero byte inside, where the lookup
        // would have seen only the part before it.
        if (!pClassRef || std::strlen(pClassRef->m_lpszClassName) != name.size())
            ThrowError(CArchiveException::badClass, nOffset, "unknown class \"" + printable(name) + "\"");
        if (!pClassRef->IsSerializable() || !pClassRef->m_pfnCreateObject)
            ThrowError(CArchiveException::badClass, nOffset,
                       "class \"" + name + "\" cannot be read from an archive");
        nSchema = wSchema;
        // The flag bit is not part of the number. A versionable class accepts any stored schema,
        // and its Serialize can ask GetObjectSchema which one it got.
        const UINT nOwnSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (nOwnSchema != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            ThrowError(CArchiveException::badSchema, nOffset,
                       "class \"" + name + "\" stored with schema " + std::to_string(nSchema) + ", expected " +
                           std::to_string(nOwnSchema));
        const DWORD nIndex = NextIndex(nOffset);
        (void)nIndex;  // equals m_loadArray.size(): both count every class and object
        // Class entries have no pObject and object entries no pClass, which is how a tag that
        // names the wrong kind of record is caught.
        m_loadArray.push_back({pClassRef, nullptr, nSchema});
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].pClass)
            ThrowError(CArchiveException::badIndex, nOffset,
                       "class index " + std::to_string(nClassIndex) + " does not name a class read before");
        pClassRef = m_loadArray[nClassIndex].pClass;
        nSchema = m_loadArray[nClassIndex].nSchema;
    }

    // This runs before ReadObject creates anything, so an object of an unwanted class is not even
    // constructed.
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        ThrowError(CArchiveException::badClass, nOffset,
                   std::string("found class ") + pClassRef->m_lpszClassName + ", expected " +
                       pClassRefRequested->m_lpszClassName);
    if (pSchema)
        *pSchema = nSchema;
    if (pObTag)
        *pObTag = obTag;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    const ULONGLONG nOffset = GetPosition();
    // Serialize of an object may call ReadObject again, so nesting uses the program's stack; the
    // limit turns a file nested too deeply into an exception.
    if (m_nDepth >= kMaxObjectDepth)
        ThrowError(CArchiveException::genericException, nOffset,
                   "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (!pClassRef) {
        // Index 0 is the null pointer, a valid value and not an error.
        if (obTag == 0)
            return nullptr;
        if (m_bObjectFailed)
            ThrowError(CArchiveException::badIndex, nOffset,
                       "a new object, found the object index " + std::to_string(obTag) +
                           " after a record that failed");
        if (obTag >= m_loadArray.size() || !m_loadArray[obTag].pObject)
            ThrowError(CArchiveException::badIndex, nOffset,
                       "object index " + std::to_string(obTag) + " does not name an object read before");
        // The same pointer may be returned several times, and also for an object whose Serialize
        // is still running. Callers that take ownership must allow for both; IsObjectBeingRead
        // answers the second case.
        CObject* pOb = m_loadArray[obTag].pObject;
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            ThrowError(CArchiveException::badClass, nOffset,
                       "object " + std::to_string(obTag) + " is a " + pOb->GetRuntimeClass()->m_lpszClassName +
                           ", expected " + pClassRefRequested->m_lpszClassName);
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        AfxThrowMemoryException();
    const size_t nEntry = m_loadArray.size();
    NextIndex(nOffset);
    // The entry must exist before Serialize runs, because WriteObject numbers an object before its
    // fields and those may refer back to it.
    m_loadArray.push_back({nullptr, pOb, 0});
    m_reading.push_back(pOb);
    // Nested objects overwrite the schema; restoring it lets the outer object still ask for its
    // own after it has read a member.
    const UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody holds the half-read object yet: drop it. What it had taken over goes with it,
        // so no entry of the map can be trusted any more.
        --m_nDepth;
        m_nObjectSchema = nSchemaSave;
        // The entry is emptied, not removed, so the numbers of all later records stay right.
        m_loadArray[nEntry].pObject = nullptr;
        m_reading.pop_back();
        m_bObjectFailed = true;
        delete pOb;
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = nSchemaSave;
    m_reading.pop_back();
    return pOb;
}

// Stores or checks a class record without an object. While loading, an object index or null tag in
// this place is an error, since no pObTag is passed.
void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// True from the object's creation in ReadObject until its Serialize returns, so it finds the
// enclosing objects of the one being read, and that one too.
BOOL CArchive::IsObjectBeingRead(const CObject* pOb) const
{
    return std::find(m_reading.begin(), m_reading.end(), pOb) != m_reading.end();
}

// Gives an index to an object that did not come through ReadObject or WriteObject, so that later
// records can refer to it. Loading and storing must call it at the same point of the sequence, or
// the indexes after it shift.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        CheckStoring();
        // An object that is already mapped keeps its first index and takes no new number.
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end())
            m_storeMap.emplace(pOb, NextIndex(GetPosition()));
    } else {
        CheckLoading();
        NextIndex(GetPosition());
        m_loadArray.push_back({nullptr, const_cast<CObject*>(pOb), 0});
    }
}

// ---------------------------------------------------------------------------------------------

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

// Accepts any class, so the caller must check the type before casting. If ReadObject throws, pOb
// keeps its old value.
CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
