#include "devices/protocols/CHMIIec104Device.h"

IMPLEMENT_SERIAL(CHMIIec104Device, CDevice, 0)

CHMIIec104Device::CHMIIec104Device()
{
    m_strParam3.Empty();
    m_areas = {"YC", "YX", "DD"};
    m_tLastRx = std::time(nullptr);
}

void CHMIIec104Device::Serialize(CArchive& ar)
{
    SerializeDevice(ar);
    if (ar.IsStoring()) {
        ar << m_nCotSize << m_nCaSize << m_nIoaSize << m_nT0 << m_nT1 << m_nT2 << m_nT3 << m_bGiEnabled
           << m_bCiEnabled << m_bClockSyncEnabled << m_nGiPeriod << m_nCiPeriod << m_nClockSyncPeriod;
    } else {
        ar >> m_nCotSize >> m_nCaSize >> m_nIoaSize >> m_nT0 >> m_nT1 >> m_nT2 >> m_nT3 >> m_bGiEnabled
            >> m_bCiEnabled >> m_bClockSyncEnabled >> m_nGiPeriod >> m_nCiPeriod >> m_nClockSyncPeriod;
    }
}

void CHMIIec104Device::ResetLink()
{
    m_tLastGi = m_tLastCi = m_tLastClockSync = 0;
    m_bAckPending = 0;
    m_bStarted = 0;
    m_wSendSeq = 0;
    m_wRecvSeq = 0;
    m_nRxCount = 0;
}
