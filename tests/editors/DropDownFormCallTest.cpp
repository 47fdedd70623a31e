/*
 * The drop-down form call protocol: resolving the form (instance, registered class with or
 * without a shared instance, unknown class), the values passed in for each kind, the write-back
 * on OK (posting only when it started the edit), a failed post, a form that is already open, a
 * caller freed while its form is open, and the non-modal call.
 */
#include "EditorsTestSupport.h"

#include "drivers/DynVarsVo.h"
#include "editors/DropDownFormCallVo.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! A form that "closes" at once: Script sees the variables and decides the result.
class TScriptedFormVo : public QWidget, public IDropDownFormVo
{
public:
    explicit TScriptedFormVo(QWidget* Owner = nullptr) : QWidget(Owner) { ++Created; }
    ~TScriptedFormVo() override { ++Destroyed; }

    QWidget* FormWidget() override { return this; }
    bool Execute(QWidget*, QWidget*, TDynVarsVo* DynParams, TDropDownAlign) override
    {
        ++Executions;
        Executing = true;
        const bool Ok = Script ? Script(DynParams) : true;
        Executing = false;
        return Ok;
    }
    void ExecuteNomodal(const QRect&, QWidget*, TDropDownFormCallbackProcVo CallbackProc,
                        TDropDownFormSysParamsVo* SysParams, TDynVarsVo* DynParams, TDropDownAlign) override
    {
        ++Executions;
        Executing = true;
        Pending = [this, CallbackProc, SysParams, DynParams](bool Ok) {
            Executing = false;
            CallbackProc(this, Ok, SysParams, DynParams);
        };
    }
    bool IsExecuting() const override { return Executing; }

    std::function<bool(TDynVarsVo*)> Script;
    std::function<void(bool)> Pending;
    bool Executing = false;
    int Executions = 0;
    static inline int Created = 0;
    static inline int Destroyed = 0;
};

class TSharedFormVo : public TScriptedFormVo
{
public:
    using TScriptedFormVo::TScriptedFormVo;
    static TSharedFormVo* GetGlobalRef()
    {
        static TSharedFormVo Form;
        return &Form;
    }
};

//! A control bound to one field of the towns table; its value is a plain variant.
class TCallerVo : public QWidget, public IDropDownFormCallerVo
{
public:
    TCallerVo(TDataSet* DataSet, const QString& FieldName) : FDataSet(DataSet), FFieldName(FieldName) { }
    QWidget* DropDownFormCallerControl() override { return this; }
    TField* DropDownFormField() override { return FDataSet ? FDataSet->FindField(FFieldName) : nullptr; }
    TDataSet* DropDownFormDataSet() override { return FDataSet; }
    Variant DropDownFormValue() override { return Value; }
    void SetDropDownFormValue(const Variant& V) override { Value = V; }
    Variant Value;

private:
    TDataSet* FDataSet;
    QString FFieldName;
};

QStringList Names(TDynVarsVo* Vars)
{
    QStringList R;
    for (int I = 0; I < Vars->Count(); ++I)
        R << Vars->Items(I)->Name() + "=" + Vars->Items(I)->AsString();
    return R;
}

struct CallFixture : ::testing::Test
{
    std::unique_ptr<TMemTableVo> Table = MakeTowns();
    TCallerVo Caller{Table.get(), "Name"};
    TScriptedFormVo Form;
    TDropDownFormCallParamsVo Params;

    void SetUp() override
    {
        Params.SetDropDownForm(&Form);
        Caller.Value = Variant(QStringLiteral("typed"));
    }
};

TEST_F(CallFixture, ValuesPassedInFollowTheKind)
{
    struct Case
    {
        TDropDownPassParamsVo Kind;
        QString PassFieldNames;
        QStringList Expected;
    };
    const Case Cases[] = {
        {pspFieldValueVo, "", {"Name=typed"}},
        {pspRecordValuesVo, "", {"Id=1", "Name=Ann", "City=Arden"}},
        {pspCustomValuesVo, "", {}},
        {pspByFieldNamesVo, "", {}},
        {pspFieldValueVo, "City;Id", {"City=Arden", "Id=1"}},
        {pspCustomValuesVo, "Name", {"Name=Ann"}},
    };
    for (const Case& C : Cases) {
        Params.SetPassParams(C.Kind);
        Params.SetPassFieldNames(C.PassFieldNames);
        QStringList Seen;
        Form.Script = [&](TDynVarsVo* Vars) {
            Seen = Names(Vars);
            return false;
        };
        EXPECT_FALSE(ExecuteDropDownFormVo(&Params, &Caller));
        EXPECT_EQ(Seen, C.Expected) << C.Kind << " " << C.PassFieldNames.toStdString();
    }
}

