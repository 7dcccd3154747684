#pragma once
// Device-side variables: a variable held by a device itself, reading its value from a block
// of the configuration by reference text, decoded by the data formats of DataFormat.h. The
// live variables of a project are its own; these exist for devices that carry their own.
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <array>
#include <ctime>

class CHMIChannelManager;

class CBaseVar : public CObject {
    DECLARE_SERIAL(CBaseVar)
public:
    CBaseVar() = default;
    // The configuration the variable reads from; not owned.
    void Bind(const CHMIChannelManager* manager) { m_pManager = manager; }

    virtual void Update(double value) {}
    virtual int Query() { return 0; }
    virtual BOOL Check(int value) { return TRUE; }

    CString m_strName;
    CString m_strDescription;
    CString m_strBlockRef;
    CString m_strDataType;
    CString m_strExtra;
    int m_bResolved = 0;
    int m_bForced = 0;
    int m_bClockMode = 0;
    CString m_strClock;
    CString m_strAux;
    int m_nAux = 0;

protected:
    const CHMIChannelManager* m_pManager = nullptr;
};

class CDigital : public CBaseVar {
    DECLARE_SERIAL(CDigital)
public:
    CDigital() : m_nPrevValue(m_nValue) {}
    virtual void UpdateDigital();
    void ForceValue(int value);
    void CountOn();

    int m_nValue = 0;
    int m_nBit = 1;
    CString m_strOn = "On";
    CString m_strOff = "Off";
    int m_nOnCount = 0;
    int m_bValid = 1;
    int m_nPrevValue;
};

class CAnalog : public CBaseVar {
    DECLARE_SERIAL(CAnalog)
public:
    void Update(double value) override;
    void DecodeValue();
    void TrackMinMax();
    void ShiftHistory();
    void SetValue(float value) { m_dValue = value; }

    double m_dValue = 0.0;
    float m_fOffset = 0.0f;
    float m_fScale = 1.0f;
    std::time_t m_tUpdate = 0;
    int m_bValid = 1;
    float m_fLow = 0.0f;
    float m_fHigh = 500.0f;
    const BYTE* m_pValue = nullptr;
    int m_nAvailable = 0;  // image bytes from m_pValue to the image's end
    float m_fMax = 0.0f;
    float m_fMin = 999999.0f;
    std::array<float, 600> m_history{};
    CString m_strBlockType;
    BYTE m_raw[4] = {};
};

class CContext : public CBaseVar {
    DECLARE_SERIAL(CContext)
public:
    virtual void UpdateContext() {}

    CString m_strText;
    int m_nLength = 16;
};
