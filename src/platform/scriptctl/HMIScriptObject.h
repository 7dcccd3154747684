#pragma once
// The player's script engine wrapper: one script control, its language, the procedure names
// its code defines, the error line of the last failure and the kind of event the owning view
// uses it for; and the safe array that carries the arguments of one run. Texts are 8-bit in the
// project code page, as the player's own strings are.
#include <memory>
#include <vector>

#include "platform/automation/Variant.h"
#include "platform/base/CString.h"
#include "platform/scriptctl/ScriptControl.h"

class CHMISafeArray {
public:
    CHMISafeArray() = default;
    CHMISafeArray(const CHMISafeArray&) = delete;
    CHMISafeArray& operator=(const CHMISafeArray&) = delete;

    // Every element is a variant whatever the element type asked for; further dimensions get
    // the same lower bound and count as the first.
    void Create(VARTYPE vt, int nDims, LONG lBound, LONG nElements);
    std::shared_ptr<automation::SafeArray>& GetSafeArray() { return m_array; }
    void PutElement(LONG index, const automation::Variant& v);
    void GetElement(LONG index, automation::Variant& v) const;
    void Destroy() { m_array.reset(); }
    void Attach(std::shared_ptr<automation::SafeArray> a);
    std::shared_ptr<automation::SafeArray> Detach() { return std::move(m_array); }
    void AttachFromVariant(const automation::Variant& v);
    automation::Variant AsVariant() const;
    int GetDim() const { return m_array ? m_array->GetDim() : 0; }

private:
    std::shared_ptr<automation::SafeArray> m_array;
};

class CHMIScriptObject {
public:
    CHMIScriptObject();
    ~CHMIScriptObject();
    CHMIScriptObject(const CHMIScriptObject&) = delete;
    CHMIScriptObject& operator=(const CHMIScriptObject&) = delete;

    void SetLanguage(const char* language);
    CString GetLanguage() const { return m_language; }
    BOOL AddObject(const char* name, automation::IDispatch* obj, BOOL addMembers);
    BOOL AddScript(const char* code);
    int GetProcedureCount() const { return static_cast<int>(m_procedures.size()); }
    CString GetProcedureName(int index) const;
    CString FindProcedure(const char* name) const; // exact, case-sensitive
    BOOL RunProcedure(const char* name, std::shared_ptr<automation::SafeArray>& args, automation::Variant& result);
    // "Error: <description>, <text>; in line <n>" ("Error: <description>" when the error names
    // no line), at most 256 bytes; clears the error
    CString GetErrorString();
    // The error line of an error, with the line number given
    static CString FormatErrorLine(const scriptctl::ScriptError& e, int line);
    BOOL SetTimeout(LONG ms);
    // What one script may hold in memory, in megabytes (0: no bound)
    BOOL SetMemoryLimitMB(LONG mb);
    BOOL RefreshProcedureList();
    void ResetEngine();
    BOOL ExecuteStatement(const char* statement);
    BOOL LoadScriptFile(const char* path);

    int m_nEventId = -1;

    // The control itself, for hosts that need more than the wrapper offers
    scriptctl::CScriptControl* Control() const { return m_control; }

private:
    scriptctl::CScriptControl* m_control = nullptr;
    // false once the wrapper is destroyed: a call of it that is still running (the owner closed
    // its engines from inside the script) must not touch it after the control returns
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<CString> m_procedures;
    CString m_language = "JScript";
    CString m_errorText;
};
