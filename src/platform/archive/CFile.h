#pragma once
// The framework's file classes on POSIX descriptors and on memory.
//
//   CFile        a file on disk. Failures raise CFileException with the cause, errno and path;
//                Open instead returns FALSE and fills the exception record it is given.
//   CMemFile     a growable byte buffer with the same interface, for archives in memory.
//   CMirrorFile  the safe save: opened for creating, it writes a temporary file in the target's
//                folder; Close flushes it to the disk (fsync), then renames it over the target
//                and syncs the folder. Abort, a failed Close or destruction without Close
//                remove the temporary file and leave the previous target whole.
//
// The share modes of the original platform have no equivalent for ordinary POSIX files and
// are accepted and ignored. Paths are passed to the system as they are.
#include "platform/archive/CException.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <ctime>
#include <vector>

struct CFileStatus {
    std::time_t m_ctime = 0;  // change time
    std::time_t m_mtime = 0;  // last modification
    std::time_t m_atime = 0;  // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;     // see CFile::Attribute
    CString m_szFullName;     // absolute path
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* lpszFileName, UINT nOpenFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Bytes read; fewer than asked at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without raising anything.
    virtual void Abort();

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    virtual CString GetFileTitle() const;

    static BOOL GetStatus(const char* lpszFileName, CFileStatus& rStatus);
    static void Rename(const char* lpszOldName, const char* lpszNewName);
    static void Remove(const char* lpszFileName);

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowErrno(int err) const;
    CString m_strFileName;
};

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // A file over a copy of the given bytes, positioned at the start.
    CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override;
    void Abort() override;
    CString GetFileTitle() const override { return CString(); }

    void Attach(const BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the bytes over and empties the file.
    std::vector<BYTE> Detach();
    const std::vector<BYTE>& GetData() const { return m_data; }

private:
    std::vector<BYTE> m_data;
    ULONGLONG m_nPosition = 0;
};

class CMirrorFile : public CFile {
public:
    CMirrorFile() = default;
    ~CMirrorFile() override;

    BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    // The temporary file being written (as the file system names it), empty when the file was
    // opened in place.
    const CString& GetTempName() const { return m_strMirrorName; }

private:
    void DiscardMirror();
    CString m_strMirrorName;
    CString m_strTarget;  // the file replaced on Close: the path, or what its link points to
};
