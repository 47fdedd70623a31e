#pragma once
// Fixtures for the dataset layer tests: a people table of N rows over TArrayDataSet and a data
// link that records what it is told.
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "platform/db/DataSource.h"
#include "support/ArrayDataSet.h"
#include "support/TestSupport.h"

namespace vorlane::test {

//! Id (required), Name, Amount, CityId, Notes; row i has Id i, Name "Name<i>", Amount i * 1.5,
//! CityId i % 3 + 1.
inline std::unique_ptr<TArrayDataSet> MakePeople(int Rows)
{
    auto data = std::make_unique<TArrayDataSet>(std::vector<TArrayColumn>{
        {"Id", ftInteger, 0, true},
        {"Name", ftString, 20, false},
        {"Amount", ftFloat, 0, false},
        {"CityId", ftInteger, 0, false},
        {"Notes", ftMemo, 0, false},
    });
    for (int i = 1; i <= Rows; ++i)
        data->AddRow({Variant(i), Variant(QStringLiteral("Name%1").arg(i)), Variant(i * 1.5), Variant(i % 3 + 1),
                      Variant::Null()});
    return data;
}

//! Records every notification as a short text: "active", "changed", "scrolled 3", "record Name",
//! "record *", "layout", "editing 1", "update".
class TRecordingLink : public TDataLink
{
public:
    QStringList Events;

    //! The Id values of the records in the link's window, top to bottom.
    QList<int> WindowIds()
    {
        QList<int> ids;
        const int saved = ActiveRecord();
        for (int i = 0; i < RecordCount(); ++i) {
            SetActiveRecord(i);
            ids.append(DataSet()->FieldByName("Id")->AsInteger());
        }
        SetActiveRecord(saved);
        return ids;
    }
    QStringList TakeEvents()
    {
        QStringList taken = Events;
        Events.clear();
        return taken;
    }

protected:
    void ActiveChanged() override { Events << QStringLiteral("active %1").arg(Active() ? 1 : 0); }
    void DataSetChanged() override { Events << QStringLiteral("changed"); }
    void DataSetScrolled(int Distance) override { Events << QStringLiteral("scrolled %1").arg(Distance); }
    void RecordChanged(TField* Field) override
    {
        Events << QStringLiteral("record %1").arg(Field ? Field->FieldName() : QStringLiteral("*"));
    }
    void LayoutChanged() override { Events << QStringLiteral("layout"); }
    void EditingChanged() override { Events << QStringLiteral("editing %1").arg(Editing() ? 1 : 0); }
    void UpdateData() override { Events << QStringLiteral("update"); }
};

} // namespace vorlane::test
