#pragma once
// The framework's exception family for files and archives. Every one derives from
// std::exception so that code which only knows the standard library can still catch and
// report it; what() carries the file, the byte offset where a read went wrong and what was
// expected there, so that a damaged project file can be diagnosed from the message alone.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <exception>
#include <string>

class CException : public std::exception {
public:
    CException() = default;
    ~CException() override = default;

    const char* what() const noexcept override { return m_strWhat.c_str(); }
    // The text a message box shows; FALSE when the exception has none of its own.
    virtual BOOL GetErrorMessage(CString& strError, UINT* pnHelpContext = nullptr) const;
    // The framework's exceptions are heap objects that the catcher deletes; ours are thrown by
    // value, so this does nothing and exists for code written in that style.
    void Delete() {}

protected:
    std::string m_strWhat;
};

// An out-of-memory condition raised where the framework would raise its own.
class CMemoryException : public CException {
public:
    CMemoryException();
};

// Raised after the user has already been told about a failure; catchers stay silent.
class CUserException : public CException {
public:
    CUserException();
};

class CFileException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, const char* lpszFileName = nullptr);

    // Fills the exception in again, as the framework does for an exception record passed to Open.
    void Set(int cause, LONG lOsError, const char* lpszFileName);
    // Words of our own where the system has none (a failure the system did not report)
    void SetDetail(const char* lpszDetail);

    BOOL GetErrorMessage(CString& strError, UINT* pnHelpContext = nullptr) const override;

    // errno to cause
    static int OsErrorToException(LONG lOsError);
    [[noreturn]] static void ThrowOsError(LONG lOsError, const char* lpszFileName = nullptr);
    [[noreturn]] static void ThrowErrno(LONG lOsError, const char* lpszFileName = nullptr);

    static const char* CauseName(int cause);

    int m_cause = none;
    LONG m_lOsError = -1;  // errno, or -1 when the failure did not come from the system
    CString m_strFileName;
    CString m_strDetail;

private:
    void Compose();
};

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    // nOffset is the position in the stream where the failed item began; kNoOffset when the
    // failure has no position (a store on a loading archive, say).
    static constexpr ULONGLONG kNoOffset = ~ULONGLONG(0);

    explicit CArchiveException(int cause = none, const char* lpszArchiveName = nullptr,
                               ULONGLONG nOffset = kNoOffset, std::string strDetail = {});

    BOOL GetErrorMessage(CString& strError, UINT* pnHelpContext = nullptr) const override;
    static const char* CauseName(int cause);

    int m_cause = none;
    CString m_strFileName;
    ULONGLONG m_nOffset = kNoOffset;
    std::string m_strDetail;  // what was expected, or what was found
};

[[noreturn]] void AfxThrowArchiveException(int cause, const char* lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, const char* lpszFileName = nullptr);
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
