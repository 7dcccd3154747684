#pragma once
// What a shape's host object offers the view that makes it: binding to its shape and the view
// it lives on, the name it is added to the engines under, and the end of the binding when the
// view builds its script objects again (engines may still hold the object: it then answers as
// a host without a shape).
#include "platform/base/CString.h"

class CQZDrawShape;
class CScriptViewLink;

class IShapeScriptHost {
public:
    virtual ~IShapeScriptHost() = default;
    virtual void SetShape(CQZDrawShape* pShape, CScriptViewLink* pView) = 0;
    void Unbind() { SetShape(nullptr, nullptr); }
    CString m_strScriptName;
};
