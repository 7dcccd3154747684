/*
 * Holds the parameters of an error, the table of message templates and the step that joins both
 * into the text of a thrown exception. A caller fills an HMIExcepData with an id and named
 * parameters and hands it to HMIThrow. BuildMessage then looks up the template by the id and puts
 * each value in the place of its %name. All parameters must therefore be added before the throw,
 * because the text is not built again here afterwards.
 */
#include "expr/HMIExcep.h"

#include "expr/HMICalcUtils.h"

// Appends without looking for an equal name. If a name is added twice both entries stay, and the
// lookups below find the first.
void HMIExcepData::AddParam(const CString& name, const CString& value)
{
    // Four parameters are the limit. A fifth is dropped silently, so raising an error does not
    // itself fail here, but its placeholder then stays unfilled in the message.
    if (m_nParams >= 4)
        return;
    m_params[m_nParams].name = name;
    m_params[m_nParams].value = value;
    ++m_nParams;
}

// A missing parameter and one with an empty value both give the empty string. HasParam tells the
// two cases apart.
CString HMIExcepData::GetParam(const CString& name) const
{
    for (int i = 0; i < m_nParams; ++i)
        if (m_params[i].name == name)
            return m_params[i].value;
    return CString();
}

bool HMIExcepData::HasParam(const CString& name) const
{
    for (int i = 0; i < m_nParams; ++i)
        if (m_params[i].name == name)
            return true;
    return false;
}

namespace {
// One row of the table: the id an error is raised with and its template. Both point to constant
// text, so the pointers that the table methods return stay valid for the whole run.
struct MessageEntry {
    const char* id;
    const char* text;
};

// Spellings, doubled spaces and full stops are the messages users and logs already know.
constexpr MessageEntry kMessages[] = {
    {HMIDEFEXCEP_OpAlreadyDefined, "Operator already defined: '%itemName'"},
    {HMIDEFEXCEP_OpNameNull, "Operator name cannot be null"},
    {HMIDEFEXCEP_OpNameSpace, "This operator name contains space characters: '%itemName'"},
    {HMIDEFEXCEP_OpNameSyntaxConflict, "Operator name '%itemName' conflicts with the syntax element character: '%conflictItemName'."},
    {HMIDEFEXCEP_OpPrecedence, "Operator: '%itemName'; invalid precedence."},
    {HMIDEFEXCEP_FuncAlreadyDefined, "Function already defined: '%itemName'"},
    {HMIDEFEXCEP_FuncNameNull, "Function name cannot be null"},
    {HMIDEFEXCEP_FuncNameSpace, "This function name contains space characters: '%itemName'"},
    {HMIDEFEXCEP_FuncNameSyntaxConflict, "Function name '%itemName' conflicts with the syntax element character: '%conflictItemName'"},
    {HMIDEFEXCEP_FuncNameOpConflict, "Function name '%itemName' conflicts with the operator '%conflictItemName'"},
    {HMIDEFEXCEP_ItemNotFound, "Cannot find the specified item: id = %itemName"},
    {HMIDEFEXCEP_VarAlreadyDefined, "Variable already defined: '%itemName'"},
    {HMIDEFEXCEP_VarNameNull, "Variable name cannot be null"},
    {HMIDEFEXCEP_VarNameSpace, "This variable name contains space characters: '%itemName'"},
    {HMIDEFEXCEP_VarNameOnlyNum, "Invalid variable name: '%itemName'.  Cannot be composed only of numbers"},
    {HMIDEFEXCEP_VarNameConstConflict, "Variable name '%itemName' conflicts with the constant of the same name."},
    {HMIDEFEXCEP_VarNameSyntaxConflict, "Variable name '%itemName'  conflicts with the syntax element character: '%conflictItemName'"},
    {HMIDEFEXCEP_VarNameDelimConflict, "Variable name '%itemName' conflicts with the operator: '%conflictItemName'"},
    {HMIDEFEXCEP_ConstAlreadyDefined, "Constant already defined: '%itemName'"},
    {HMIDEFEXCEP_ConstNameNull, "Constant name cannot be null"},
    {HMIDEFEXCEP_ConstNameSpace, "This constant name contains space characters: '%itemName'"},
    {HMIDEFEXCEP_ConstNameOnlyNum, "Invalid constant name: '%itemName'.  Cannot be composed only of numbers."},
    {HMIDEFEXCEP_ConstNameSyntaxConflict, "Constant name '%itemName' conflicts with the syntax element character: '%conflictItemName'"},
    {HMIDEFEXCEP_ConstNameOpConflict, "Constant name '%itemName' conflicts with the operator '%conflictItemName'"},
    {HMIDEFEXCEP_ConstNameVarConflict, "Constant name '%itemName' conflicts with the variable of the same name"},
    {HMIDEFEXCEP_PluginVersion, "The plug-in version is incompatible with this library.  Plug-in CLSID = %itemName.  Requested version: %conflictItemName.  Plug-in version: %param1"},
    {HMIDEFEXCEP_PluginNotFound, "The plug-in cannot be found.  Make sure the plug-in is properly registered. CLSID = %itemName"},
    {HMIDEFEXCEP_PluginTypeLibNotFound, "The plug-in type lib file cannot be found: '%itemName'.  This file describes the plug-in interface."},
    {HMIDEFEXCEP_PluginDefConflict, "The plug-in cannot be loaded because of a conflict with an already defined item.  Plug-in CLSID = %itemName"},
    {HMIDEFEXCEP_MacroProtoSyntax, "The macro prototype syntax is incorrect: '%itemName'. The proper syntax is: macro(arg1, arg2, arg3...)."},
    {HMIPARSINGEXCEP_InvalidOpSyntax, "Invalid operator syntax: '%itemName'"},
    {HMIPARSINGEXCEP_InvalidFuncSyntax, "Invalid function argument syntax. Function name: '%itemName', argument %param1"},
    {HMIPARSINGEXCEP_UnexpectedBeginVarName, "Unexpected begin variable name character"},
    {HMIPARSINGEXCEP_UnexpectedEndVarName, "Unexpected end variable name character"},
    {HMIPARSINGEXCEP_UnexpectedOp, "Unexpected operator"},
    {HMIPARSINGEXCEP_MissingOpenBracket, "Missing opening bracket to macth closing bracket"},
    {HMIPARSINGEXCEP_InvalidArgSeparator, "Invalid use of an argument separator outside a function"},
    {HMIPARSINGEXCEP_MissingCloseBracket, "Missing closing bracket to match opening bracket"},
    {HMIPARSINGEXCEP_OverloadedFuncNotFound, "Invalid number of arguments for function '%itemName'"},
    {HMIPARSINGEXCEP_InvalidSyntax, "Invalid syntax"},
    {HMIPARSINGEXCEP_MissingOp, "Missing operator before: '%itemName'"},
    {HMIPARSINGEXCEP_UndefinedFunc, "Undefined function: '%itemName'"},
    {HMIPARSINGEXCEP_UndefinedVar, "Undefined variable: '%itemName'"},
    {HMIPARSINGEXCEP_UselessArgSeparator, "Invalid use of an argument separator"},
    {HMIPARSINGEXCEP_InternalError, "Internal error"},
    {HMILOCEXCEP_HMICalcParserInfoObjectNotFound, "The HMICalcParserInfo COM object cannot be instanciated.\tMake sure it is registered."},
    {HMILOCEXCEP_InfoFileOpenFailed, "Unable to OPEN the library info file: '%itemName'. Make sure the file exists and that the schema and xml syntax are valids."},
    {HMILOCEXCEP_InfoFileLoadFailed, "Unable to LOAD the library info file: '%itemName'. Make sure no xml attribute is missing."},
    {HMILOCEXCEP_InfoFileLocaleFailed, "Locale information not available for the library info file: '%itemName'.  Locale: %conflictItemName"},
    {HMILOCEXCEP_InfoFileBadVersion, "The library info file version is incorrect.  File: '%itemName'"},
    {HMIEXCEP_OutOfMemory, "Out of memory"},
};
}

