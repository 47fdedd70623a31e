// TRefObjectField: object references in and out of the dataset as wrapping interface variants.
#include "memtable/RefObjectFieldVo.h"

#include "common/VorlaneVCLCore.h"

namespace vorlane {

// Reading and the text form both go through Value, which unwraps the stored variant, while
// ToStoredValue turns away variants of any other kind.
TRefObjectField::TRefObjectField(QObject* AOwner) : TField(AOwner)
{
    SetDataType(ftUnknown);
}

QObject* TRefObjectField::Value() const
{
    return VariantToRefObjectVo(GetData());
}

void TRefObjectField::SetValue(QObject* Value)
{
    // No object is written as Null rather than as a wrapper around nullptr.
    SetData(Value ? RefObjectToVariantVo(Value) : Variant::Null());
}

Variant TRefObjectField::ToStoredValue(const Variant& Value) const
{
    // Only the variant's kind is tested, not what the interface holds.
    if (!Value.IsInterface())
        ConversionError(Value);
    return Value;
}

QString TRefObjectField::GetAsString() const
{
    QObject* object = Value();
    if (!object)
        return QString();
    // An unnamed QTimer shows as "QTimer".
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

} // namespace vorlane
