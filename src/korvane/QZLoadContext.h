#pragma once
// Book-keeping of one screen or shape load. Objects that a stream creates but that no owner
// has taken yet (a port first met as the end of a link, before the shape that holds it) are
// noted here; when the load fails, or ends with a port that nothing took over, they are
// deleted, so that a damaged stream leaves nothing behind half-way. Every shape read is noted as
// well: when the load succeeds, each builds the state that is not stored (its hit area) once
// its whole record, and every record it holds, has been read.
#include "platform/base/Types.h"

#include <string>
#include <vector>

class CArchive;
class CQZDrawShape;

class CQZLoadScope {
public:
    CQZLoadScope();
    ~CQZLoadScope();
    CQZLoadScope(const CQZLoadScope&) = delete;
    CQZLoadScope& operator=(const CQZLoadScope&) = delete;

    // The innermost scope of the running load, or null.
    static CQZLoadScope* Current();

    // Notes a shape read without an owner; Adopt removes it again when an owner takes it.
    void NoteUnowned(CQZDrawShape* pShape);
    void Adopt(CQZDrawShape* pShape);
    // Shapes still without an owner (the load is inconsistent when any is left).
    const std::vector<CQZDrawShape*>& Unowned() const { return m_unowned; }
    // Notes a shape whose record is being read.
    void NoteLoaded(CQZDrawShape* pShape) { m_loaded.push_back(pShape); }
    // The load succeeded: nothing is deleted at the end of the scope, and the shapes read
    // build their hit areas.
    void Commit();

private:
    CQZLoadScope* m_pOuter;
    std::vector<CQZDrawShape*> m_unowned;
    std::vector<CQZDrawShape*> m_loaded;
    bool m_bCommitted = false;
};

// A record names a shape as a new object of the one reading it (a child, a port, a top-level
// shape, a template). Raises badIndex at the offset, "<what>, found a shape read before", when an
// owner holds the shape already or its own record is still being read (a back reference in a
// damaged stream), and otherwise takes it out of the running load's unowned shapes; the caller
// then takes its reference.
void QZClaimReadShape(CArchive& ar, CQZDrawShape* pShape, ULONGLONG at, const std::string& what);
