/*
 * Turns a write to a named variable into commands on a device's write queue; nothing here talks to
 * a device directly. Execute picks the digital or analog path and resolves the value text, and the
 * write methods then use TargetOf to find the binding, the block and the polling device. Analog
 * values have their scaling undone on the way, as (value - offset) / scale. Commands are pushed
 * last, so a failed lookup or a quotient that is not finite leaves the queue untouched. The runner
 * holds the manager and the variable lookup by reference, so both must outlive it.
 */
#include "devices/core/CHMIAction.h"

#include "platform/base/CNumber.h"
#include "devices/core/DataFormat.h"
#include "platform/base/Clock.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <ctime>

IMPLEMENT_SERIAL(CHMIAction, CObject, 0)

void CHMIAction::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nType << m_strVarName << m_strValue << m_nParam;
    else
        ar >> m_nType >> m_strVarName >> m_strValue >> m_nParam;
}

CHMIAction* CHMIAction::Clone() const
{
    // The constructor takes no m_nParam, so it is copied separately; the caller owns the returned
    // object.
    auto* copy = new CHMIAction(m_nType, m_strVarName, m_strValue);
    copy->m_nParam = m_nParam;
    return copy;
}

CString GetBlockName(const CString& reference)
{
    const int open = reference.Find('[');
    return open < 0 ? CString() : reference.Left(open);
}

int GetBlockIndex(const CString& reference)
{
    const int open = reference.Find('[');
    if (open < 0)
        return 0;
    // Both brackets are required here: DB1[10] gives 10 but DB1[10 gives 0, whereas
    // SplitBlockReference reads 10 from either.
    const int close = reference.Find(']', open + 1);
    if (close < 0)
        return 0;
    return LeadingInt(reference.Mid(open + 1, close - open - 1).GetString());
}

double StringToNumber(const CString& text)
{
    const double v = CStrToD(text.GetString());
    // Infinity and NaN become 0 too, so callers get a finite number for any text.
    return std::isfinite(v) ? v : 0.0;
}

namespace {

std::tm LocalNow()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(GetClock().WallNow());
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

CString FormatWhole(double v)
{
    CString s;
    // No decimals are kept, so a variable's 2.6 is passed on as 3.
    s.Format("%.f", v);
    return s;
}

}  // namespace

void CHMIActionRunner::Execute(const CHMIAction& action)
{
    if (action.m_nType == 0) {
        WriteDigital(action.m_strVarName, action.m_strValue);
        return;
    }
    if (action.m_nType != 1)
        return;
    CString text = action.m_strValue;
    const std::tm now = LocalNow();
    // tm counts years from 1900 and months from 0, hence the two corrections.
    struct Part {
        const char* name;
        int value;
    } parts[] = {{"year", now.tm_year + 1900}, {"month", now.tm_mon + 1}, {"day", now.tm_mday},
                 {"hour", now.tm_hour},        {"minute", now.tm_min},    {"second", now.tm_sec}};
    bool isPart = false;
    for (const Part& p : parts) {
        if (text.CompareNoCase(p.name) == 0) {
            text.Format("%d", p.value);
            isPart = true;
            break;
        }
    }
    DeviceBinding other;
    // A date or time word wins over a variable of the same name; text that is neither goes on
    // unchanged.
    if (!isPart && m_variables.FindVariable(text, other))
        text = FormatWhole(other.dCurValue);
    WriteAnalog(action.m_strVarName, text, FALSE);
}

CDevice* CHMIActionRunner::TargetOf(const CString& name, DeviceBinding& binding, CString& block) const
{
    if (!m_variables.FindVariable(name, binding))
        return nullptr;
    // A binding without a bracket yields an empty block name, and so no device.
    block = GetBlockName(binding.DevName);
    return block.IsEmpty() ? nullptr : m_manager.FindDeviceOfBlock(block);
}

std::unique_ptr<CHMIWriteCommand> CHMIActionRunner::WordWrite(const CString& block, const DeviceBinding& v) const
{
    auto command = std::make_unique<CHMIWriteCommand>();
    command->m_nKind = 1;
    // Two image bytes share one word address: start 100 with index 10 gives 105, and so does index
    // 11, which is why the byte index travels along.
    command->m_nAddress = m_manager.GetBlockStart(block) + GetBlockIndex(v.DevName) / 2;
    command->m_nByteIndex = GetBlockIndex(v.DevName);
    command->m_strBlock = block;
    command->m_strDataType = v.DataType;
    return command;
}

