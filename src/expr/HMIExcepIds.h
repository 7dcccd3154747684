#pragma once
// The ids of the expression engine's errors, as callers and logs tell them apart. Each is its
// own text, so a raise names a constant and a misspelt id does not compile; the message
// templates of the ids are in HMIExcep.cpp.

// Definitions: operators, functions, variables, constants, plug-ins, macros
inline constexpr char HMIDEFEXCEP_OpAlreadyDefined[] = "HMIDEFEXCEP_OpAlreadyDefined";
inline constexpr char HMIDEFEXCEP_OpNameNull[] = "HMIDEFEXCEP_OpNameNull";
inline constexpr char HMIDEFEXCEP_OpNameSpace[] = "HMIDEFEXCEP_OpNameSpace";
inline constexpr char HMIDEFEXCEP_OpNameSyntaxConflict[] = "HMIDEFEXCEP_OpNameSyntaxConflict";
inline constexpr char HMIDEFEXCEP_OpPrecedence[] = "HMIDEFEXCEP_OpPrecedence";
inline constexpr char HMIDEFEXCEP_FuncAlreadyDefined[] = "HMIDEFEXCEP_FuncAlreadyDefined";
inline constexpr char HMIDEFEXCEP_FuncNameNull[] = "HMIDEFEXCEP_FuncNameNull";
inline constexpr char HMIDEFEXCEP_FuncNameSpace[] = "HMIDEFEXCEP_FuncNameSpace";
inline constexpr char HMIDEFEXCEP_FuncNameSyntaxConflict[] = "HMIDEFEXCEP_FuncNameSyntaxConflict";
inline constexpr char HMIDEFEXCEP_FuncNameOpConflict[] = "HMIDEFEXCEP_FuncNameOpConflict";
inline constexpr char HMIDEFEXCEP_ItemNotFound[] = "HMIDEFEXCEP_ItemNotFound";
inline constexpr char HMIDEFEXCEP_VarAlreadyDefined[] = "HMIDEFEXCEP_VarAlreadyDefined";
inline constexpr char HMIDEFEXCEP_VarNameNull[] = "HMIDEFEXCEP_VarNameNull";
inline constexpr char HMIDEFEXCEP_VarNameSpace[] = "HMIDEFEXCEP_VarNameSpace";
inline constexpr char HMIDEFEXCEP_VarNameOnlyNum[] = "HMIDEFEXCEP_VarNameOnlyNum";
inline constexpr char HMIDEFEXCEP_VarNameConstConflict[] = "HMIDEFEXCEP_VarNameConstConflict";
inline constexpr char HMIDEFEXCEP_VarNameSyntaxConflict[] = "HMIDEFEXCEP_VarNameSyntaxConflict";
inline constexpr char HMIDEFEXCEP_VarNameDelimConflict[] = "HMIDEFEXCEP_VarNameDelimConflict";
inline constexpr char HMIDEFEXCEP_ConstAlreadyDefined[] = "HMIDEFEXCEP_ConstAlreadyDefined";
inline constexpr char HMIDEFEXCEP_ConstNameNull[] = "HMIDEFEXCEP_ConstNameNull";
inline constexpr char HMIDEFEXCEP_ConstNameSpace[] = "HMIDEFEXCEP_ConstNameSpace";
inline constexpr char HMIDEFEXCEP_ConstNameOnlyNum[] = "HMIDEFEXCEP_ConstNameOnlyNum";
inline constexpr char HMIDEFEXCEP_ConstNameSyntaxConflict[] = "HMIDEFEXCEP_ConstNameSyntaxConflict";
inline constexpr char HMIDEFEXCEP_ConstNameOpConflict[] = "HMIDEFEXCEP_ConstNameOpConflict";
inline constexpr char HMIDEFEXCEP_ConstNameVarConflict[] = "HMIDEFEXCEP_ConstNameVarConflict";
inline constexpr char HMIDEFEXCEP_PluginVersion[] = "HMIDEFEXCEP_PluginVersion";
inline constexpr char HMIDEFEXCEP_PluginNotFound[] = "HMIDEFEXCEP_PluginNotFound";
inline constexpr char HMIDEFEXCEP_PluginTypeLibNotFound[] = "HMIDEFEXCEP_PluginTypeLibNotFound";
inline constexpr char HMIDEFEXCEP_PluginDefConflict[] = "HMIDEFEXCEP_PluginDefConflict";
inline constexpr char HMIDEFEXCEP_MacroProtoSyntax[] = "HMIDEFEXCEP_MacroProtoSyntax";
// Raised when the decimal point equals the argument separator. It has never had a template, so
// its message is "Unknown exception: HMIDEFEXCEP_SyntaxArgDecConflict", as logs know it.
inline constexpr char HMIDEFEXCEP_SyntaxArgDecConflict[] = "HMIDEFEXCEP_SyntaxArgDecConflict";

