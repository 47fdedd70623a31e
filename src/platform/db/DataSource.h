#pragma once
// TDataSource connects one dataset to any number of data links and mirrors its state.
// TDataLink is a listener of a data source with its own window of BufferCount records inside
// the dataset's record window: ActiveRecord is the current record's position in the link's
// window, and a scroll of the dataset is reported as the distance the link's window moved.
// Several links and sources on one dataset coexist; nobody replaces anyone's handlers.
#include <QList>
#include <QPointer>
#include <functional>

#include "platform/core/Component.h"
#include "platform/db/DataSet.h"

class QWidget;

namespace vorlane {

class TDataLink;

using TDataChangeEvent = std::function<void(TDataSource* Sender, TField* Field)>;

class TDataSource : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool AutoEdit READ AutoEdit WRITE SetAutoEdit)
    Q_CLASSINFO("AutoEdit", "default True")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("Enabled", "default True")

    friend class TDataSet;
    friend class TDataLink;

public:
    explicit TDataSource(QObject* AOwner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    //! The dataset's state while enabled, else dsInactive.
    TDataSetState State() const { return FState; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    //! Editing through a link puts a browsing dataset into edit mode.
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    //! Puts the dataset into edit mode when AutoEdit and browsing.
    void Edit();
    bool IsLinkedTo(TDataSet* DataSet) const;
    const QList<TDataLink*>& DataLinks() const { return FDataLinks; }

    TDataChangeEvent OnDataChange;
    std::function<void(TDataSource* Sender)> OnStateChange;
    std::function<void(TDataSource* Sender)> OnUpdateData;

private:
    void DataEvent(TDataEvent Event, TDataEventInfo Info);
    void NotifyDataLinks(TDataEvent Event, TDataEventInfo Info);
    void UpdateState();
    void SetState(TDataSetState Value);
    void AddDataLink(TDataLink* DataLink);
    void RemoveDataLink(TDataLink* DataLink);
    void DataSetDestroyed();

    TDataSet* FDataSet = nullptr;
    QList<TDataLink*> FDataLinks;
    TDataSetState FState = dsInactive;
    bool FEnabled = true;
    bool FAutoEdit = true;
};

class TDataLink
{
    friend class TDataSet;
    friend class TDataSource;

public:
    TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    //! While fixed, SetDataSource raises "DataSource cannot be changed".
    bool DataSourceFixed() const { return FDataSourceFixed; }
    void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
    TDataSet* DataSet() const;
    bool Active() const { return FActive; }
    //! The dataset is in an edit state and the link can modify.
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    //! Records in the link's window (at most BufferCount).
    int BufferCount() const { return FBufferCount; }
    void SetBufferCount(int Value);
    //! The current record's position in the link's window.
    int ActiveRecord() const;
    //! Makes record Value of the link's window the dataset's active record (for reading it).
    void SetActiveRecord(int Value);
    int RecordCount() const;
    bool Bof() const;
    bool Eof() const;

    //! Asks the data source to put the dataset into edit mode; answers Editing.
    bool Edit();
    //! Writes the link's pending change into the record (UpdateData, with RecordChanged muted).
    void UpdateRecord();
    int MoveBy(int Distance);

protected:
    virtual void ActiveChanged() { }
    virtual void CheckBrowseMode() { }
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    //! The link's window moved by Distance records (positive: toward the end).
    virtual void DataSetScrolled(int Distance)
    {
        Q_UNUSED(Distance);
        DataSetChanged();
    }
    virtual void EditingChanged() { }
    //! Sets *FieldRef to nullptr when this link's control took the focus.
    virtual void FocusControl(TField** FieldRef) { Q_UNUSED(FieldRef); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* Field) { Q_UNUSED(Field); }
    virtual void UpdateData() { }
    virtual void DataEvent(TDataEvent Event, TDataEventInfo Info);
    //! Whether editing is allowed through this link (not ReadOnly, dataset can modify).
    virtual bool GetCanModify() const;
    void UpdateState();

private:
    void SetActive(bool Value);
    void SetEditing(bool Value);
    //! Keeps the link's window inside the dataset's and around its active record.
    void UpdateRange();
    void DataSourceDestroyed();

    TDataSource* FDataSource = nullptr;
    int FFirstRecord = 0;
    int FBufferCount = 1;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
    bool FDataSourceFixed = false;
};

//! A link whose owner is a dataset of its own (a detail table, a nested view).
class TDetailDataLink : public TDataLink
{
public:
    virtual TDataSet* DetailDataSet() const { return nullptr; }
};

//! The link of a detail dataset to its master: resolves the master fields and tells the
//! detail when their values (or the master's activity) change.
class TMasterDataLink : public TDetailDataLink
{
public:
    explicit TMasterDataLink(TDataSet* DataSet);

    TDataSet* DetailDataSet() const override { return FDataSet; }
    //! ';'-separated names of the master's fields.
    const QString& FieldNames() const { return FFieldNames; }
    void SetFieldNames(const QString& Value);
    const QList<TField*>& Fields() const { return FFields; }

    std::function<void(TMasterDataLink* Sender)> OnMasterChange;
    std::function<void(TMasterDataLink* Sender)> OnMasterDisable;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;

private:
    TDataSet* FDataSet;
    QString FFieldNames;
    QList<TField*> FFields;
};

//! The link of a control that edits one field: it keeps the field resolved by name, tracks
//! whether the control's text was modified, and calls the control's handlers.
class TFieldDataLink : public TDataLink
{
public:
    using TFieldDataLinkEvent = std::function<void(TFieldDataLink* Sender)>;

    TFieldDataLink() = default;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    TField* Field() const { return FField.data(); }
    //! The control to focus when the dataset asks for the field (not owned).
    QWidget* Control() const { return FControl; }
    void SetControl(QWidget* Value) { FControl = Value; }
    bool CanModify() const;
    //! Puts the dataset into edit mode through the data source; answers FieldDataLink editing.
    bool Edit();
    bool Editing() const { return FEditing; }
    //! The control's text changed: it will be written back on UpdateRecord.
    void Modified() { FModified = true; }
    //! Forgets the control's change and shows the record's value again.
    void Reset();

    TFieldDataLinkEvent OnDataChange;
    TFieldDataLinkEvent OnEditingChange;
    TFieldDataLinkEvent OnUpdateData;
    TFieldDataLinkEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField** FieldRef) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField* Value);
    void SetEditing(bool Value);
    void Notify(const TFieldDataLinkEvent& Event);

    QPointer<TField> FField;
    QString FFieldName;
    QWidget* FControl = nullptr;
    bool FEditing = false;
    bool FModified = false;
};

} // namespace vorlane