TEST_F(CallFixture, AssignBackFieldNamesWritesTheFieldsAndPostsOnlyWhenItStartedTheEdit)
{
    Params.SetAssignBackFieldNames("Name;City");
    Form.Script = [](TDynVarsVo* Vars) {
        Vars->GetDynVar("Name")->SetValue(Variant(QStringLiteral("Dora")));
        Vars->GetDynVar("City")->SetValue(Variant(QStringLiteral("Dunmore")));
        Vars->GetDynVar("Id")->SetValue(Variant(99)); // not listed: ignored
        return true;
    };
    EXPECT_TRUE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Dora");
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Dunmore");
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 1);

    Table->Next();
    Table->Edit();
    EXPECT_TRUE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(Table->State(), dsEdit) << "an edit the caller began stays open";
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Dora");
    Table->Cancel();
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bob");
}

TEST_F(CallFixture, FieldValueKindGivesTheControlTheFirstVariable)
{
    Form.Script = [](TDynVarsVo* Vars) {
        Vars->Items(0)->SetValue(Variant(QStringLiteral("picked")));
        return true;
    };
    EXPECT_TRUE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(Caller.Value.AsString(), "picked");
    EXPECT_EQ(Table->State(), dsBrowse);

    Params.SetPassParams(pspCustomValuesVo); // passes and writes nothing
    Caller.Value = Variant(QStringLiteral("kept"));
    Form.Script = [](TDynVarsVo* Vars) {
        Vars->CreateDynVar("X", Variant(QStringLiteral("ignored")));
        return true;
    };
    EXPECT_TRUE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(Caller.Value.AsString(), "kept");

    Params.SetPassParams(pspFieldValueVo);
    Form.Script = [](TDynVarsVo* Vars) {
        Vars->Items(0)->SetValue(Variant(QStringLiteral("no")));
        return false;
    };
    EXPECT_FALSE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(Caller.Value.AsString(), "kept") << "Cancel writes nothing";
}

TEST_F(CallFixture, AFailedPostIsReportedAndTheRecordStaysInEdit)
{
    Table->BeforePost = [](TDataSet*) { throw EDatabaseError(QStringLiteral("City must not be Nowhere")); };
    Params.SetAssignBackFieldNames("City");
    Form.Script = [](TDynVarsVo* Vars) {
        Vars->GetDynVar("City")->SetValue(Variant(QStringLiteral("Nowhere")));
        return true;
    };
    TReportedErrorsVo Errors;
    EXPECT_FALSE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(Errors.Messages, QStringList{"City must not be Nowhere"});
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Nowhere");
    Table->BeforePost = nullptr;
    Table->Cancel();
}

TEST_F(CallFixture, AFormAlreadyOpenIsRefused)
{
    Form.Executing = true;
    EXPECT_FALSE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(Form.Executions, 0);
    Form.Executing = false;
    EXPECT_TRUE(ShowDropDownFormVo(&Params, &Caller, QRect()));
    EXPECT_FALSE(ShowDropDownFormVo(&Params, &Caller, QRect())) << "still open";
    EXPECT_EQ(Form.Executions, 1);
    Form.Pending(false);
}

