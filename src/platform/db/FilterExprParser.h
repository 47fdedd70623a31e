#pragma once
// TFilterExprParser: the dataset layer's filter-expression parser. It turns a filter or
// aggregate text into a compiled tree that evaluators walk; it evaluates nothing itself.
// Invariants of the compiled tree (TFilterExpr):
//  - nodes live in one vector and point at their operands by index; a node's operands always
//    come before it, so the root is the last node and a tree is never cyclic;
//  - node classes and operators keep the platform's numbering (NODEClass, TCANOperator);
//  - a comparison between a field and a constant has the field on the left; "= NULL" and
//    "<> NULL" are ISBLANK / NOTBLANK nodes; text constants compared with a date or time
//    field are already date-time constants of that field's type;
//  - every field node carries the field's 1-based number and type as the field source gave them;
//  - in aggregate mode the root is an aggregate and no operator mixes an aggregate with a value
//    of the single record; in filter mode the tree holds no aggregate.
// An empty (or blank) text compiles to an empty tree. The grammar is always the extended one
// (functions, LIKE, IN, arithmetic); of the parser options only poAggregate changes anything.
// Nesting is bounded (parentheses, NOT and signs 200 deep, the tree 1000 levels), so neither
// the parser nor an evaluator walking the tree can run out of stack.
#include <QString>
#include <optional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TSet.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

enum TCANOperator : int {
    coNOTDEFINED, // 0
    coISBLANK,    // 1
    coNOTBLANK,   // 2
    coEQ,         // 3
    coNE,         // 4
    coGT,         // 5
    coLT,         // 6
    coGE,         // 7
    coLE,         // 8
    coNOT,        // 9
    coAND,        // 10
    coOR,         // 11
    coTUPLE2,     // 12
    coFIELD2,     // 13
    coCONST2,     // 14
    coMINUS,      // 15
    coADD,        // 16
    coSUB,        // 17
    coMUL,        // 18
    coDIV,        // 19
    coMOD,        // 20
    coREM,        // 21
    coSUM,        // 22
    coCOUNT,      // 23
    coMIN,        // 24
    coMAX,        // 25
    coAVG,        // 26
    coCONT,       // 27
    coUDF2,       // 28
    coCONTINUE2,  // 29
    coLIKE,       // 30
    coIN,         // 31
    coLIST2,      // 32
    coUPPER,      // 33
    coLOWER,      // 34
    coFUNC2,      // 35
    coLISTELEM2,  // 36
    coASSIGN      // 37
};

enum NODEClass : int {
    nodeNULL,     // 0
    nodeUNARY,    // 1
    nodeBINARY,   // 2
    nodeCOMPARE,  // 3
    nodeFIELD,    // 4
    nodeCONST,    // 5
    nodeTUPLE,    // 6
    nodeCONTINUE, // 7
    nodeUDF,      // 8
    nodeLIST,     // 9
    nodeFUNC,     // 10
    nodeLISTELEM  // 11
};

//! Messages about functions, raised by the parser and by evaluators of its trees.
inline constexpr const char* SExprUnsupportedFunction = "Unsupported function: %s";
inline constexpr const char* SExprIncorrectArgCount = "Incorrect number of arguments in function <%s>";

enum TParserOption : int { poExtSyntax, poAggregate, poDefaultExpr, poUseOrigNames, poFieldNameGiven, poFieldDepend };
using TParserOptions = TSet<TParserOption>;

//! One node of a compiled expression. Which members matter depends on the class:
//!  unary: Left; binary and compare: Left, Right (coIN: Right is the first list element);
//!  compare also CaseInsensitive and PartialLength (leading characters compared, 0 = all);
//!  field: FieldNo, DataType, Name; constant: DataType (the value kind) and Value (Null for NULL);
//!  function: Name as written and Left = first argument element (-1 without arguments);
//!  list element: Left = the value, Right = the next element (-1 after the last).
struct TFilterExprNode
{
    NODEClass NodeClass = nodeNULL;
    TCANOperator Operator = coNOTDEFINED;
    int Left = -1;
    int Right = -1;
    bool CaseInsensitive = false;
    int PartialLength = 0;
    int FieldNo = 0;
    TFieldType DataType = ftUnknown;
    QString Name;
    Variant Value;
    //! Offset of the node's text in the expression, for messages.
    int Position = 0;
};

//! A compiled expression: the node array and the index of its root (-1 when empty).
struct TFilterExpr
{
    std::vector<TFilterExprNode> Nodes;
    int Root = -1;

    bool IsEmpty() const { return Root < 0; }
    const TFilterExprNode& Node(int Index) const { return Nodes[size_t(Index)]; }
    //! The list elements starting at First, as the indexes of their values.
    std::vector<int> ListValues(int First) const;
    //! A readable form of the tree, for tests and diagnostics:
    //! EQ(Name#2, 'ab'), CMP_EQ[ci,2](…), IN(Qty#1, [1, 2]), FUNC SUBSTRING(…), ftDate 2020-01-15.
    QString TreeText() const;
};

//! What the parser needs to know about one field of the dataset.
struct TFilterExprFieldInfo
{
    //! 1-based position among the dataset's data fields.
    int FieldNo = 0;
    TFieldType DataType = ftUnknown;
};

//! Resolves field names for the parser, so it depends on no dataset class.
class IFilterExprFieldSource
{
public:
    virtual ~IFilterExprFieldSource() = default;
    //! The field of that name (compared as the dataset compares names), or nothing.
    virtual std::optional<TFilterExprFieldInfo> FindExprField(const QString& Name) const = 0;
};

//! A parse error: the literal message plus where in the text it was found.
class EFilterExprError : public EDatabaseError
{
public:
    EFilterExprError(const QString& Message, int Position, const QString& Token)
        : EDatabaseError(Message), FPosition(Position), FToken(Token)
    {
    }
    //! 0-based offset of the offending token in the expression text.
    int Position() const noexcept { return FPosition; }
    //! The offending token's text (empty at the end of the text).
    const QString& Token() const noexcept { return FToken; }
    const char* ClassName() const noexcept override { return "EDatabaseError"; }

private:
    int FPosition;
    QString FToken;
};

class TFilterExprParser
{
public:
    //! Compiles Text at once; raises EFilterExprError for malformed text.
    TFilterExprParser(const IFilterExprFieldSource& Fields, const QString& Text, TFilterOptions FilterOptions,
                      TParserOptions ParserOptions);

    const TFilterExpr& Expr() const { return FExpr; }
    //! Hands the compiled tree over (the parser is left empty).
    TFilterExpr TakeExpr() { return std::move(FExpr); }

    //! The functions the grammar knows, by upper-case name; the argument count range.
    static bool FunctionArity(const QString& UpperName, int& MinArgs, int& MaxArgs);
    static bool IsAggregateFunction(const QString& UpperName);

private:
    TFilterExpr FExpr;
};

} // namespace vorlane
