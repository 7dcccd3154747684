/*
 * Owns a compiled program apart from its parser, together with the items it must delete; a move
 * hands over both and leaves the source empty.
 */
#include "expr/HMICalcProgram.h"

HMICalcProgram& HMICalcProgram::operator=(HMICalcProgram&& other) noexcept
{
    if (this == &other)
        return *this;
    Clear();
    m_program = std::move(other.m_program);
    m_argStore = std::move(other.m_argStore);
    m_plan = std::move(other.m_plan);
    m_owned = std::move(other.m_owned);
    m_entry = other.m_entry;
    // The source must not keep the item pointers, or its destructor would delete them a second
    // time.
    other.m_program.clear();
    other.m_argStore.clear();
    other.m_plan.clear();
    other.m_owned.clear();
    other.m_entry = HMICalcEntry();
    return *this;
}

HMICalcProgram::~HMICalcProgram() { Clear(); }

void HMICalcProgram::Clear()
{
    for (HMICalcItem* item : m_owned)
        delete item;
    m_owned.clear();
    m_program.clear();
    m_argStore.clear();
    m_plan.clear();
    m_entry = HMICalcEntry();
}
