#pragma once
// TMemTableTreeListVo: the tree-mode settings of a memory table (property TreeList). Active
// switches the table's view into tree mode; the other settings pass straight through to the
// view and its memory tree. Active set while the table is loading is kept and applied when
// loading ends.
// Invariant: the view's tree fields and the memory tree's options always equal these settings.
#include <QString>

#include "platform/core/Persistent.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TCustomMemTableVo;
class TMemRecViewVo;

class TMemTableTreeListVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Active", "default False")
    Q_PROPERTY(QString KeyFieldName READ KeyFieldName WRITE SetKeyFieldName)
    Q_PROPERTY(QString RefParentFieldName READ RefParentFieldName WRITE SetRefParentFieldName)
    Q_PROPERTY(bool DefaultNodeExpanded READ DefaultNodeExpanded WRITE SetDefaultNodeExpanded)
    Q_CLASSINFO("DefaultNodeExpanded", "default False")
    Q_PROPERTY(bool DefaultNodeHasChildren READ DefaultNodeHasChildren WRITE SetDefaultNodeHasChildren)
    Q_CLASSINFO("DefaultNodeHasChildren", "default False")
    Q_PROPERTY(bool FullBuildCheck READ FullBuildCheck WRITE SetFullBuildCheck)
    Q_CLASSINFO("FullBuildCheck", "default True")
    Q_PROPERTY(bool FilterNodeIfParentVisible READ FilterNodeIfParentVisible WRITE SetFilterNodeIfParentVisible)
    Q_CLASSINFO("FilterNodeIfParentVisible", "default True")

public:
    explicit TMemTableTreeListVo(TCustomMemTableVo* MemTable);

    TCustomMemTableVo* MemTable() const { return FMemTable; }
    void Assign(const TPersistent* Source) override;

    // --- Settings ----------------------------------------------------------------------------
    bool Active() const;
    //! Switches the view into (or out of) tree mode, with controls disabled, and resyncs.
    void SetActive(bool Value);
    QString KeyFieldName() const;
    void SetKeyFieldName(const QString& Value);
    QString RefParentFieldName() const;
    void SetRefParentFieldName(const QString& Value);
    bool DefaultNodeExpanded() const;
    void SetDefaultNodeExpanded(bool Value);
    bool DefaultNodeHasChildren() const;
    void SetDefaultNodeHasChildren(bool Value);
    bool FullBuildCheck() const;
    void SetFullBuildCheck(bool Value);
    bool FilterNodeIfParentVisible() const;
    void SetFilterNodeIfParentVisible(bool Value);

    // --- Operations ----------------------------------------------------------------------------
    //! Collapse (expand) every node, rebuild the shown rows and resync.
    void FullCollapse();
    void FullExpand();
    //! Tests every node in tree order (collapsed ones included); on a match its ancestors are
    //! expanded and the cursor moves to its record. An empty table answers false.
    bool Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options);

    //! Active was set while the table was loading: apply it now.
    void ApplyLoaded();

    QObject* GetOwner() const override;

private:
    void SetAllExpanded(bool Value);

    TCustomMemTableVo* FMemTable;
    bool FActive = false;
    bool FActivePending = false;
};

} // namespace vorlane
