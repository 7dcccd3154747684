#pragma once
// The framework's object root and run-time class records.
//
// Every class that goes into an archive carries a class record (CRuntimeClass): its name, its
// object size, its schema number, a function that makes a default-constructed object, and the
// record of its base class. The records are registered by static initialisers into one
// process-wide list, so that reading an archive can make an object from the class name stored
// in the file. Executables link every library as a whole archive for this reason.
//
//   DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC(cls, base)            class record, IsKindOf
//   DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE(cls, base)        ... and creation by name
//   DECLARE_SERIAL / IMPLEMENT_SERIAL(cls, base, schema)      ... and archive object records
//
// A class declared dynamic or dyncreate has the schema 0xFFFF and cannot be written to or read
// from an archive as an object. A schema with VERSIONABLE_SCHEMA set accepts any stored schema
// on loading; the stored number is handed to the object's Serialize through
// CArchive::GetObjectSchema.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <ostream>
#include <vector>

class CArchive;
class CObject;

constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;
constexpr UINT QM_NO_SCHEMA = 0xFFFFu;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new default-constructed object, or null when the class cannot be created by name.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    BOOL IsSerializable() const { return m_wSchema != QM_NO_SCHEMA; }

    // Writes the class record body: schema (WORD), name length (WORD), name bytes.
    void Store(CArchive& ar) const;

    // Lookup in the process-wide list, case-sensitive as the framework's; null when unknown.
    static CRuntimeClass* FromName(const char* lpszClassName);
    static CObject* CreateObject(const char* lpszClassName);

    // Adds a record to the list; the first record of a name wins, later ones are ignored.
    static void Register(CRuntimeClass* pClass);
    static std::vector<CRuntimeClass*> RegisteredClasses();
};

// Registers one class record from a static initialiser.
struct QmClassRegistrar {
    explicit QmClassRegistrar(CRuntimeClass* pClass) { CRuntimeClass::Register(pClass); }
};

class CObject {
public:
    static CRuntimeClass classCObject;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(std::ostream& dc) const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                 \
    DECLARE_DYNCREATE(class_name)                                                                  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                   \
    CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)), (wSchema), \
                                                   (pfnNew), RUNTIME_CLASS(base_class_name)};      \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }       \
    static const QmClassRegistrar qmClassInit_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, QM_NO_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() { return new class_name; }                                 \
    QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, QM_NO_SCHEMA, class_name::CreateObject)

// Needs platform/archive/CArchive.h where it is used.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    CObject* class_name::CreateObject() { return new class_name; }                                 \
    QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), class_name::CreateObject)   \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                           \
    {                                                                                              \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                  \
        return ar;                                                                                 \
    }

// A checked downcast: null when the object is not of the class or of one derived from it.
template <class T>
T* QmDynamicDowncast(const CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject && pObject->IsKindOf(pClass)) ? static_cast<T*>(pObject) : nullptr;
}
template <class T>
const T* QmDynamicDowncast(const CRuntimeClass* pClass, const CObject* pObject)
{
    return (pObject && pObject->IsKindOf(pClass)) ? static_cast<const T*>(pObject) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) QmDynamicDowncast<class_name>(RUNTIME_CLASS(class_name), object)
