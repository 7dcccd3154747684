/*
 * Builds the message text of the file and archive exceptions and maps errno values to file causes.
 * The constructors compose m_strWhat at once, so what() only hands out a finished string and can
 * stay noexcept. A file exception can be filled in again: Set and SetDetail store the parts and
 * Compose joins them anew, while an archive exception composes once, in its constructor. The throw
 * functions raise temporaries by value, so a handler catches by reference and has nothing to free.
 */
#include "platform/archive/CException.h"

#include <cerrno>
#include <cstring>

// The answer for classes that do not override it, here the memory and user exceptions: the
// caller's string is emptied, so no text from an earlier call survives beside the FALSE.
BOOL CException::GetErrorMessage(CString& strError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    strError.Empty();
    return FALSE;
}

CMemoryException::CMemoryException()
{
    m_strWhat = "out of memory";
}

CUserException::CUserException()
{
    m_strWhat = "operation cancelled (already reported)";
}

// ---------------------------------------------------------------------------------------------

CFileException::CFileException(int cause, LONG lOsError, const char* lpszFileName)
{
    Set(cause, lOsError, lpszFileName);
}

// Refills every field, so a record that is used twice keeps nothing of the first failure. The
// detail is cleared too, which means SetDetail has to come after Set. Compose runs last because it
// reads all the others.
void CFileException::Set(int cause, LONG lOsError, const char* lpszFileName)
{
    m_cause = cause;
    m_lOsError = lOsError;
    m_strFileName = lpszFileName ? lpszFileName : "";
    m_strDetail.Empty();
    Compose();
}

const char* CFileException::CauseName(int cause)
{
    switch (cause) {
    case none: return "no error";
    case genericException: return "unspecified error";
    case fileNotFound: return "file not found";
    case badPath: return "bad path";
    case tooManyOpenFiles: return "too many open files";
    case accessDenied: return "access denied";
    case invalidFile: return "invalid file";
    case removeCurrentDir: return "cannot remove the current folder";
    case directoryFull: return "folder full";
    case badSeek: return "bad seek";
    case hardIO: return "hardware input/output error";
    case sharingViolation: return "sharing violation";
    case lockViolation: return "lock violation";
    case diskFull: return "disk full";
    case endOfFile: return "end of file";
    }
    return "unknown file error";
}

// Joins name, cause and one bracketed addition. The system's text wins over the detail, so a
// detail shows only when m_lOsError is 0 or less. With cause invalidFile, error -1, name "a.prj"
// and detail "not a regular file" the result is "a.prj: invalid file (not a regular file)". Code
// that changes the public fields directly leaves m_strWhat as it was.
void CFileException::Compose()
{
    m_strWhat = m_strFileName.IsEmpty() ? std::string("file") : m_strFileName.str();
    m_strWhat += ": ";
    m_strWhat += CauseName(m_cause);
    if (m_lOsError > 0) {
        m_strWhat += " (";
        m_strWhat += std::strerror(int(m_lOsError));
        m_strWhat += ")";
    } else if (!m_strDetail.IsEmpty()) {
        m_strWhat += " (";
        m_strWhat += m_strDetail.str();
        m_strWhat += ")";
    }
}

void CFileException::SetDetail(const char* lpszDetail)
{
    m_strDetail = lpszDetail ? lpszDetail : "";
    Compose();
}

BOOL CFileException::GetErrorMessage(CString& strError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // The system's own text exists only for failures that came from the system.
    if (m_lOsError <= 0) {
        strError.Empty();
        return FALSE;
    }
    strError = CString(std::string(std::strerror(int(m_lOsError))));
    return TRUE;
}

// Several errno values share a cause, so m_lOsError is kept beside it for the exact reason. A
// value not listed becomes genericException. ENOENT is always fileNotFound here; telling a missing
// folder apart needs the path, which causeForOpen in CFile.cpp has.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case ESPIPE:
        return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    }
    return genericException;
}

void CFileException::ThrowOsError(LONG lOsError, const char* lpszFileName)
{
    throw CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(LONG lOsError, const char* lpszFileName)
{
    ThrowOsError(lOsError, lpszFileName);
}

// ---------------------------------------------------------------------------------------------

CArchiveException::CArchiveException(int cause, const char* lpszArchiveName, ULONGLONG nOffset,
                                     std::string strDetail)
    : m_cause(cause), m_strFileName(lpszArchiveName ? lpszArchiveName : ""), m_nOffset(nOffset),
      m_strDetail(std::move(strDetail))
{
    // Name, offset and detail are optional, the cause is not. No name, offset 12, badIndex and the
    // detail "index 9" give "archive: offset 12: invalid object or class index: index 9". Offset 0
    // is a real position and is printed; only kNoOffset leaves the part out.
    m_strWhat = m_strFileName.IsEmpty() ? std::string("archive") : m_strFileName.str();
    if (m_nOffset != kNoOffset)
        m_strWhat += ": offset " + std::to_string(m_nOffset);
    m_strWhat += ": ";
    m_strWhat += CauseName(m_cause);
    if (!m_strDetail.empty())
        m_strWhat += ": " + m_strDetail;
}

const char* CArchiveException::CauseName(int cause)
{
    switch (cause) {
    case none: return "no error";
    case genericException: return "unspecified archive error";
    case readOnly: return "write to an archive opened for loading";
    case endOfFile: return "unexpected end of file";
    case writeOnly: return "read from an archive opened for storing";
    case badIndex: return "invalid object or class index";
    case badClass: return "unexpected or unknown class";
    case badSchema: return "class schema does not match";
    }
    return "unknown archive error";
}

// Unlike a file exception, this one has a text to show in every case: the same one what() returns,
// offset included.
BOOL CArchiveException::GetErrorMessage(CString& strError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    strError = CString(m_strWhat);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

void AfxThrowArchiveException(int cause, const char* lpszArchiveName)
{
    throw CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, const char* lpszFileName)
{
    throw CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

void AfxThrowUserException()
{
    throw CUserException();
}
