#pragma once
// Shared checks of the device configuration's readers.
#include "platform/archive/CArchive.h"

#include <unordered_set>

// A count read from a file that cannot be right (negative) ends the load as a bad record,
// naming the field.
void CheckStoredCount(CArchive& ar, int count, const char* field);

// The archive hands out an object once more for a back reference. The configuration owns
// each of its channels and devices once, so a reference to one already taken is a bad
// record: owning it twice would delete it twice. One scope covers one load of a manager.
class OwnedObjectsScope {
public:
    OwnedObjectsScope();
    ~OwnedObjectsScope();
    OwnedObjectsScope(const OwnedObjectsScope&) = delete;
    OwnedObjectsScope& operator=(const OwnedObjectsScope&) = delete;

private:
    std::unordered_set<const void*> m_objects;
    std::unordered_set<const void*>* m_previous;
    friend void TakeStoredObject(CArchive& ar, const CObject* object, const char* what);
};

// Records that the loader takes ownership of object; raises badIndex when it was taken before.
void TakeStoredObject(CArchive& ar, const CObject* object, const char* what);
