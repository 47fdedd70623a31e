/*
 * The drop-down form registry and call protocol; see DropDownFormCallVo.h.
 */
#include "editors/DropDownFormCallVo.h"

#include "drivers/DynVarsVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QHash>

namespace vorlane {

namespace {

// The constant exists to run the registration once, during static initialisation, before any
// parameters object made later needs the names.
const bool EnumsRegistered = [] {
    RegisterEnumType<TDropDownAlign>(QStringLiteral("TDropDownAlign"), {"daLeft", "daRight", "daCenter"});
    RegisterEnumType<TDropDownPassParamsVo>(
        QStringLiteral("TDropDownPassParamsVo"),
        {"pspByFieldNamesVo", "pspFieldValueVo", "pspRecordValuesVo", "pspCustomValuesVo"});
    return true;
}();

// The registry named by the library: form classes by lower-cased name.
QHash<QString, TDropDownFormClassVo>& FormClasses()
{
    // Created on first use, so other files can register form classes from their own static
    // initialisers whatever order those run in.
    static QHash<QString, TDropDownFormClassVo> Classes;
    return Classes;
}

} // namespace

// ---- Registry ----------------------------------------------------------------------------------

void RegisterDropDownFormClassVo(const TDropDownFormClassVo& FormClass)
{
    // Names differ only by their letters, not by case: registering "MyForm" and then "myform"
    // leaves one entry, the later one.
    FormClasses().insert(FormClass.ClassName.toLower(), FormClass);
}

void UnregisterDropDownFormClassVo(const QString& ClassName)
{
    FormClasses().remove(ClassName.toLower());
}

const TDropDownFormClassVo* FindDropDownFormClassVo(const QString& ClassName)
{
    // The pointer returned leads into the registry itself. Use it at once and do not keep it
    // across a later registration or removal.
    const auto It = FormClasses().constFind(ClassName.toLower());
    return It == FormClasses().constEnd() ? nullptr : &It.value();
}

const TDropDownFormClassVo& GetDropDownFormClassVo(const QString& ClassName)
{
    if (const TDropDownFormClassVo* C = FindDropDownFormClassVo(ClassName))
        return *C;
    // Where FindDropDownFormClassVo answers null for an unknown name, this variant throws, so its
    // callers need no check.
    throw Exception(QStringLiteral("Class '") + ClassName + QStringLiteral("' is not registered"));
}

// ---- TDropDownFormCallParamsVo -------------------------------------------------------------------

TDropDownFormCallParamsVo::TDropDownFormCallParamsVo(QObject* Parent) : TPersistent(Parent)
{
    Q_UNUSED(EnumsRegistered);
}

TDropDownFormCallParamsVo::~TDropDownFormCallParamsVo() = default;

bool TDropDownFormCallParamsVo::HasDropDownForm() const
{
    // Tells only that a source for a form is set. GetActualDropDownForm can still come back with
    // null, for example when the handler supplies no form and no class name is given.
    return bool(OnGetActualDropDownFormProc) || FDropDownForm || !FDropDownFormClassName.isEmpty();
}

// Tries the sources in order: the handler, the form set directly, the class's global instance, and
// last a new instance. FreeFormOnClose tells the caller whether it must free the form, which holds
// for a new instance or when the handler asks for it.
IDropDownFormVo* TDropDownFormCallParamsVo::GetActualDropDownForm(QWidget* Owner, bool& FreeFormOnClose)
{
    FreeFormOnClose = false;
    if (OnGetActualDropDownFormProc) {
        IDropDownFormVo* Form = nullptr;
        OnGetActualDropDownFormProc(this, Form, FreeFormOnClose);
        if (Form)
            return Form;
        // The handler may have set the flag without giving a form. It is cleared so that a shared
        // form found below is not freed after the call.
        FreeFormOnClose = false;
    }
    if (FDropDownForm)
        if (auto* Form = dynamic_cast<IDropDownFormVo*>(FDropDownForm.data()))
            return Form;
    if (FDropDownFormClassName.isEmpty())
        return nullptr;
    // Throws when the name is not registered, so a wrong class name shows up as an error and not
    // as a missing form.
    const TDropDownFormClassVo& FormClass = GetDropDownFormClassVo(FDropDownFormClassName);
    if (FormClass.GlobalInstance)
        if (IDropDownFormVo* Form = FormClass.GlobalInstance())
            return Form;
    FreeFormOnClose = true;
    return FormClass.Create(Owner);
}

// Starts from an empty set. A list of field names takes precedence over FPassParams, even when
// there is no dataset to read them from.
void TDropDownFormCallParamsVo::FillPassParams(TDynVarsVo* DynParams, IDropDownFormCallerVo* Caller) const
{
    DynParams->Clear();
    TDataSet* DataSet = Caller->DropDownFormDataSet();
    if (!FPassFieldNames.isEmpty()) {
        if (DataSet)
            for (TField* Field : DataSet->GetFieldList(FPassFieldNames))
                DynParams->CreateDynVar(Field->FieldName(), Field->Value());
        return;
    }
    switch (FPassParams) {
    case pspFieldValueVo: {
        const TField* Field = Caller->DropDownFormField();
        // Without a field the variable has an empty name but still carries the caller's value;
        // AssignBackParams can read it by position.
        DynParams->CreateDynVar(Field ? Field->FieldName() : QString(), Caller->DropDownFormValue());
        break;
    }
    case pspRecordValuesVo:
        if (DataSet && DataSet->Active())
            for (int I = 0; I < DataSet->Fields()->Count(); ++I) {
                TField* Field = DataSet->Fields()->Fields(I);
                DynParams->CreateDynVar(Field->FieldName(), Field->Value());
            }
        break;
    // With no field names given nothing is passed, and custom values are not filled in here.
    case pspByFieldNamesVo:
    case pspCustomValuesVo: break;
    }
}

bool TDropDownFormCallParamsVo::WritesBack() const
{
    // When this is false, an accepted form counts as a success without the dataset being touched.
    return FPassParams == pspFieldValueVo || FPassParams == pspRecordValuesVo || !FAssignBackFieldNames.isEmpty();
}

// Returns true when the values were written or there was nothing to write, false when an error was
// reported.
bool TDropDownFormCallParamsVo::AssignBackParams(TDynVarsVo* DynParams, IDropDownFormCallerVo* Caller) const
{
    if (!WritesBack())
        return true;
    TDataSet* DataSet = Caller->DropDownFormDataSet();
    try {
        bool StartedEdit = false;
        // Only an edit begun here is posted below. A record the user was already editing stays in
        // edit mode with the new values, to be saved or cancelled with the rest.
        if (DataSet && DataSet->Active() && !IsEditMode(DataSet->State())) {
            DataSet->Edit();
            StartedEdit = true;
        }
        if (!FAssignBackFieldNames.isEmpty()) {
            // A field whose variable the form never set keeps its value.
            if (DataSet)
                for (TField* Field : DataSet->GetFieldList(FAssignBackFieldNames))
                    if (const TCustomDynVarVo* Var = DynParams->FindDynVar(Field->FieldName()))
                        Field->SetValue(Var->Value());
        } else if (DynParams->Count() > 0) {
            // Without field names only the first variable goes back, and it goes through the
            // caller, not straight to a field. An empty set changes nothing.
            Caller->SetDropDownFormValue(DynParams->Items(0)->Value());
        }
        // A failed post leaves the record in edit mode with the form's values, for the user to
        // correct or cancel.
        if (StartedEdit)
            DataSet->Post();
    } catch (...) {
        // The error ends here and becomes a plain false, so the code that called this can still
        // finish closing the form.
        HandleException();
        return false;
    }
    return true;
}

void TDropDownFormCallParamsVo::ApplyFormSize(QWidget* Form) const
{
    if (!Form)
        return;
    // A negative size means the form keeps its own: with FFormWidth -1 and FFormHeight 300, a form
    // of 200 by 150 becomes 200 by 300.
    const int W = FFormWidth >= 0 ? FFormWidth : Form->width();
    const int H = FFormHeight >= 0 ? FFormHeight : Form->height();
    if (W != Form->width() || H != Form->height())
        Form->resize(W, H);
}

void TDropDownFormCallParamsVo::StoreFormSize(QWidget* Form)
{
    // The size the form was left with becomes the one ApplyFormSize uses next time, provided
    // FSaveFormSize is on.
    if (!Form || !FSaveFormSize)
        return;
    FFormWidth = Form->width();
    FFormHeight = Form->height();
}

void TDropDownFormCallParamsVo::Assign(const TPersistent* Source)
{
    const auto* S = qobject_cast<const TDropDownFormCallParamsVo*>(Source);
    if (!S) {
        TPersistent::Assign(Source);
        return;
    }
    // The form pointer is shared with the source, not duplicated, and OnGetActualDropDownFormProc
    // is not copied.
    FAlign = S->FAlign;
    FAssignBackFieldNames = S->FAssignBackFieldNames;
    FDropDownForm = S->FDropDownForm;
    FDropDownFormClassName = S->FDropDownFormClassName;
    FFormHeight = S->FFormHeight;
    FFormWidth = S->FFormWidth;
    FPassFieldNames = S->FPassFieldNames;
    FPassParams = S->FPassParams;
    FSaveFormSize = S->FSaveFormSize;
}

// ---- Running a call ----------------------------------------------------------------------------

namespace {

//! The form of one call, or null when none is set or it is already open (then a form made for
//! this call is freed again).
IDropDownFormVo* FormForCall(TDropDownFormCallParamsVo* Params, QWidget* Control, bool& FreeFormOnClose)
{
    IDropDownFormVo* Form = Params->GetActualDropDownForm(Control, FreeFormOnClose);
    if (Form && Form->IsExecuting()) {
        if (FreeFormOnClose)
            delete Form->FormWidget();
        return nullptr;
    }
    return Form;
}

} // namespace

// The modal variant: it returns after the form has closed, and true means accepted and written
// back.
bool ExecuteDropDownFormVo(TDropDownFormCallParamsVo* Params, IDropDownFormCallerVo* Caller, QWidget* DownStateControl)
{
    if (!Params || !Caller)
        return false;
    QPointer<QWidget> Control = Caller->DropDownFormCallerControl();
    bool FreeFormOnClose = false;
    IDropDownFormVo* Form = FormForCall(Params, Control, FreeFormOnClose);
    if (!Form)
        return false;
    // Held weakly because the form can be destroyed while it runs; each later use checks it first.
    QPointer<QWidget> FormWidget = Form->FormWidget();
    TDynVarsVo DynParams;
    Params->FillPassParams(&DynParams, Caller);
    Params->ApplyFormSize(FormWidget);
    bool Accepted = false;
    try {
        // DynParams can live on the stack because Execute does not return until the form is done
        // with it.
        Accepted = Form->Execute(Control, DownStateControl, &DynParams, Params->Align());
    } catch (...) {
        // After an error a form made for this call is freed, unless it has already gone, and the
        // error travels on.
        if (FreeFormOnClose && FormWidget)
            delete FormWidget.data();
        throw;
    }
    // The modal loop may have freed the control (and with it the parameters and the caller) or
    // the form.
    if (!Control)
        return false;
    // The size is kept after a cancel too, and has to be read before the form is deleted.
    Params->StoreFormSize(FormWidget);
    // The values are written only after an accept. A failed write gives false, just as a cancel
    // does.
    const bool Written = Accepted && FormWidget && Params->AssignBackParams(&DynParams, Caller);
    if (FreeFormOnClose && FormWidget)
        delete FormWidget.data();
    return Written;
}

// The non-modal variant: it returns while the form is open, so storing the size, writing back and
// freeing the form all happen in the callback.
bool ShowDropDownFormVo(TDropDownFormCallParamsVo* Params, IDropDownFormCallerVo* Caller, const QRect& RelativePosRect,
                        QWidget* DownStateControl, std::function<void(bool)> Done)
{
    if (!Params || !Caller)
        return false;
    QPointer<QWidget> Control = Caller->DropDownFormCallerControl();
    bool FreeFormOnClose = false;
    IDropDownFormVo* Form = FormForCall(Params, Control, FreeFormOnClose);
    if (!Form)
        return false;
    // Both objects must outlive this method. The form gets plain pointers to them, and the copies
    // captured by the callback keep them alive until it is destroyed.
    auto DynParams = std::make_shared<TDynVarsVo>();
    auto SysParams = std::make_shared<TDropDownFormSysParamsVo>();
    SysParams->FreeFormOnClose = FreeFormOnClose;
    Params->FillPassParams(DynParams.get(), Caller);
    Params->ApplyFormSize(Form->FormWidget());
    QPointer<TDropDownFormCallParamsVo> ParamsGuard = Params;
    auto Callback = [Control, ParamsGuard, Caller, DynParams, SysParams, Done = std::move(Done)](
                        IDropDownFormVo* Closed, bool Accept, TDropDownFormSysParamsVo*, TDynVarsVo*) {
        bool Written = false;
        // Caller is a plain pointer, so it is used only while its control still exists. If the
        // control or the parameters are gone, nothing is stored or written and Written stays
        // false.
        if (Control && ParamsGuard) {
            ParamsGuard->StoreFormSize(Closed->FormWidget());
            Written = Accept && ParamsGuard->AssignBackParams(DynParams.get(), Caller);
        }
        // The form is inside its own closing code: free it once that has returned.
        if (SysParams->FreeFormOnClose)
            Closed->FormWidget()->deleteLater();
        // Done learns whether the values were written, not merely whether the form was accepted:
        // an accept whose post failed reports false.
        if (Control && Done)
            Done(Written);
    };
    try {
        Form->ExecuteNomodal(RelativePosRect, DownStateControl, std::move(Callback), SysParams.get(), DynParams.get(),
                             Params->Align());
    } catch (...) {
        // The form did not open, so it is freed at once if it was made for this call.
        if (FreeFormOnClose)
            delete Form->FormWidget();
        throw;
    }
    // Unlike the modal variant, true here says only that the form was opened; the outcome comes
    // later through Done.
    return true;
}

} // namespace vorlane
