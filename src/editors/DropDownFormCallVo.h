#pragma once
/*
 * How an edit control or a grid cell calls a drop-down form and exchanges values with it.
 *
 * A form is anything that implements IDropDownFormVo (the drop-down form base does); forms are
 * named by class through a process-wide registry, so a button can name its form in a stored
 * property. TDropDownFormCallParamsVo says which form, how values go in (dynamic variables
 * named by field) and which come back; ExecuteDropDownFormVo and ShowDropDownFormVo run one
 * call modally or non-modally for any IDropDownFormCallerVo.
 *
 * Invariants: a form already showing is never shown a second time (the call is refused); a
 * caller freed while its form is open is never written to; a failed post of the write-back is
 * reported and leaves the dataset in edit mode, nothing is cancelled behind the user's back;
 * a form created for one call is freed when that call ends.
 */
#include "platform/core/Persistent.h"
#include "platform/core/Variant.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace vorlane {

class TDataSet;
class TDynVarsVo;
class TEditButtonVo;
class TField;
class IDropDownFormVo;

enum TDropDownPassParamsVo : int { pspByFieldNamesVo, pspFieldValueVo, pspRecordValuesVo, pspCustomValuesVo };

//! Where a drop-down lines up with the control it drops from.
enum TDropDownAlign : int { daLeft, daRight, daCenter };

//! What a form is told about its own life for one non-modal call.
struct TDropDownFormSysParamsVo
{
    //! The form was created for this call and is freed when it closes.
    bool FreeFormOnClose = false;
};

//! Runs once when a non-modal form closes: Accept is true for OK.
using TDropDownFormCallbackProcVo =
    std::function<void(IDropDownFormVo* Form, bool Accept, TDropDownFormSysParamsVo* SysParams, TDynVarsVo* DynParams)>;

//! What the call protocol needs of a drop-down form.
class IDropDownFormVo
{
public:
    virtual ~IDropDownFormVo() = default;
    virtual QWidget* FormWidget() = 0;
    //! Shows the form next to RelativePosControl and waits; true when it closed with OK (after
    //! its OnReturnParams wrote the results into DynParams).
    virtual bool Execute(QWidget* RelativePosControl, QWidget* DownStateControl, TDynVarsVo* DynParams,
                         TDropDownAlign Align) = 0;
    //! Shows the form borderless next to RelativePosRect (global coordinates) and returns at once;
    //! CallbackProc runs once when it closes.
    virtual void ExecuteNomodal(const QRect& RelativePosRect, QWidget* DownStateControl,
                                TDropDownFormCallbackProcVo CallbackProc, TDropDownFormSysParamsVo* SysParams,
                                TDynVarsVo* DynParams, TDropDownAlign Align) = 0;
    //! True while the form is open for a call.
    virtual bool IsExecuting() const = 0;
};

// ---- Form class registry ---------------------------------------------------------------------

struct TDropDownFormClassVo
{
    QString ClassName;
    //! A new instance owned by Owner (its Qt parent).
    std::function<IDropDownFormVo*(QWidget* Owner)> Create;
    //! The class's shared instance, when it keeps one (created on demand); empty otherwise.
    std::function<IDropDownFormVo*()> GlobalInstance;
};

//! Registers a form class under its name (case-insensitive; registering a name again replaces it).
void RegisterDropDownFormClassVo(const TDropDownFormClassVo& FormClass);
void UnregisterDropDownFormClassVo(const QString& ClassName);
//! The registered class, or null.
const TDropDownFormClassVo* FindDropDownFormClassVo(const QString& ClassName);
//! Raises Exception "Class '%s' is not registered" when there is no such class.
const TDropDownFormClassVo& GetDropDownFormClassVo(const QString& ClassName);

//! Registers a form class T (a QWidget implementing IDropDownFormVo, constructible from an owner
//! widget) under its class name; a static T* GetGlobalRef() makes it a class with a shared
//! instance.
template <typename T>
void RegisterDropDownFormClassVo()
{
    TDropDownFormClassVo C;
    C.ClassName = ClassNameOf(&T::staticMetaObject);
    C.Create = [](QWidget* Owner) -> IDropDownFormVo* { return new T(Owner); };
    if constexpr (requires { T::GetGlobalRef(); })
        C.GlobalInstance = []() -> IDropDownFormVo* { return T::GetGlobalRef(); };
    RegisterDropDownFormClassVo(C);
}

// ---- The caller --------------------------------------------------------------------------------

//! The side that opens a form: an edit control, a grid column, a vertical-grid row.
class IDropDownFormCallerVo
{
public:
    virtual ~IDropDownFormCallerVo() = default;
    //! The widget forms are placed against and owned by; its destruction ends every write-back.
    virtual QWidget* DropDownFormCallerControl() = 0;
    //! The bound field, or null for an unbound control.
    virtual TField* DropDownFormField() = 0;
    //! The dataset of the record values go to and come from, or null.
    virtual TDataSet* DropDownFormDataSet() = 0;
    //! The control's value.
    virtual Variant DropDownFormValue() = 0;
    virtual void SetDropDownFormValue(const Variant& Value) = 0;
};

// ---- Call parameters -------------------------------------------------------------------------

class TDropDownFormCallParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDropDownAlign Align READ Align WRITE SetAlign)
    Q_CLASSINFO("Align", "default daCenter")
    Q_PROPERTY(QString AssignBackFieldNames READ AssignBackFieldNames WRITE SetAssignBackFieldNames)
    Q_PROPERTY(QWidget* DropDownForm READ DropDownForm WRITE SetDropDownForm)
    Q_PROPERTY(QString DropDownFormClassName READ DropDownFormClassName WRITE SetDropDownFormClassName)
    Q_PROPERTY(int FormHeight READ FormHeight WRITE SetFormHeight)
    Q_CLASSINFO("FormHeight", "default -1")
    Q_PROPERTY(int FormWidth READ FormWidth WRITE SetFormWidth)
    Q_CLASSINFO("FormWidth", "default -1")
    Q_PROPERTY(QString PassFieldNames READ PassFieldNames WRITE SetPassFieldNames)
    Q_PROPERTY(vorlane::TDropDownPassParamsVo PassParams READ PassParams WRITE SetPassParams)
    Q_CLASSINFO("PassParams", "default pspFieldValueVo")
    Q_PROPERTY(bool SaveFormSize READ SaveFormSize WRITE SetSaveFormSize)
    Q_CLASSINFO("SaveFormSize", "default True")

public:
    explicit TDropDownFormCallParamsVo(QObject* Parent = nullptr);
    ~TDropDownFormCallParamsVo() override;

    TDropDownAlign Align() const { return FAlign; }
    void SetAlign(TDropDownAlign Value) { FAlign = Value; }
    //! ';'-separated fields that take the variables of their names on OK.
    const QString& AssignBackFieldNames() const { return FAssignBackFieldNames; }
    void SetAssignBackFieldNames(const QString& Value) { FAssignBackFieldNames = Value; }
    //! A form instance to use; it must implement IDropDownFormVo.
    QWidget* DropDownForm() const { return FDropDownForm; }
    void SetDropDownForm(QWidget* Value) { FDropDownForm = Value; }
    const QString& DropDownFormClassName() const { return FDropDownFormClassName; }
    void SetDropDownFormClassName(const QString& Value) { FDropDownFormClassName = Value; }
    int FormHeight() const { return FFormHeight; }
    void SetFormHeight(int Value) { FFormHeight = Value; }
    int FormWidth() const { return FFormWidth; }
    void SetFormWidth(int Value) { FFormWidth = Value; }
    //! ';'-separated fields passed in, one variable each.
    const QString& PassFieldNames() const { return FPassFieldNames; }
    void SetPassFieldNames(const QString& Value) { FPassFieldNames = Value; }
    TDropDownPassParamsVo PassParams() const { return FPassParams; }
    void SetPassParams(TDropDownPassParamsVo Value) { FPassParams = Value; }
    bool SaveFormSize() const { return FSaveFormSize; }
    void SetSaveFormSize(bool Value) { FSaveFormSize = Value; }

    //! The button these parameters belong to (runtime, not owned).
    TEditButtonVo* EditButton() const { return FEditButton; }
    void SetEditButton(TEditButtonVo* Value) { FEditButton = Value; }
    //! Supplies the form instead of the properties when it sets Form.
    std::function<void(TDropDownFormCallParamsVo* Sender, IDropDownFormVo*& Form, bool& FreeFormOnClose)>
        OnGetActualDropDownFormProc;

    //! True when a form is named by any of the three ways.
    bool HasDropDownForm() const;
    //! The form to open: OnGetActualDropDownFormProc, DropDownForm, then the class named by
    //! DropDownFormClassName (its shared instance, else a new one owned by Owner, which the
    //! caller frees after the call: FreeFormOnClose). Null when none is set; an unknown class
    //! name raises "Class '%s' is not registered".
    IDropDownFormVo* GetActualDropDownForm(QWidget* Owner, bool& FreeFormOnClose);
    //! Fills DynParams (emptied first) with the values the form gets.
    void FillPassParams(TDynVarsVo* DynParams, IDropDownFormCallerVo* Caller) const;
    //! Whether an OK writes anything back.
    bool WritesBack() const;
    //! Writes the form's results back into the record (or the control); false when the write
    //! failed, after reporting the error.
    bool AssignBackParams(TDynVarsVo* DynParams, IDropDownFormCallerVo* Caller) const;
    //! Sizes the form from FormWidth/FormHeight (a value below 0 keeps the form's own).
    void ApplyFormSize(QWidget* Form) const;
    //! Remembers the form's size when SaveFormSize.
    void StoreFormSize(QWidget* Form);

    void Assign(const TPersistent* Source) override;

private:
    TDropDownAlign FAlign = daCenter;
    QString FAssignBackFieldNames;
    QPointer<QWidget> FDropDownForm;
    QString FDropDownFormClassName;
    int FFormHeight = -1;
    int FFormWidth = -1;
    QString FPassFieldNames;
    TDropDownPassParamsVo FPassParams = pspFieldValueVo;
    bool FSaveFormSize = true;
    TEditButtonVo* FEditButton = nullptr;
};

// ---- Running a call --------------------------------------------------------------------------

//! Opens the form of Params modally for Caller: fills the variables, waits, and writes back on
//! OK. Returns true when the form closed with OK and the write-back succeeded; false when no
//! form is set, the form is already open, the caller went away or the write-back failed.
bool ExecuteDropDownFormVo(TDropDownFormCallParamsVo* Params, IDropDownFormCallerVo* Caller,
                           QWidget* DownStateControl = nullptr);

//! Opens the form of Params non-modally below RelativePosRect (global coordinates); Done (if
//! set) runs once when it closes, with whether it was accepted and written back. Returns false
//! when nothing was opened.
bool ShowDropDownFormVo(TDropDownFormCallParamsVo* Params, IDropDownFormCallerVo* Caller, const QRect& RelativePosRect,
                        QWidget* DownStateControl = nullptr, std::function<void(bool Accepted)> Done = {});

} // namespace vorlane
