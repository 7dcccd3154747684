/*
 * Refreshes device-side digital and analog variables from the configuration given to Bind; without
 * one, or while forced, a variable keeps its value. CAnalog::Update decodes first and then tracks
 * the extremes, so they include the new reading.
 */
#include "devices/core/CBaseVar.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/DataFormat.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CBaseVar, CObject, 0)
IMPLEMENT_SERIAL(CDigital, CBaseVar, 0)
IMPLEMENT_SERIAL(CAnalog, CBaseVar, 0)
IMPLEMENT_SERIAL(CContext, CBaseVar, 0)

void CDigital::UpdateDigital()
{
    if (m_bForced)
        return;
    if (m_bClockMode)
        return;  // clock-driven: the clock is read and nothing changes
    if (m_strBlockRef.IsEmpty() || !m_pManager)
        return;
    int bit = 0;
    if (m_pManager->ReadBlockBit(m_strBlockRef, m_nBit, bit)) {
        m_bValid = 1;
        m_nValue = bit;
    } else {
        // The last value stays; only the flag tells that it is stale.
        m_bValid = 0;
    }
}

void CDigital::ForceValue(int value)
{
    m_nValue = value;
    m_bForced = 1;
}

void CDigital::CountOn()
{
    if (m_nValue)
        ++m_nOnCount;
}

void CAnalog::Update(double)
{
    if (!m_bClockMode)
        DecodeValue();
    TrackMinMax();
}

void CAnalog::DecodeValue()
{
    if (m_bForced || !m_pManager)
        return;
    // The lookup is done once and a failed one is remembered too, so a changed block reference
    // takes effect only after m_bResolved is cleared.
    if (!m_bResolved) {
        int available = 0;
        m_pValue = m_pManager->GetBlockValuePtr(m_strBlockRef, m_strBlockType, available);
        m_nAvailable = m_pValue ? available : 0;
        m_bResolved = 1;
    }
    if (!m_pValue)
        return;
    if (!m_pManager->IsBlockValid(m_strBlockRef)) {
        m_bValid = 0;
        return;
    }
    m_bValid = 1;
    std::memcpy(m_raw, m_pValue, size_t(std::min(4, m_nAvailable)));
    double value = m_dValue;
    // A failed decode leaves the previous value in place.
    if (DecodeScaled(m_pValue, m_nAvailable, m_strDataType, m_fScale, m_fOffset, value))
        m_dValue = value;
}

void CAnalog::TrackMinMax()
{
    const float v = float(m_dValue);
    if (m_fMax < v)
        m_fMax = v;
    // A minimum near zero counts as not yet set: 0 followed by a reading of 7 becomes 7. In turn,
    // a reading of 0 does not replace a minimum of 5.
    if (m_fMin > -0.001f && m_fMin < 0.001f)
        m_fMin = v;
    else if (m_fMin > v && (v < -0.0001f || v > 0.0001f))
        m_fMin = v;
}

void CAnalog::ShiftHistory()
{
    // The oldest of the 600 readings drops out at the front and the newest goes in at the back.
    std::move(m_history.begin() + 1, m_history.end(), m_history.begin());
    m_history.back() = float(m_dValue);
}
