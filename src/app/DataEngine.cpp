// The run-time data engine: the working lists of variables, start values, the scan tick, values
// made by the data plug-in, the main frame's refresh pass and the typed reads by name.
//
// Every writer keeps a variable's two forms together: the typed value m_value and the double
// dCurValue (with the old double moved into dPrevValue first), under the engine lock.
#include "app/Quillmark.h"

#include "platform/base/CNumber.h"
#include "devices/core/CHMIChannelManager.h"
#include "devices/core/DataFormat.h"
#include "korvane/QZDrawHelper.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProjectFile.h"

#include <QFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <limits>

int TruncToIntRange(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(v);
}

namespace {

unsigned TruncToUnsigned(double v)
{
    if (!(v == v) || v <= 0.0)
        return 0;
    if (v >= 4294967295.0)
        return 0xFFFFFFFFu;
    return unsigned(v);
}

// The scan tick's rule for writing a double into the typed value
void ScanWrite(QZ_VALUE& value, double v)
{
    switch (value.m_nType) {
    case QZ_VALUE::QZ_VT_BOOL: value.m_bValue = v != 0.0 ? TRUE : FALSE; break;
    case QZ_VALUE::QZ_VT_STRING: value.m_strValue.Format("%.2f", v); break;
    case QZ_VALUE::QZ_VT_INT: value.m_nValue = TruncToIntRange(v); break;
    case QZ_VALUE::QZ_VT_FLOAT: value.m_fValue = float(v); break;
    case QZ_VALUE::QZ_VT_DOUBLE: value.m_dValue = v; break;
    default: break;
    }
}

// The plug-in's rule; a bool also changes the double to 1.0 or 0.0
void PluginWrite(QZ_VALUE& value, double& v)
{
    switch (value.m_nType) {
    case QZ_VALUE::QZ_VT_BOOL:
        value.m_bValue = v >= 50.0 ? TRUE : FALSE;
        v = value.m_bValue ? 1.0 : 0.0;
        break;
    case QZ_VALUE::QZ_VT_STRING: value.m_strValue.Format("Text%u", TruncToUnsigned(v)); break;
    default: ScanWrite(value, v); break;
    }
}

bool IsNeverSimulated(int id) { return id >= 30019 && id <= 30022; }

const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

BOOL IsBareVariableName(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (std::strchr("#+-*/(),^%;?=. \t", *p))
            return FALSE;
    return TRUE;
}

double StringToDouble(const char* text) { return text ? CAtoF(text) : 0.0; }

void CQuillmarkApp::PrepareVariableLists()
{
    std::lock_guard g(m_varLock);
    m_simulatedParams.clear();
    m_deviceParams.clear();
    m_bitParams.clear();
    m_opcParams.clear();
    if (!m_pWorkSpace)
        return;
    for (CConditionObj* c : m_pWorkSpace->m_Conditions) {
        if (!c->ConditionDescription.IsEmpty()) {
            c->ConditionDescription.Trim();
            c->ConditionDescription.MakeLower();
        }
        c->ConditionExpressionValue.Trim();
        c->ConditionExpressionValue.MakeLower();
    }
    bool renamed = false;
    for (CParamObj* p : m_pWorkSpace->GetParamList()) {
        if (p->m_varType == PARAM_TYPE_DEVICE) {
            if (p->m_bOpc)
                m_opcParams.push_back(p);
            else if (p->RTU || p->TCP) {
                m_deviceParams.push_back(p);
                if (p->TCP)
                    m_bitParams.push_back(p);
            }
        } else if (p->m_varType == PARAM_TYPE_SYSTEM) {
            if (p->strName == "$s_w")
                p->m_value.m_nValue = TruncToIntRange(m_dScreenWidth);
            else if (p->strName == "$s_h")
                p->m_value.m_nValue = TruncToIntRange(m_dScreenHeight);
        }
        const CString before = p->strName;
        p->strName.MakeLower();
        p->strName.Trim();
        renamed = renamed || before.GetLength() != p->strName.GetLength();
        p->dPrevValue = p->dCurValue;
        p->dCurValue = p->m_dInit;
        if (p->m_bCycle && p->m_nEachCycle && !IsNeverSimulated(p->m_nUniqueID))
            m_simulatedParams.push_back(p);
    }
    // Names that lost blanks must be found under their new spelling
    if (renamed)
        m_pWorkSpace->BuildParamMaps();
    // The device fields may have been read anew: bindings are resolved at the next pass
    m_nBoundParams = 0;
    ResetSampleCounters();
    LoadDataPlugin();
}

void CQuillmarkApp::ResetSampleCounters()
{
    m_sampleCounters.assign(m_pWorkSpace ? m_pWorkSpace->GetParamList().size() : 0, 0);
    // Staggered starts spread the samples of many variables over the eleven passes
    unsigned k = 0;
    if (m_pWorkSpace)
        for (size_t i = 0; i < m_sampleCounters.size(); ++i)
            if (m_pWorkSpace->GetParamList()[i]->m_bSaveData)
                m_sampleCounters[i] = static_cast<unsigned char>(k++ % 11);
}

BOOL CQuillmarkApp::LoadDataPlugin()
{
    if (m_hDataPlugin)
        return TRUE;
    const std::string path = (ProgramFolder() + "/" + kDataPluginName).toStdString();
    // The plug-in is optional: without one, unbound device variables read 0. A FIFO or device
    // in its place would hold the loader's open for ever: a regular file only, and the loader
    // loads the very file checked (held open for it), whatever is put at its name meanwhile
    // (a refusal is logged by the helper; a missing plug-in is no fault)
    const projectfile::Held held(QString::fromStdString(path));
    if (!held.IsOpen())
        return FALSE;
    void* h = ::dlopen(QFile::encodeName(held.Path()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return FALSE;
    m_hDataPlugin = h;
    m_pfnGenData = reinterpret_cast<HMIGenDataProc>(::dlsym(h, "HMIGenData"));
    if (!m_pfnGenData) {
        MessageBox(CString("Get API HMIGenData - Error !!-- Error: ") + path.c_str(), 0);
        return FALSE;
    }
    if (auto init = reinterpret_cast<HMIDataInitProc>(::dlsym(h, "HMIDataInit")))
        init();
    return TRUE;
}

void CQuillmarkApp::UnloadDataPlugin()
{
    if (m_hDataPlugin)
        ::dlclose(m_hDataPlugin);
    m_hDataPlugin = nullptr;
    m_pfnGenData = nullptr;
}

void CQuillmarkApp::UpdateTagValues()
{
    if (!m_pWorkSpace)
        return;
    std::lock_guard g(m_varLock);
    for (CParamObj* p : m_pWorkSpace->GetParamList())
        if (p->ExpTag) {
            p->dPrevValue = p->dCurValue;
            p->dCurValue = p->GetValueAsDouble();
        }
}

void ScanTimerProc(void* user, int) { static_cast<CQuillmarkApp*>(user)->ScanTimerTick(); }

static void FlushTimerProc(void* user, int) { static_cast<CQuillmarkApp*>(user)->FlushHistory(); }

void CQuillmarkApp::StartScanTimer(int timerId, int periodMs)
{
    m_scanTimer.Create();
    m_scanTimer.Start(timerId, periodMs, &ScanTimerProc, this);
}

void CQuillmarkApp::StartFlushTimer(int timerId, int periodMs)
{
    m_flushTimer.Create();
    m_flushTimer.Start(timerId, periodMs, &FlushTimerProc, this);
}

void CQuillmarkApp::ScanTimerTick()
{
    std::lock_guard g(m_varLock);
    if (!m_pWorkSpace)
        return;
    app_step += 1.0;
    if (double(m_pWorkSpace->m_nLoop) < app_step)
        app_step = 1.0;
    for (CParamObj* p : m_simulatedParams) {
        double v = p->dCurValue + p->m_nEachCycle;
        if (v > p->m_dMax)
            v = p->m_dInit;
        ScanWrite(p->m_value, v);
        p->dPrevValue = p->dCurValue;
        p->dCurValue = v;
    }
    auto it = m_pWorkSpace->m_mapIdToParam.find(30019);
    if (it != m_pWorkSpace->m_mapIdToParam.end() && it->second) {
        CParamObj* p = it->second;
        p->m_value.m_nValue = TruncToIntRange(app_step);
        p->dPrevValue = p->dCurValue;
        p->dCurValue = app_step;
    }
    if (!m_pWorkSpace->strExpTimer1.IsEmpty())
        RunAssignmentScript(m_pWorkSpace->strExpTimer1);
    if (!m_bEventScriptsRunning)
        RunEventScripts();
}

void CQuillmarkApp::GenerateTagData(CString& name, int& id, QZ_VALUE& value, CParamObj* param)
{
    if (!param || param->m_bOpc || param->RTU || param->TCP)
        return;
    double v = 0.0;
    if (m_hDataPlugin && m_pfnGenData) {
        int first = id, second = id;
        m_pfnGenData(name.GetString(), &first, &second, &v);
        std::lock_guard g(m_varLock);
        PluginWrite(value, v);
        param->dPrevValue = param->dCurValue;
        param->dCurValue = v;
        return;
    }
    std::lock_guard g(m_varLock);
    param->dPrevValue = param->dCurValue;
    param->dCurValue = v;
}

void CQuillmarkApp::GenerateTagDataLocked(CParamObj* p)
{
    double v = 0.0;
    if (m_pfnGenData) {
        int first = p->m_nUniqueID, second = p->m_nUniqueID;
        m_pfnGenData(p->strName.GetString(), &first, &second, &v);
        PluginWrite(p->m_value, v);
    }
    p->dPrevValue = p->dCurValue;
    p->dCurValue = v;
}

CParamObj* CQuillmarkApp::FindParam(const CString& text) const
{
    if (!m_pWorkSpace)
        return nullptr;
    CString name(text);
    name.Trim();
    name.MakeLower();
    return m_pWorkSpace->FindParam(name);
}

BOOL CQuillmarkApp::GetVariableValue(const CString& name, double* out)
{
    CParamObj* p = FindParam(name);
    if (!p || !out)
        return FALSE;
    std::lock_guard g(m_varLock);
    switch (p->m_value.m_nType) {
    case QZ_VALUE::QZ_VT_INT: *out = p->m_value.m_nValue; return TRUE;
    case QZ_VALUE::QZ_VT_FLOAT: *out = p->m_value.m_fValue; return TRUE;
    case QZ_VALUE::QZ_VT_DOUBLE: *out = p->m_value.m_dValue; return TRUE;
    default: return FALSE;
    }
}

CParamObj* CQuillmarkApp::FindTextVariable(const CString& name) const
{
    if (QZPString(name).IsInt() || !IsBareVariableName(name) || !m_pWorkSpace)
        return nullptr;
    return m_pWorkSpace->FindParam(name);
}

BOOL CQuillmarkApp::GetTextVariableValue(const CString& text, CString& out)
{
    CString t(text);
    t.Trim();
    t.MakeLower();
    CParamObj* p = FindTextVariable(t);
    if (!p || p->m_value.m_nType != QZ_VALUE::QZ_VT_STRING)
        return FALSE;
    std::lock_guard g(m_varLock);
    out = p->m_value.m_strValue;
    return TRUE;
}

void CQuillmarkApp::GetSavedVariables(std::vector<CParamObj*>& out) const
{
    out.clear();
    if (m_pWorkSpace)
        for (CParamObj* p : m_pWorkSpace->GetParamList())
            if (p->m_bSaveData)
                out.push_back(p);
}

void CQuillmarkApp::UpdateFromDevice(CParamObj* p, const CHMIChannelManager* manager)
{
    if (!p || !manager)
        return;
    ResolveDeviceBinding(p, manager);
    ReadDeviceBinding(p);
}

// The reference texts are parsed, the blocks looked up and the format matched by name here,
// once; a block that appears after a reload is found when the block map is rebuilt, which
// moves its version and so resolves every binding again before a pointer into an image that
// is gone could be used.
void CQuillmarkApp::ResolveDeviceBinding(CParamObj* p, const CHMIChannelManager* manager)
{
    CDeviceBinding b;
    if (!p->TCP && !p->RTU) {
        b.kind = p->m_bOpc ? CDeviceBinding::External : CDeviceBinding::Generated;
    } else if (!manager) {
        b.kind = CDeviceBinding::External;
    } else {
        CString name;
        int index = 0;
        // The two kinds read the reference text by their own rules (CHMIChannelManager.h)
        if (p->TCP)
            SplitBlockReference(p->DevName, name, index);
        else
            SplitBlockReferenceForPointer(p->DevName, name, index);
        auto it = manager->m_blockMap.find(name);
        const bool inImage = it != manager->m_blockMap.end() && index >= 0 && index < CHMIDataBlock::kImageSize;
        b.nIndex = index;
        if (p->TCP) {
            // A byte holds bits 0 to 7: a larger number names no bit and never reads
            b.kind = CDeviceBinding::Bit;
            b.nFormat = std::int8_t(p->DevAddr % 32);
            if (inImage && b.nFormat <= 7)
                b.pBlock = it->second;
        } else {
            b.kind = CDeviceBinding::Word;
            b.nFormat = std::int8_t(DataFormatIndex(p->DataType));
            b.fScale = p->m_fScale;
            b.fOffset = p->m_fOffset;
            b.dScale = WidenSingle(b.fScale);
            b.dOffset = WidenSingle(b.fOffset);
            if (inImage)
                b.pBlock = it->second;
        }
    }
    p->m_binding = b;
}

void CQuillmarkApp::ReadDeviceBinding(CParamObj* p)
{
    CDeviceBinding& b = p->m_binding;
    // Both forms move together, the previous double first, as every writer of a value does
    auto store = [p](double v) {
        p->dPrevValue = p->dCurValue;
        p->dCurValue = v;
        ScanWrite(p->m_value, v);
    };
    if (b.kind == CDeviceBinding::Bit) {
        const bool read = b.pBlock && b.pBlock->m_bValid;
        if (read)
            store((b.pBlock->m_data[b.nIndex] >> b.nFormat) & 1 ? 1.0 : 0.0);
        p->m_nQuality = read ? 1 : 0;
        return;
    }
    if (b.kind != CDeviceBinding::Word)
        return;
    p->m_nQuality = 0;
    BYTE* q = b.pBlock ? b.pBlock->m_data + b.nIndex : nullptr;
    p->m_pBlockData = q;
    p->m_bBlockResolved = q != nullptr;
    if (!q || !b.pBlock->m_bValid)
        return;
    // The image may be shorter than four bytes from the index: read only what it holds
    const int available = CHMIDataBlock::kImageSize - b.nIndex;
    if (available >= 4)
        std::memcpy(p->m_byRawData, q, 4);
    else
        std::memcpy(p->m_byRawData, q, size_t(available));
    if (!(p->m_fScale == b.fScale && p->m_fOffset == b.fOffset)) {
        b.fScale = p->m_fScale;
        b.fOffset = p->m_fOffset;
        b.dScale = WidenSingle(b.fScale);
        b.dOffset = WidenSingle(b.fOffset);
    }
    double v = p->dCurValue;
    if (DecodeScaledAt(q, available, b.nFormat, b.dScale, b.dOffset, v)) {
        store(v);
        p->m_nQuality = 1;
    }
}

void CQuillmarkApp::ResolveDeviceBindingsIfStale(const CHMIChannelManager* manager)
{
    const std::uint64_t blocks = manager ? manager->GetBlockMapVersion() : 0;
    const std::uint64_t params = m_pWorkSpace->GetParamVersion();
    if (manager == m_pBoundManager && blocks == m_nBoundBlocks && params == m_nBoundParams)
        return;
    for (CParamObj* p : m_pWorkSpace->GetParamList())
        ResolveDeviceBinding(p, manager);
    m_pBoundManager = manager;
    m_nBoundBlocks = blocks;
    m_nBoundParams = params;
}

void CQuillmarkApp::RefreshPass()
{
    // Device I/O runs outside the engine lock: a slow peer must not hold up the scan tick
    if (m_pWorkSpace && m_pWorkSpace->GetChannelManager())
        m_pWorkSpace->GetChannelManager()->PollAll();
    UpdateSystemVars(TRUE);
    NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
}

void CQuillmarkApp::UpdateSystemVars(BOOL withPlaybackTest)
{
    if (!m_pWorkSpace)
        return;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const CHMIChannelManager* manager = m_pWorkSpace->GetChannelManager();
    std::lock_guard g(m_varLock);
    const bool suspended = withPlaybackTest && m_bPlayback;
    CParamList& list = m_pWorkSpace->GetParamList();
    if (m_sampleCounters.size() != list.size())
        ResetSampleCounters();
    ResolveDeviceBindingsIfStale(manager);
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        CParamObj* p = list[i];
        if (p->m_varType == PARAM_TYPE_DEVICE) {
            switch (p->m_binding.kind) {
            case CDeviceBinding::Bit:
            case CDeviceBinding::Word: ReadDeviceBinding(p); break;
            case CDeviceBinding::Generated: GenerateTagDataLocked(p); break;
            default: break;
            }
            if (!suspended && p->m_bWarning)
                CheckAlarmsLocked(p);
            if (p->m_bSaveData) {
                unsigned char& c = m_sampleCounters[i];
                if (c < 10)
                    ++c;
                else {
                    if (!suspended) {
                        const UINT id = UINT(p->m_nUniqueID);
                        AddHistorySample(now, p->strName, id, p->dCurValue, p->m_nQuality);
                    }
                    c = 0;
                }
            }
        } else if (p->m_varType == PARAM_TYPE_SYSTEM) {
            UpdateSystemVariable(p, now);
        }
    }
}

void CQuillmarkApp::UpdateSystemVariable(CParamObj* p, const COleDateTime& now)
{
    auto setInt = [p](int n) {
        p->dPrevValue = p->dCurValue;
        p->m_value.m_nValue = n;
        p->dCurValue = n;
    };
    auto setDouble = [p](double d) {
        p->dPrevValue = p->dCurValue;
        p->m_value.m_dValue = d;
        p->dCurValue = d;
    };
    auto setText = [p](const CString& s) {
        p->dPrevValue = p->dCurValue;
        p->m_value.m_strValue = s;
        p->dCurValue = 0.0;
    };
    CString s;
    switch (p->m_nUniqueID) {
    case 30011: setInt(now.GetYear()); break;
    case 30012: setInt(now.GetMonth()); break;
    case 30013: setInt(now.GetDay()); break;
    case 30014: {
        double h = now.GetHour() + now.GetMinute() / 60.0;
        if (h >= 12.0)
            h -= 12.0;
        setDouble(h);
        break;
    }
    case 30015: setInt(now.GetMinute()); break;
    case 30016: setInt(now.GetSecond()); break;
    case 30031: setInt(now.GetHour()); break;
    case 30022: setDouble(double(m_random.Next())); break;
    case 30023:
        s.Format("%d-%d-%d", now.GetMonth(), now.GetDay(), now.GetYear());
        setText(s);
        break;
    case 30024:
        s.Format("%d:%d:%d", now.GetHour(), now.GetMinute(), now.GetSecond());
        setText(s);
        break;
    case 30025: {
        const int d = now.GetDayOfWeek();
        setText(d >= 1 && d <= 7 ? kWeekdays[d - 1] : "");
        break;
    }
    case 30026:
        s.Format("%d:%d:%d %d:%d:%d", now.GetMonth(), now.GetDay(), now.GetYear(), now.GetHour(), now.GetMinute(),
                 now.GetSecond());
        setText(s);
        break;
    case 30027:
        s.Format("%d-%d-%d", now.GetYear(), now.GetMonth(), now.GetDay());
        setText(s);
        break;
    case 30028: setText(GetCurrentUserName()); break;
    case 30029: setText(m_strProjectFile); break;
    default: break;
    }
}