// The count comes from the array itself, so a new row needs no change here.
int HMICalcMessageTable::GetCount() { return int(sizeof kMessages / sizeof kMessages[0]); }
// The index is not checked, here or in GetTemplate. It must lie between 0 and GetCount() - 1.
const char* HMICalcMessageTable::GetId(int index) { return kMessages[index].id; }
const char* HMICalcMessageTable::GetTemplate(int index) { return kMessages[index].text; }

// Walks the table from the top, so with a repeated id the first row would win. An unknown id gives
// a null pointer, which the caller has to test, as BuildMessage does.
const char* HMICalcMessageTable::Find(const CString& id)
{
    for (const MessageEntry& e : kMessages)
        if (id == e.id)
            return e.text;
    return nullptr;
}

CString BuildMessage(const HMIExcepData& data)
{
    const char* tmpl = HMICalcMessageTable::Find(data.GetId());
    // An id without a template still yields a usable text that names the id, instead of a second
    // error while the first is being reported.
    if (!tmpl)
        return CString("Unknown exception: ") + data.GetId();
    CString msg(tmpl);
    // Each name is searched with its percent sign in front, which keeps "%itemName" from matching
    // inside "%conflictItemName". With itemName "a<b" and conflictItemName "<", the template for a
    // function name gives "Function name 'a<b' conflicts with the operator '<'". A parameter the
    // template does not mention changes nothing, and a placeholder without a parameter stays in
    // the text as it is. The comparison ignores the case of ASCII letters.
    for (int i = 0; i < data.GetParamCount(); ++i)
        ReplaceTextNoCase(msg, CString("%") + data.GetParamName(i), data.GetParamValue(i));
    return msg;
}

// Does not return. The exception carries the finished message together with the data, so a handler
// can show the text or read the id and the single parameters. line and file are passed on as given
// and should name the place that raised the error.
void HMIThrow(const HMIExcepData& data, int line, const char* file)
{
    throw HMICalcException(line, file, 0, data, BuildMessage(data));
}