TEST_F(CallFixture, NonModalCallWritesBackWhenTheFormClosesWithOk)
{
    std::vector<bool> Done;
    Params.SetAssignBackFieldNames("City");
    ASSERT_TRUE(ShowDropDownFormVo(&Params, &Caller, QRect(), nullptr, [&](bool Ok) { Done.push_back(Ok); }));
    EXPECT_TRUE(Form.IsExecuting());
    Form.Pending(true); // no City variable was set: the field keeps its value
    EXPECT_EQ(Done, std::vector<bool>{true});
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Arden");
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST(DropDownFormCall, ACallerFreedWhileTheFormIsOpenIsNotTouched)
{
    auto Table = MakeTowns();
    auto* Caller = new TCallerVo(Table.get(), "Name");
    TScriptedFormVo Form;
    TDropDownFormCallParamsVo* Params = new TDropDownFormCallParamsVo(Caller);
    Params->SetDropDownForm(&Form);
    Form.Script = [&](TDynVarsVo*) {
        delete Caller;
        return true;
    };
    EXPECT_FALSE(ExecuteDropDownFormVo(Params, Caller));
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Ann");

    auto* Other = new TCallerVo(Table.get(), "Name");
    auto* OtherParams = new TDropDownFormCallParamsVo(Other);
    OtherParams->SetDropDownForm(&Form);
    bool DoneCalled = false;
    ASSERT_TRUE(ShowDropDownFormVo(OtherParams, Other, QRect(), nullptr, [&](bool) { DoneCalled = true; }));
    delete Other;
    Form.Pending(true);
    EXPECT_FALSE(DoneCalled);
}

TEST(DropDownFormCall, RegisteredClassesGiveTheirSharedInstanceOrAFormForOneCall)
{
    RegisterDropDownFormClassVo(
        {"TOneCallFormVo", [](QWidget* Owner) -> IDropDownFormVo* { return new TScriptedFormVo(Owner); }, {}});
    RegisterDropDownFormClassVo({"TSharedFormVo",
                                 [](QWidget* Owner) -> IDropDownFormVo* { return new TSharedFormVo(Owner); },
                                 [] { return static_cast<IDropDownFormVo*>(TSharedFormVo::GetGlobalRef()); }});
    auto Table = MakeTowns();
    TCallerVo Caller(Table.get(), "Name");
    TDropDownFormCallParamsVo Params;

    Params.SetDropDownFormClassName("toneCALLformvo");
    const int Created = TScriptedFormVo::Created, Destroyed = TScriptedFormVo::Destroyed;
    EXPECT_TRUE(ExecuteDropDownFormVo(&Params, &Caller));
    EXPECT_EQ(TScriptedFormVo::Created - Created, 1);
    EXPECT_EQ(TScriptedFormVo::Destroyed - Destroyed, 1) << "a form made for the call is freed after it";

    Params.SetDropDownFormClassName("TSharedFormVo");
    bool Free = true;
    EXPECT_EQ(Params.GetActualDropDownForm(&Caller, Free), TSharedFormVo::GetGlobalRef());
    EXPECT_FALSE(Free);

    Params.SetDropDownFormClassName("TNoSuch");
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { ExecuteDropDownFormVo(&Params, &Caller); }),
              QStringLiteral("Class 'TNoSuch' is not registered"));
    UnregisterDropDownFormClassVo("TOneCallFormVo");
    UnregisterDropDownFormClassVo("TSharedFormVo");
    EXPECT_EQ(FindDropDownFormClassVo("TSharedFormVo"), nullptr);
}

TEST(DropDownFormCall, TheProcAndTheSizeRules)
{
    TScriptedFormVo Supplied;
    TDropDownFormCallParamsVo Params;
    EXPECT_FALSE(Params.HasDropDownForm());
    Params.OnGetActualDropDownFormProc = [&](TDropDownFormCallParamsVo*, IDropDownFormVo*& Form, bool&) {
        Form = &Supplied;
    };
    bool Free = true;
    EXPECT_EQ(Params.GetActualDropDownForm(nullptr, Free), &Supplied);
    EXPECT_FALSE(Free);

    Supplied.resize(100, 80);
    Params.SetFormWidth(150);
    Params.ApplyFormSize(&Supplied);
    EXPECT_EQ(Supplied.size(), QSize(150, 80));
    Supplied.resize(210, 90);
    Params.StoreFormSize(&Supplied);
    EXPECT_EQ(Params.FormWidth(), 210);
    EXPECT_EQ(Params.FormHeight(), 90);
    Params.SetSaveFormSize(false);
    Supplied.resize(10, 10);
    Params.StoreFormSize(&Supplied);
    EXPECT_EQ(Params.FormWidth(), 210);
}

} // namespace
