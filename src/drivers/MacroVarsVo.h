#pragma once
// Macros of SQL command texts: named text variables whose names are replaced by their values
// before a command runs, plus the two special macros a server-side filter and sort order reach
// the select text through.
// Invariants:
//  - Replacement is literal and case-sensitive, left to right, every occurrence; an occurrence
//    directly followed by one more "%" is an escape: the name stays as written and that "%" is
//    dropped. Replaced text is never scanned again, so a value cannot expand another macro.
//  - Every change of a macro, of the special values or of the usages calls OnChange once, so
//    the owner can mark its final command texts obsolete.
// Macros substitute text by design (a table name, a clause); values of the data never travel
// this way — they are bound parameters of the commands.
#include <QString>
#include <functional>
#include <memory>

#include "drivers/DynVarsVo.h"
#include "platform/core/Persistent.h"
#include "platform/core/TSet.h"

namespace vorlane {

enum TSpecMacrosUsageVo : int {
    smuUseFilterMacroVo,
    smuFilterAsWhereClauseVo,
    smuFilterWithANDPrecedingVo,
    smuUseSortOrderMacroVo,
    smuSortOrderAsOrderByClauseVo,
    smuSortOrderWithCommaPrecedingVo
};
using TSpecMacrosUsagesVo = TSet<TSpecMacrosUsageVo>;

//! Text with every occurrence of Name replaced by Value under the escape rule above. An empty
//! Name leaves the text as it is.
QString ReplaceMacroText(const QString& Text, const QString& Name, const QString& Value);

class TSpecMacrosVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString FilterMacroName READ FilterMacroName WRITE SetFilterMacroName)
    Q_PROPERTY(QString SortOrderMacroName READ SortOrderMacroName WRITE SetSortOrderMacroName)
    Q_CLASSINFO("FilterMacroName", "stored IsFilterMacroNameStored")
    Q_CLASSINFO("SortOrderMacroName", "stored IsSortOrderMacroNameStored")

public:
    explicit TSpecMacrosVo(QObject* Parent = nullptr);

    static QString DefaultFilterMacroName() { return QStringLiteral("%Filter%"); }
    static QString DefaultSortOrderMacroName() { return QStringLiteral("%SortOrder%"); }

    const QString& FilterMacroName() const { return FFilterMacroName; }
    void SetFilterMacroName(const QString& Value);
    const QString& SortOrderMacroName() const { return FSortOrderMacroName; }
    void SetSortOrderMacroName(const QString& Value);
    Q_INVOKABLE bool IsFilterMacroNameStored() const { return FFilterMacroName != DefaultFilterMacroName(); }
    Q_INVOKABLE bool IsSortOrderMacroNameStored() const { return FSortOrderMacroName != DefaultSortOrderMacroName(); }

    //! The clause the filter macro stands for now ("WHERE …", "AND (…)" or empty).
    const QString& FilterValue() const { return FFilterValue; }
    void SetFilterValue(const QString& Value);
    const QString& SortOrderValue() const { return FSortOrderValue; }
    void SetSortOrderValue(const QString& Value);

    void Assign(const TPersistent* Source) override;

    std::function<void()> OnChange;

private:
    void Changed();

    QString FFilterMacroName;
    QString FSortOrderMacroName;
    QString FFilterValue;
    QString FSortOrderValue;
};

class TMacroVarsVo : public TPersistent
{
    Q_OBJECT

public:
    explicit TMacroVarsVo(QObject* Parent = nullptr);
    ~TMacroVarsVo() override;

    TStringVarsVo* Macros() const { return FMacros.get(); }
    TSpecMacrosVo* SpecMacros() const { return FSpecMacros.get(); }
    TSpecMacrosUsagesVo SpecMacrosUsages() const { return FSpecMacrosUsages; }
    void SetSpecMacrosUsages(TSpecMacrosUsagesVo Value);

    //! Text with the filter macro (smuUseFilterMacroVo), the sort-order macro
    //! (smuUseSortOrderMacroVo) and then every macro variable, in collection order, replaced.
    QString ApplyMacros(const QString& Text) const;

    //! Empty clears the filter value; else "WHERE " + Text with smuFilterAsWhereClauseVo,
    //! otherwise "AND (" + Text + ")" with smuFilterWithANDPrecedingVo, otherwise Text.
    void ApplyFilterText(const QString& Text);
    //! Empty clears; else "ORDER BY " + Text with smuSortOrderAsOrderByClauseVo, otherwise
    //! ", " + Text with smuSortOrderWithCommaPrecedingVo, otherwise Text.
    void ApplyOrderByText(const QString& Text);

    void Assign(const TPersistent* Source) override;

    //! Any change of the macros, special values or usages.
    std::function<void()> OnChange;

private:
    void Changed();

    std::unique_ptr<TStringVarsVo> FMacros;
    std::unique_ptr<TSpecMacrosVo> FSpecMacros;
    TSpecMacrosUsagesVo FSpecMacrosUsages{smuFilterAsWhereClauseVo, smuSortOrderAsOrderByClauseVo};
};

} // namespace vorlane