void CHMIActionRunner::WriteDigital(const CString& name, const CString& value)
{
    DeviceBinding v;
    CString block;
    CDevice* device = TargetOf(name, v, block);
    if (!device)
        return;
    auto command = std::make_unique<CHMIWriteCommand>();
    command->m_nKind = 0;
    // Eight addresses per byte: start 0, index 2 and bit 3 give 19.
    command->m_nAddress = m_manager.GetBlockStart(block) + 8 * GetBlockIndex(v.DevName) + v.DevAddr;
    command->m_strBlock = block;
    // The text -1 toggles: the current value is cut to a whole number first, so 0.7 counts as 0
    // and 1 is written. Text other than 1 and -1 writes 0.
    if (value == "1")
        command->m_byBit = 1;
    else if (value == "-1")
        command->m_byBit = (long long)v.dCurValue == 0 ? 1 : 0;
    else
        command->m_byBit = 0;
    device->m_writeQueue.push_back(std::move(command));
}

void CHMIActionRunner::WriteAnalog(const CString& name, const CString& textIn, BOOL split)
{
    if (name.IsEmpty())
        return;
    CString text = textIn;
    DeviceBinding source;
    if (m_variables.FindVariable(text, source))
        text = FormatWhole(source.dCurValue);
    DeviceBinding v;
    CString block;
    CDevice* device = TargetOf(name, v, block);
    if (!device)
        return;
    const float q = (float(StringToNumber(text)) - v.fOffset) / v.fScale;
    // A scale of 0 (or a value beyond single precision) gives no device value at all;
    // nothing is written rather than an undefined one.
    if (!std::isfinite(q))
        return;
    const float rounded = q >= 0 ? std::trunc(q + 0.5f) : std::trunc(q - 0.5f);
    // As a float, 2147483647 is stored as 2^31, so the comparisons catch every value that an int
    // cannot hold before the conversion, which would be undefined for it.
    const int raw = rounded >= 2147483647.0f ? INT_MAX : rounded <= -2147483648.0f ? INT_MIN : int(rounded);

    auto command = WordWrite(block, v);
    // The high part is queued first: 300 becomes 1 at the address and 44 at the next one. The
    // comparison is unsigned, so a negative value is split as well.
    if (split && std::uint32_t(raw) > 255) {
        command->m_nWord = int(std::uint32_t(raw) >> 8);
        auto low = std::make_unique<CHMIWriteCommand>();
        low->m_nKind = 1;
        low->m_nAddress = command->m_nAddress + 1;
        low->m_strBlock = block;
        low->m_strDataType = v.DataType;
        low->m_nWord = raw & 0xFF;
        device->m_writeQueue.push_back(std::move(command));
        device->m_writeQueue.push_back(std::move(low));
        return;
    }
    command->m_nWord = raw;
    if (v.DataType == "1bit")
        command->m_nWord = raw & 0xFF;
    // A float format gets the unrounded quotient beside the rounded word.
    if (IsFloatFormat(v.DataType))
        command->m_fValue = q;
    device->m_writeQueue.push_back(std::move(command));
}

void CHMIActionRunner::WriteAnalogValue(const CString& name, double value)
{
    if (name.IsEmpty())
        return;
    DeviceBinding v;
    CString block;
    CDevice* device = TargetOf(name, v, block);
    if (!device)
        return;
    const double q = (value - WidenSingle(v.fOffset)) / WidenSingle(v.fScale);
    if (!std::isfinite(q))
        return;
    // Rounding 2.5 gives 3 and -2.5 gives -3. A result of 3000000000 then passes through uint32
    // and ends as the int -1294967296, which has the same 32 bits.
    const double rounded = q >= 0 ? std::trunc(q + 0.5) : std::trunc(q - 0.5);
    // Up to 2^32 - 1 the raw value keeps its 32 bits, so that the unsigned 4-byte formats
    // reach their whole range; beyond, it stops at the nearest end.
    const int raw = rounded >= 4294967295.0 ? -1
                    : rounded >= 2147483648.0 ? int(std::uint32_t(rounded))
                    : rounded <= -2147483648.0 ? INT_MIN
                                               : int(rounded);
    auto command = WordWrite(block, v);
    command->m_nWord = v.DataType == "1bit" ? (raw & 0xFF) : raw;
    if (IsFloatFormat(v.DataType))
        command->m_fValue = float(q);
    device->m_writeQueue.push_back(std::move(command));
}
