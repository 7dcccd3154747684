#pragma once
// Syntax tree of the VBScript interpreter.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace vbscript {

enum class Op {
    None, Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge, Is, And, Or, Xor, Eqv, Imp, Not, Neg
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// New: an instance of the class `lname`; WithObject: the object of the innermost With (the
// base of ".member" inside it)
enum class ExprKind { Literal, Name, Member, Apply, Unary, Binary, New, WithObject };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    int line = 0;
    int height = 1;             // of the subtree; bounded so evaluation cannot exhaust the stack
    bool paren = false;         // written in parentheses: an argument passed so is a copy
    bool parenArgs = false;     // Apply: the arguments were written in parentheses
    automation::Variant value;  // Literal
    QString name, lname;        // Name, Member (lname: lower case)
    Op op = Op::None;           // Unary, Binary
    ExprPtr a, b;               // operands; Member and Apply: a is the object / callee
    std::vector<ExprPtr> args;  // Apply
    // Member lookups remember the last object's DISPID
    mutable automation::DispatchPtr cacheObj;
    mutable DISPID cacheId = 0;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class StmtKind {
    Dim, ReDim, Const, Assign, Set, Call, If, Select, For, ForEach, Do, While, Exit, OnErrorResumeNext,
    OnErrorGoto0, Erase, OptionExplicit, With
};

enum class ExitKind { Do, For, Sub, Function, Property };

struct DimItem {
    QString name, lname;
    bool isArray = false;
    std::vector<ExprPtr> dims; // upper bounds; empty with isArray: a dynamic array
    ExprPtr value;             // Const
};

struct CaseClause {
    bool isElse = false;
    std::vector<ExprPtr> values; // matched with "="
    Block body;
};

struct Stmt {
    StmtKind kind = StmtKind::Call;
    int line = 0;
    std::vector<DimItem> items;          // Dim, ReDim, Const, Erase
    bool preserve = false;               // ReDim
    ExprPtr target, value;               // Assign, Set; Call: target is the call
    std::vector<ExprPtr> conds;          // If / ElseIf conditions
    std::vector<Block> blocks;           // If: one per condition, then the Else block (maybe empty)
    bool hasElse = false;
    ExprPtr test;                        // Select; For: from; ForEach: collection; Do/While: condition; With: object
    std::vector<CaseClause> cases;       // Select
    QString var, lvar;                   // For, ForEach
    ExprPtr to, step;                    // For
    Block body;                          // For, ForEach, Do, While, With
    bool condAtTop = true, isUntil = false; // Do
    ExitKind exitKind = ExitKind::Sub;   // Exit
};

struct Param {
    QString name, lname;
    bool byVal = false;
};

struct Chunk; // the source text a procedure came from

enum class ProcKind { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Proc {
    QString name, lname;
    ProcKind kind = ProcKind::Sub;
    bool isFunction = false;  // has a result: Function and Property Get
    bool isPublic = true;     // class members
    bool isDefault = false;   // the class's default member
    std::vector<Param> params;
    Block body;
    int line = 0;
    std::shared_ptr<const Chunk> chunk;
};

// A class: its variables and procedures. Members are numbered from 1 in declaration order;
// the Get, Let and Set procedures of one property share a member.
struct ClassMember {
    QString name, lname;
    bool isPublic = true;
    bool isField = false;
    DimItem field;                              // a variable: name and array bounds
    std::shared_ptr<Proc> method;               // Sub or Function
    std::shared_ptr<Proc> get, let, set;        // a property
};

struct ClassDef {
    QString name, lname;
    std::vector<ClassMember> members;
    QHash<QString, int> index;                  // lower-case name -> member position
    int defaultMember = -1;
    std::shared_ptr<Proc> initialize, terminate;
    int line = 0;
};

struct Chunk {
    QStringList lines;
};

struct Program {
    std::shared_ptr<Chunk> chunk;
    Block global;
    std::vector<std::shared_ptr<Proc>> procs;
    std::vector<std::shared_ptr<ClassDef>> classes;
    bool optionExplicit = false;
};

struct ParseError {
    int number = 1002; // the compilation error: syntax error unless a rule says otherwise
    int line = 0;
    int column = 0;
    QString description;
};

// false with the error for text that is not valid; limits nesting so hostile text cannot
// exhaust the stack.
bool Parse(const QString& text, Program& out, ParseError& err);
bool ParseExpression(const QString& text, ExprPtr& out, ParseError& err);

} // namespace vbscript
