// The workspace's tag table: the variables as CSV beside the project file, one row of 21
// columns per variable, no header row, and one empty line at the end.
//
// Column  0 strName        7 m_dHighHighValue  14 m_nUniqueID
//         1 strDesc        8 m_bWarning        15 m_bSaveData
//         2 strOther       9 m_bWarningLowLow  16 m_dInit
//         3 m_varType     10 m_bWarningLow     17 m_dMin
//         4 m_dLowLowValue 11 m_bWarningHigh   18 m_dMax
//         5 m_dLowValue   12 m_bWarningHighHigh 19 m_bCycle
//         6 m_dHighValue  13 dCurValue         20 m_nEachCycle
//
// Doubles are written with "%f". The integer columns (3, 14, 19, 20) hold their numbers: an
// older writer put them through the flag form, so every id read back as 1; a reader of such a
// file still gets 0 or 1 there.
#include "app/HMICsvFile.h"
#include "app/WorkSpaceObj.h"
#include "app/YjgFileObj.h"

#include <memory>

namespace {

const char* const kTagColumns[] = {
    "strName", "strDesc", "strOther", "m_varType", "m_dLowLowValue", "m_dLowValue", "m_dHighValue",
    "m_dHighHighValue", "m_bWarning", "m_bWarningLowLow", "m_bWarningLow", "m_bWarningHigh",
    "m_bWarningHighHigh", "dCurValue", "m_nUniqueID", "m_bSaveData", "m_dInit", "m_dMin", "m_dMax",
    "m_bCycle", "m_nEachCycle", nullptr,
};
constexpr int kTagColumnCount = 21;

void WriteVariable(CHMICsvFile& csv, const CParamObj& p)
{
    csv.SetString(0, p.strName);
    csv.SetString(1, p.strDesc);
    csv.SetString(2, p.strOther);
    csv.SetInt(3, p.m_varType);
    csv.SetDouble(4, p.m_dLowLowValue);
    csv.SetDouble(5, p.m_dLowValue);
    csv.SetDouble(6, p.m_dHighValue);
    csv.SetDouble(7, p.m_dHighHighValue);
    csv.SetBool(8, p.m_bWarning);
    csv.SetBool(9, p.m_bWarningLowLow);
    csv.SetBool(10, p.m_bWarningLow);
    csv.SetBool(11, p.m_bWarningHigh);
    csv.SetBool(12, p.m_bWarningHighHigh);
    csv.SetDouble(13, p.dCurValue);
    csv.SetInt(14, p.m_nUniqueID);
    csv.SetBool(15, p.m_bSaveData);
    csv.SetDouble(16, p.m_dInit);
    csv.SetDouble(17, p.m_dMin);
    csv.SetDouble(18, p.m_dMax);
    csv.SetInt(19, p.m_bCycle);
    csv.SetInt(20, p.m_nEachCycle);
}

// Reads a column by name; a column that is not in the table leaves the default alone.
struct RowReader {
    CHMICsvFile& csv;
    int Index(const char* name)
    {
        int saved = csv.m_nLastError;
        int i = csv.FindColumn(name);
        csv.m_nLastError = saved;
        return i;
    }
    void Text(const char* name, CString& out)
    {
        int i = Index(name);
        if (i >= 0)
            csv.GetString(i, out);
    }
    void Double(const char* name, double& out)
    {
        int i = Index(name);
        double v;
        if (i >= 0 && csv.GetDouble(i, v))
            out = v;
    }
    void Flag(const char* name, BOOL& out)
    {
        int i = Index(name);
        BOOL v;
        if (i >= 0 && csv.GetBool(i, v))
            out = v;
    }
    void Int(const char* name, int& out)
    {
        int i = Index(name);
        LONG v;
        if (i >= 0 && csv.GetLong(i, v))
            out = v;
    }
};

}  // namespace

BOOL CWorkSpaceObj::WriteTagCsv(const CString& path)
{
    CHMICsvFile csv;
    if (!csv.Open(path, CHMICsvFile::modeCreate | CHMICsvFile::modeReadWrite))
        return FALSE;
    csv.SetColumns(kTagColumnCount);
    BOOL ok = TRUE;
    for (const CParamObj* p : m_objects) {
        WriteVariable(csv, *p);
        ok = csv.WriteRow() && ok;
    }
    csv.SetColumns(-1);
    ok = csv.WriteRow() && ok;
    csv.Close();
    return ok && !csv.HasWriteFailed();
}

BOOL CWorkSpaceObj::ReadTagCsv(const CString& path)
{
    CHMICsvFile csv;
    if (!csv.Open(path, CHMICsvFile::modeRead))
        return FALSE;
    csv.SetColumnNames(kTagColumns);

    // The rows go into a list of their own first: the project's variables are replaced only
    // by a table that was read to its end.
    std::vector<std::unique_ptr<CParamObj>> read;
    RowReader r{csv};
    for (;;) {
        if (!csv.ReadRow()) {
            if (csv.GetLastError() != CHMICsvFile::errNone)
                return FALSE;
            break;  // end of file
        }
        if (csv.IsLineEmpty())
            break;
        auto p = std::make_unique<CParamObj>();
        r.Text("strName", p->strName);
        r.Text("strDesc", p->strDesc);
        r.Text("strOther", p->strOther);
        r.Int("m_varType", p->m_varType);
        r.Double("m_dLowLowValue", p->m_dLowLowValue);
        r.Double("m_dLowValue", p->m_dLowValue);
        r.Double("m_dHighValue", p->m_dHighValue);
        r.Double("m_dHighHighValue", p->m_dHighHighValue);
        r.Flag("m_bWarning", p->m_bWarning);
        r.Flag("m_bWarningLowLow", p->m_bWarningLowLow);
        r.Flag("m_bWarningLow", p->m_bWarningLow);
        r.Flag("m_bWarningHigh", p->m_bWarningHigh);
        r.Flag("m_bWarningHighHigh", p->m_bWarningHighHigh);
        r.Double("dCurValue", p->dCurValue);
        r.Int("m_nUniqueID", p->m_nUniqueID);
        r.Flag("m_bSaveData", p->m_bSaveData);
        r.Double("m_dInit", p->m_dInit);
        r.Double("m_dMin", p->m_dMin);
        r.Double("m_dMax", p->m_dMax);
        r.Int("m_bCycle", p->m_bCycle);
        r.Int("m_nEachCycle", p->m_nEachCycle);
        r.Text("m_strConnnectDB", p->m_strConnnectDB);
        r.Text("m_VarAddr", p->m_VarAddr);
        r.Int("m_nSafetyZone", p->m_nSafetyZone);
        r.Int("m_nCurZone", p->nCurZone);
        read.push_back(std::move(p));
    }

    ClearParams();
    for (auto& p : read)
        m_objects.push_back(p.release());
    BuildParamMaps();
    return TRUE;
}
