#pragma once
// CHMIVarHost: the script object of one project variable marked for scripts, registered
// under the variable's name. Twelve properties (DISPIDs 1-12) read and write the variable's
// own fields; an unbound object reads as 0 / "" / FALSE and ignores writes.
#include "app/YjgFileObj.h"
#include "platform/automation/Dispatch.h"
#include "platform/base/CString.h"

class CHMIVarHost : public automation::DispatchObject<CHMIVarHost> {
public:
    static constexpr const char* kProgID = "Quillmark.HMIVarHost";

    CHMIVarHost();
    ~CHMIVarHost() override;
    // Unbinds every variable object of the variable (called before the variable is deleted,
    // so that objects still held by a running engine read as unbound instead of freed memory)
    static void UnbindAll(const CParamObj* param);
    CHMIVarHost* SetTag(CParamObj* param)
    {
        m_pParam = param;
        return this;
    }
    CParamObj* GetTag() const { return m_pParam; }
    CString m_strScriptName;

    static const automation::DispatchMap<CHMIVarHost>& Map();
    QString GetTypeName() override { return QStringLiteral("CHMIVarHost"); }

    double GetValue();
    void SetValue(double x);
    QString GetText();
    void SetText(QString s);
    QString GetName();
    void SetName(QString s);
    QString GetDescription();
    void SetDescription(QString s);
    long GetUniqueID();
    void SetUniqueID(long n);
    double GetMinValue();
    void SetMinValue(double d);
    double GetMaxValue();
    void SetMaxValue(double d);
    QString GetConnectDB();
    void SetConnectDB(QString s);
    QString GetVarAddress();
    void SetVarAddress(QString s);
    short GetTagType();
    void SetTagType(short n);
    short GetValueType();
    void SetValueType(short n);
    bool GetHasRight();

private:
    CParamObj* m_pParam = nullptr;
};
