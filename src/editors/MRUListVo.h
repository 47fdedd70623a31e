#pragma once
/*
 * TMRUListVo: the most recently used texts of an edit control, offered in a drop-down list
 * (the grid core's TMRUListboxVo) as the user types.
 *
 * Invariants: Items never holds a text that is blank after trimming nor two equal texts (under
 * the list's case rule), and after Add it holds at most Limit texts, the most recent last;
 * Limit is never negative. With lskDataSetFieldValuesVo the offered texts come from the owner
 * (OnFillAutogenItems) instead of Items.
 */
#include "platform/core/Persistent.h"
#include "platform/core/StringList.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace vorlane {

enum TMRUListSourceKindVo : int { lskMRUListItemsVo, lskDataSetFieldValuesVo };

class TMRUListVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Active", "default False")
    Q_PROPERTY(bool AutoAdd READ AutoAdd WRITE SetAutoAdd)
    Q_CLASSINFO("AutoAdd", "default True")
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive)
    Q_CLASSINFO("CaseSensitive", "default False")
    Q_PROPERTY(vorlane::TStrings* Items READ Items WRITE SetItems)
    Q_PROPERTY(int Limit READ Limit WRITE SetLimit)
    Q_CLASSINFO("Limit", "default 100")
    Q_PROPERTY(vorlane::TMRUListSourceKindVo ListSourceKind READ ListSourceKind WRITE SetListSourceKind)
    Q_CLASSINFO("ListSourceKind", "default lskMRUListItemsVo")
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_CLASSINFO("Rows", "default 7")

public:
    explicit TMRUListVo(QObject* Parent = nullptr);
    ~TMRUListVo() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    //! The owner adds the text it stores to the list.
    bool AutoAdd() const { return FAutoAdd; }
    void SetAutoAdd(bool Value) { FAutoAdd = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value);
    int Limit() const { return FLimit; }
    //! A value below 0 is taken as 0; entries beyond the limit go at once.
    void SetLimit(int Value);
    TMRUListSourceKindVo ListSourceKind() const { return FListSourceKind; }
    void SetListSourceKind(TMRUListSourceKindVo Value) { FListSourceKind = Value; }
    //! Rows the drop-down shows.
    int Rows() const { return FRows; }
    void SetRows(int Value) { FRows = std::max(1, Value); }
    bool CancelIfKeyInQueue() const { return FCancelIfKeyInQueue; }
    void SetCancelIfKeyInQueue(bool Value) { FCancelIfKeyInQueue = Value; }

    //! Moves S to the end (adding it when new) and drops the oldest entries beyond Limit;
    //! ignores texts that are blank after trimming.
    void Add(const QString& S);
    //! Asks the owner to show the drop-down (OnSetDropDown).
    void DropDown();
    //! Asks the owner to hide it (OnSetCloseUp).
    void CloseUp(bool Accept);
    bool DroppedDown() const { return FDroppedDown; }
    //! The owner reports whether its drop-down is showing.
    void SetDroppedDown(bool Value) { FDroppedDown = Value; }
    //! Fills the generated entries for lskDataSetFieldValuesVo.
    void PrepareActiveItems();
    //! The entries the drop-down offers: Items, or the generated ones.
    const TStrings* ActiveItems() const;
    //! The active entries that begin with MaskText (and that OnFilterItem accepts). Returns false
    //! (and a partial list) when a waiting key press cut the work short.
    bool FilterItemsTo(QStringList& FilteredItems, const QString& MaskText) const;

    void Assign(const TPersistent* Source) override;

    //! Decides about one entry; Accept comes in as the prefix test's answer.
    std::function<void(const TMRUListVo* Sender, const QString& Item, bool& Accept)> OnFilterItem;
    // Hooks of the owning control.
    std::function<void(TMRUListVo* Sender)> OnSetDropDown;
    std::function<void(TMRUListVo* Sender, bool Accept)> OnSetCloseUp;
    std::function<void(TMRUListVo* Sender, TStrings* Items)> OnFillAutogenItems;
    //! Answers whether a key press is waiting, asked every 100 entries while filtering.
    std::function<bool()> KeyInQueue;

private:
    int IndexOfText(const QString& S) const;
    void TrimToLimit();

    bool FActive = false;
    bool FAutoAdd = true;
    bool FCaseSensitive = false;
    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TStringList> FAutogenItems;
    int FLimit = 100;
    TMRUListSourceKindVo FListSourceKind = lskMRUListItemsVo;
    int FRows = 7;
    bool FCancelIfKeyInQueue = true;
    bool FDroppedDown = false;
};

} // namespace vorlane
