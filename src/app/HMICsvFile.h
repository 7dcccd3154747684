#pragma once
// CHMICsvFile: comma-separated text read and written row by row, with typed access to the
// columns of the current row. The workspace writes its tag table through it.
//
// File form: one row per line, fields separated by the field delimiter (',' by default);
// a field holding a delimiter, a quote, CR or LF, or beginning or ending with white space is
// enclosed in the string delimiter ('"' by default) with inner string delimiters doubled; a
// quoted field may run over line ends (each kept as LF). Rows end with CR LF. Leading and
// trailing white space of an unquoted field is dropped. The bytes are the project code page's
// and nothing in the file marks it.
#include "platform/base/CString.h"

#include <cstdio>
#include <vector>

class CHMICsvFile {
public:
    enum Error {
        errNone = 0,
        errBadIndex = 1,
        errBadName = 2,
        errBadNumber = 3,
        errNoMatch = 4,
        errLineTooLong = 5,
        errTooManyFields = 6,
    };
    enum Kind { kindNone = 0, kindByte = 1, kindWord = 2, kindLong = 3, kindFloat = 4, kindDouble = 5, kindQuoted = 6 };

    struct Column {
        CString strColumnName;
        CString strColumnValue;
        int nKind = 0;
        BOOL bAlwaysQuote = 0;
    };

    // Open flags, as the file class of the framework names them.
    enum OpenFlags { modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002, modeCreate = 0x1000 };

    CHMICsvFile() = default;
    explicit CHMICsvFile(std::FILE* stream) : m_pStream(stream) {}
    CHMICsvFile(const CString& path, unsigned flags) { Open(path, flags); }
    virtual ~CHMICsvFile();
    CHMICsvFile(const CHMICsvFile&) = delete;
    CHMICsvFile& operator=(const CHMICsvFile&) = delete;

    // The path is project text (the project code page): opened through the player's open helper
    BOOL Open(const CString& path, unsigned flags);
    void Close();
    BOOL IsOpen() const { return m_pStream != nullptr; }

    // Column layout
    void SetColumns(int count);
    void SetColumnNames(const char* const* names);
    void SetRow(const std::vector<CString>& texts);
    BOOL SetColumnInfo(int index, const char* name, int kind, BOOL alwaysQuote);
    int FindColumn(const char* name);
    BOOL RenameByAliases(const char* name, const char* const* aliases);
    BOOL RenameByAliases(const char* name, const std::vector<CString>& aliases);
    int GetColumnCount() const { return m_nColumns; }
    const std::vector<Column>& GetColumnRecords() const { return m_Columns; }

    // Setters by column index
    BOOL SetString(int index, const char* text);
    BOOL SetStringEx(int index, const char* text, BOOL quote);
    BOOL SetByte(int index, BYTE value, BOOL hex = FALSE);
    BOOL SetWord(int index, WORD value, BOOL hex = FALSE);
    BOOL SetShort(int index, SHORT value, BOOL hex = FALSE);
    BOOL SetInt(int index, int value, BOOL hex = FALSE);
    BOOL SetLong(int index, LONG value, BOOL hex = FALSE) { return SetInt(index, value, hex); }
    BOOL SetFloat(int index, float value);
    BOOL SetDouble(int index, double value);
    BOOL SetBool(int index, BOOL value);

    // Getters by column index; the output is 0 or empty when they fail
    BOOL GetString(int index, CString& out);
    BOOL GetByte(int index, BYTE& out);
    BOOL GetBool(int index, BOOL& out);
    BOOL GetWord(int index, WORD& out);
    BOOL GetShort(int index, SHORT& out);
    BOOL GetLong(int index, LONG& out);
    BOOL GetFloat(int index, float& out);
    BOOL GetDouble(int index, double& out);
    BOOL GetEnum(int index, int& out, const char* const* choices);

    // Rows
    BOOL ReadRow();
    BOOL WriteRow();
    BOOL ReadHeader(int count);
    BOOL WriteHeader();

    BOOL IsLineEmpty() const { return m_bLineEmpty; }
    int GetLastError() const { return m_nLastError; }
    CString GetLastErrorText() const { return ErrorText(m_nLastError); }
    static CString ErrorText(int code);
    CString Dump() const;
    BOOL IsValid() const;
    // Set when the stream failed to write; a row that could not be written is an error.
    BOOL HasWriteFailed() const { return m_bWriteFailed; }

    int m_nColumns = 0;
    std::vector<Column> m_Columns;
    int m_nLastError = 0;
    BOOL m_bLineEmpty = 0;
    char m_chFieldDelimiter = ',';
    char m_chStringDelimiter = '"';

private:
    BOOL CheckSetIndex(int index);
    BOOL CheckGetIndex(int index);
    BOOL ReadLine(std::string& line);
    void StoreField(int column, const std::string& field, BOOL freeCount);
    BOOL GetInteger(int index, long long lo, long long hi, long long& out);
    BOOL GetFloating(int index, double limit, double& out);

    std::FILE* m_pStream = nullptr;
    BOOL m_bOwnsStream = 0;
    BOOL m_bWriteFailed = 0;
};