// Compilation of an expression
inline constexpr char HMIPARSINGEXCEP_InvalidOpSyntax[] = "HMIPARSINGEXCEP_InvalidOpSyntax";
inline constexpr char HMIPARSINGEXCEP_InvalidFuncSyntax[] = "HMIPARSINGEXCEP_InvalidFuncSyntax";
inline constexpr char HMIPARSINGEXCEP_UnexpectedBeginVarName[] = "HMIPARSINGEXCEP_UnexpectedBeginVarName";
inline constexpr char HMIPARSINGEXCEP_UnexpectedEndVarName[] = "HMIPARSINGEXCEP_UnexpectedEndVarName";
inline constexpr char HMIPARSINGEXCEP_UnexpectedOp[] = "HMIPARSINGEXCEP_UnexpectedOp";
inline constexpr char HMIPARSINGEXCEP_MissingOpenBracket[] = "HMIPARSINGEXCEP_MissingOpenBracket";
inline constexpr char HMIPARSINGEXCEP_InvalidArgSeparator[] = "HMIPARSINGEXCEP_InvalidArgSeparator";
inline constexpr char HMIPARSINGEXCEP_MissingCloseBracket[] = "HMIPARSINGEXCEP_MissingCloseBracket";
inline constexpr char HMIPARSINGEXCEP_OverloadedFuncNotFound[] = "HMIPARSINGEXCEP_OverloadedFuncNotFound";
inline constexpr char HMIPARSINGEXCEP_InvalidSyntax[] = "HMIPARSINGEXCEP_InvalidSyntax";
inline constexpr char HMIPARSINGEXCEP_MissingOp[] = "HMIPARSINGEXCEP_MissingOp";
inline constexpr char HMIPARSINGEXCEP_UndefinedFunc[] = "HMIPARSINGEXCEP_UndefinedFunc";
inline constexpr char HMIPARSINGEXCEP_UndefinedVar[] = "HMIPARSINGEXCEP_UndefinedVar";
inline constexpr char HMIPARSINGEXCEP_UselessArgSeparator[] = "HMIPARSINGEXCEP_UselessArgSeparator";
inline constexpr char HMIPARSINGEXCEP_InternalError[] = "HMIPARSINGEXCEP_InternalError";

// The library info file
inline constexpr char HMILOCEXCEP_HMICalcParserInfoObjectNotFound[] = "HMILOCEXCEP_HMICalcParserInfoObjectNotFound";
inline constexpr char HMILOCEXCEP_InfoFileOpenFailed[] = "HMILOCEXCEP_InfoFileOpenFailed";
inline constexpr char HMILOCEXCEP_InfoFileLoadFailed[] = "HMILOCEXCEP_InfoFileLoadFailed";
inline constexpr char HMILOCEXCEP_InfoFileLocaleFailed[] = "HMILOCEXCEP_InfoFileLocaleFailed";
inline constexpr char HMILOCEXCEP_InfoFileBadVersion[] = "HMILOCEXCEP_InfoFileBadVersion";

// Resources
inline constexpr char HMIEXCEP_OutOfMemory[] = "HMIEXCEP_OutOfMemory";
