#pragma once
// Helpers of the screen-model tests: an application with variables made in code, a canvas that
// decides blinking, hiding and disabling the way the run-time view does (by evaluating the
// condition through the model), and byte helpers for hand-built screen streams.
#include "app/Quillmark.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace screens_test {

using Bytes = std::vector<BYTE>;

inline CParamObj* AddVar(CQuillmarkApp& app, const char* name, int id, QZ_VALUE value)
{
    auto* p = new CParamObj;
    p->strName = name;
    p->m_nUniqueID = id;
    p->m_value = value;
    p->m_dMax = 1e9;
    double d = 0;
    switch (value.m_nType) {
    case QZ_VALUE::QZ_VT_BOOL: d = value.m_bValue ? 1 : 0; break;
    case QZ_VALUE::QZ_VT_INT: d = value.m_nValue; break;
    case QZ_VALUE::QZ_VT_FLOAT: d = value.m_fValue; break;
    case QZ_VALUE::QZ_VT_DOUBLE: d = value.m_dValue; break;
    default: break;
    }
    p->dCurValue = d;
    app.m_pWorkSpace->AddParam(p);
    app.BindVariablesInAllParsers();
    return p;
}

inline void SetVar(CParamObj* p, double d)
{
    p->dCurValue = d;
    if (p->m_value.m_nType == QZ_VALUE::QZ_VT_DOUBLE)
        p->m_value.m_dValue = d;
    else if (p->m_value.m_nType == QZ_VALUE::QZ_VT_INT)
        p->m_value.m_nValue = int(d);
}

// The view's answers: blink files the shape when the condition is exactly 1; hide and disable
// answer FALSE exactly when it is 1.
class ViewLikeCanvas : public CQZPCanvasCore {
public:
    BOOL DoBlinkShape(CQZCompList& list, CQZDrawShape* s, const CString& e) override
    {
        ++blinkAsks;
        if (Holds(s, e)) {
            list.push_back(s);
            return FALSE;
        }
        return TRUE;
    }
    BOOL DoVisibleShape(CQZDrawShape* s, const CString& e) override { return !Holds(s, e); }
    BOOL DoDisableShape(CQZDrawShape* s, const CString& e) override { return !Holds(s, e); }
    void InvalidateRectExtend(const QZPRect& rc) override
    {
        lockedWhenInvalidated.push_back(IsLockUpdate());
        CQZPCanvasCore::InvalidateRectExtend(rc);
    }
    // As the view: through the model, which answers from the programs it keeps for the pass
    bool Holds(CQZDrawShape* s, const CString& e)
    {
        double v = 0;
        auto* model = dynamic_cast<CExtDataModel*>(GetCurrentModel());
        return (model ? model->EvaluateShapeExpression(s, e, v) : ScreenModelServices().EvaluateExpression(e, v)) &&
               v == 1.0;
    }
    int blinkAsks = 0;
    std::vector<BOOL> lockedWhenInvalidated;
};

inline Bytes SaveToBytes(CExtDataModel& m)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        m.Serialize(ar);
        ar.Close();
    }
    return f.Detach();
}

// Loads bytes through the same path a file takes; TRUE on success, the error text otherwise.
inline bool LoadFromBytes(CExtDataModel& m, const Bytes& b, std::string* error = nullptr)
{
    CMemFile f(b.data(), UINT(b.size()));
    try {
        CArchive ar(&f, CArchive::load);
        ar.m_strFileName = "mem.yjg";
        m.Serialize(ar);
        return true;
    } catch (const CException& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

inline void WriteFileBytes(const std::string& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline CConditionObj* MakeTrigger(const char* cond, int type, const char* script, const char* assign)
{
    auto* t = new CConditionObj;
    t->ConditionExpressionValue = cond;
    t->ConditionType = type;
    t->KeyScript = script;
    t->ConditionDescription = assign;
    return t;
}

} // namespace screens_test
