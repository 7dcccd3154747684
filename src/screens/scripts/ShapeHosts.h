#pragma once
// The script objects of a page's shapes. A top-level shape with a key becomes a script object
// under that key; which host class serves it follows from the shape's class, tested in a fixed
// order where the first class the shape is (or derives from) decides. Composites always get
// the composite host. The host classes register themselves by ProgID beside their definition
// (REGISTER_SHAPE_HOST, platform/automation/ProgIdRegistry.h: "Quillmark." and the class name
// without its leading C, as "Quillmark.HMIShapeNewHost"); this table names host classes only.
// A host class that is not registered gives no object, and the shape is then reachable from
// scripts only through `app`.
#include "platform/automation/Dispatch.h"
#include "platform/base/CString.h"

class CQZDrawShape;
class CScriptViewLink;

// What a shape's host object offers the view that makes it: binding to its shape (and the view
// it lives on) and the name it is added to the engines under.
class IShapeScriptHost {
public:
    virtual ~IShapeScriptHost() = default;
    virtual void SetShape(CQZDrawShape* pShape, CScriptViewLink* pView) = 0;
    CString m_strScriptName;
};

// The host class for a shape ("CHMIShapeNewHost", ...); null for no shape and for an embedded
// OLE control shape, whose own client item would serve it (there is none on this platform).
const char* ShapeHostClassName(const CQZDrawShape* pShape);
// "Quillmark.HMIShapeNewHost" for "CHMIShapeNewHost" (automation::ShapeHostProgId)
QString ShapeHostProgId(const char* hostClass);

// A new host of the class bound to the shape and named with the key; null when the class is
// not registered or its object is not a shape host.
automation::DispatchPtr CreateHostOfClass(const char* hostClass, CQZDrawShape* pShape, const CString& key,
                                          CScriptViewLink* pView);
// CreateShapeHost of the run-time view: the host for a top-level shape that is not a composite.
automation::DispatchPtr CreateShapeHost(CQZDrawShape* pShape, const CString& key, CScriptViewLink* pView);
