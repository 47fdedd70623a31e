#pragma once
// TRefObjectField: the dataset field of a reference-object column (field type ftUnknown). Its
// value is an object that the record refers to but does not own; it travels through the dataset
// as an interface variant wrapping the object, so a freed object reads back as none.
#include <QObject>

#include "platform/db/Fields.h"

namespace vorlane {

class TRefObjectField : public TField
{
    Q_OBJECT

public:
    explicit TRefObjectField(QObject* AOwner = nullptr);

    //! The referenced object (nullptr when none or freed); raises "Field '%s' has no dataset"
    //! without a dataset. Hides TField::Value, which answers the wrapping variant.
    QObject* Value() const;
    void SetValue(QObject* Value);

protected:
    //! Accepts object-reference variants (and interfaces holding one) as they are.
    Variant ToStoredValue(const Variant& Value) const override;
    //! Any size is accepted.
    void CheckTypeSize(int Value) const override { Q_UNUSED(Value); }
    QString GetAsString() const override;
};

} // namespace vorlane
