#pragma once
// The skeleton every shape host class shares: the bound shape (never owned), the view it was
// bound on, the downcasts, the handles scripts pass, the application lock, and the 104 common
// entries that every bound class's table opens with.
//
// Entry tables are chained (automation::ChainedDispatchObject): a bound class's own table is
// the common entries followed by its own; a factory-only class's own table holds its own
// entries only and its base classes' tables follow, so `Left` is found two levels down.
//
// A host answers every entry also without a shape, or with a shape of another kind, or with a
// handle that names no live shape of its screen: it then calls nothing and returns 0, FALSE,
// 0.0 or an empty text. The bound shape is checked on each call: a shape that died since the
// binding (a script deleted it) or left its screen reads as no shape.
#include "korvane/QZDrawShape.h"
#include "platform/automation/Dispatch.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "scripthost/ShapeScriptHost.h"

#include <cstdint>
#include <vector>

class CQZDataModel;
class CQZDrawPortsShape;
class CQZCompositeShape;
class CQZLinkShape;
class CQZPortShape;
class CQZPOstrelBaseShape;
class CScriptViewLink;

// The table accessors every host class declares: its chain of tables and its name in messages
#define DECLARE_HOST_TABLES(typeName)                                                              \
public:                                                                                            \
    static const Levels& StaticChain();                                                            \
    const Levels& Chain() const override { return StaticChain(); }                                 \
    QString GetTypeName() override { return QStringLiteral(typeName); }

class CHMIShapeHostBase : public automation::ChainedDispatchObject<CHMIShapeHostBase>, public IShapeScriptHost {
public:
    CHMIShapeHostBase();
    ~CHMIShapeHostBase() override;

    // Binds the shape (no test of its kind); null unbinds
    void SetShape(CQZDrawShape* pShape, CScriptViewLink* pView) override;
    // The bound shape while it lives, null otherwise
    CQZDrawShape* GetShape() const;
    CScriptViewLink* GetView() const { return m_pShape ? m_pView : nullptr; }

    // The bound shape when it is of the class (or derives from it), null otherwise
    CQZDrawPortsShape* AsDrawPortsShape() const;
    CQZCompositeShape* AsCompositeShape() const;
    CQZLinkShape* AsLinkShape() const;
    CQZPortShape* AsPortShape() const;
    CQZPOstrelBaseShape* AsOstrelShape() const;
    // The same for any shape class K (the class test of the language, which answers as the
    // class records do: the class or one derived from it)
    template <class K>
    static K* ShapeAs(const CHMIShapeHostBase& host)
    {
        return dynamic_cast<K*>(host.GetShape());
    }

    // Handles: the same ids the app object hands out; a handle resolves only to a live shape
    // of the bound shape's screen (0 and everything else give null)
    static LONG ShapeHandle(const CQZDrawShape* pShape);
    CQZDrawShape* ResolveShape(LONG handle) const;

    // Appends the points (x[i], y[i]) of two script arrays of the same type and the same
    // upper bound (at least 1); FALSE otherwise, and FALSE for two equal points
    static BOOL FillPointsFromArrays(std::vector<POINT>& points, const automation::Variant& x,
                                     const automation::Variant& y);

    // The 104 entries every bound class's table opens with
    static const Map& CommonEntries();
    QString GetTypeName() override;

protected:
    // The chain of a bound class: its own table only (CCmdTarget's adds nothing)
    static Levels BoundChain(const Map& own) { return Levels{&own}; }
    // Entries that call nothing and answer the result type's empty value (for IDispatch a null
    // object), whether or not a shape is bound
    static Map Stubs(VARTYPE result, std::initializer_list<VARTYPE> params, std::initializer_list<const char*> names);
    // The chain of a factory-only class: its own table, then its base's chain
    static Levels FactoryChain(const Map& own, const Levels& base);

private:
    CQZDrawShape* m_pShape = nullptr;
    std::uint32_t m_nShapeId = 0;
    CQZDataModel* m_pModel = nullptr;
    CScriptViewLink* m_pView = nullptr;
};
