#pragma once
// The one error type of the expression engine: a chain of at most four records, oldest first,
// each an id with named text values and the English message built from the id's template.
// Callers tell errors apart by id ("HMIPARSINGEXCEP_..." for compilation, "HMIDEFEXCEP_..."
// for definitions); the message text is for people only.
#include "expr/HMIExcepIds.h"
#include "platform/base/CString.h"

class HMIExcepData {
public:
    HMIExcepData() = default;
    explicit HMIExcepData(const CString& id) : m_strId(id) {}

    const CString& GetId() const { return m_strId; }
    void SetId(const CString& id) { m_strId = id; }

    // A fifth and later value is dropped: the records are of fixed size.
    void AddParam(const CString& name, const CString& value);
    int GetParamCount() const { return m_nParams; }
    const CString& GetParamName(int i) const { return m_params[i].name; }
    const CString& GetParamValue(int i) const { return m_params[i].value; }
    // Value of the first parameter of that name, "" when there is none.
    CString GetParam(const CString& name) const;
    bool HasParam(const CString& name) const;

private:
    struct Param {
        CString name;
        CString value;
    };
    CString m_strId;
    Param m_params[4];
    int m_nParams = 0;
};

class HMIException {
public:
    virtual ~HMIException() = default;

    int m_nLine = 0;
    CString m_strFile;
    CString m_strDescription;
    CString m_strDescriptions[4];
    int m_nCount = 0;
};

template <class T>
class HMIChainedExceptions : public HMIException {
public:
    enum { MaxRecords = 4 };

    struct Record {
        int line = 0;
        int code = 0;
        CString file;
        CString description;
        T data;
    };

    HMIChainedExceptions(int line, const char* file, int code, const T& data, const CString& description)
    {
        Add(line, file, code, data, description);
    }
    HMIChainedExceptions(const HMIChainedExceptions&) = default;
    HMIChainedExceptions& operator=(const HMIChainedExceptions&) = default;

    void Add(int line, const char* file, int code, const T& data, const CString& description)
    {
        if (m_nCount >= MaxRecords)
            return;
        Record& r = m_records[m_nCount];
        r.line = line;
        r.code = code;
        r.file = file ? file : "";
        r.description = description;
        r.data = data;
        m_nLine = line;
        m_strFile = r.file;
        m_strDescription = description;
        m_strDescriptions[m_nCount] = description;
        ++m_nCount;
    }

    int GetCount() const { return m_nCount; }
    // 0 is the newest record, GetCount()-1 the oldest (the cause).
    const Record& GetItem(int index) const { return m_records[m_nCount - 1 - index]; }

    int GetLine(int index) const { return GetItem(index).line; }
    int GetCode(int index) const { return GetItem(index).code; }
    const CString& GetFile(int index) const { return GetItem(index).file; }
    const CString& GetDescription(int index) const { return GetItem(index).description; }
    const T& GetData(int index) const { return GetItem(index).data; }

private:
    Record m_records[MaxRecords];
};

using HMICalcException = HMIChainedExceptions<HMIExcepData>;

// The process-wide table of message templates by id. It is a constant table, so it is usable
// from static initialisers and after main returns.
class HMICalcMessageTable {
public:
    static int GetCount();
    static const char* GetId(int index);
    static const char* GetTemplate(int index);
    // Template of the id (compared exactly), null when the id has no entry.
    static const char* Find(const CString& id);
};

// The message for a record: the id's template with each "%name" (case-blind) replaced by the
// value of that parameter, or "Unknown exception: <id>".
CString BuildMessage(const HMIExcepData& data);

// Throws a chain of one record for data, its message built, with the raising code's place.
[[noreturn]] void HMIThrow(const HMIExcepData& data, int line, const char* file);
#define HMI_THROW(data) HMIThrow((data), __LINE__, __FILE__)
