#pragma once
// The script objects of a page's shapes. A top-level shape with a key becomes a script object
// under that key; which host class serves it follows from the shape's class, tested in a fixed
// order where the first class the shape is (or derives from) decides. Composites always get
// the composite host. The host classes register themselves by class name beside their
// definition, each under its own ProgID (REGISTER_SHAPE_HOST, platform/automation/
// ProgIdRegistry.h); this table names host classes only. A host class that is not registered
// gives no object, and the shape is then reachable from scripts only through `app`.
#include "platform/automation/Dispatch.h"
#include "platform/base/CString.h"
#include "scripthost/ShapeScriptHost.h"

class CQZDrawShape;
class CScriptViewLink;

// The host class for a shape ("CHMIShapeNewHost", ...); null for no shape and for an embedded
// OLE control shape, whose own client item would serve it (there is none on this platform).
const char* ShapeHostClassName(const CQZDrawShape* pShape);
// The ProgID the class is registered under ("Probex.HMIShapeLinkHost" for
// "CHMIShapeLinkHost"); empty for a class that is not registered
QString ShapeHostProgId(const char* hostClass);

// A new host of the class bound to the shape and named with the key; null when the class is
// not registered or its object is not a shape host.
automation::DispatchPtr CreateHostOfClass(const char* hostClass, CQZDrawShape* pShape, const CString& key,
                                          CScriptViewLink* pView);
// CreateShapeHost of the run-time view: the host for a top-level shape that is not a composite.
automation::DispatchPtr CreateShapeHost(CQZDrawShape* pShape, const CString& key, CScriptViewLink* pView);
