/*
 * Holds message texts as compile-time narrow strings that the raising code picks by constant and
 * turns into a QString at the point of use. A plain text can go to DatabaseError, while one with
 * placeholders goes to DatabaseErrorFmt with its arguments, as the TBlobStream constructor does.
 * The number, order and type of the placeholders are therefore a contract with the callers that
 * the compiler does not check. Callers that convert with fromLatin1 also need the texts to stay
 * within Latin-1.
 */
#pragma once
// The dataset layer's messages, word for word as users and other libraries see them.
// Those with %s take the field's display name or the component's name.
namespace vorlane::DBConsts {

// Being inline, the constants can be defined in a header included by many source files without
// duplicate definitions.
inline constexpr const char* SNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
inline constexpr const char* SFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* SDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* SFieldRequired = "Field '%s' must have a value";
inline constexpr const char* SRecordNotFound = "Record not found";
inline constexpr const char* SNoDataFound = "No data found";
// Takes three texts in this order: field name, expected type, actual type. Swapping the last two
// would still format, but would mislead the reader.
inline constexpr const char* SFieldTypeMismatch = "Type mismatch for field '%s', expecting: %s actual: %s";
inline constexpr const char* SFieldAccessError = "Cannot access field '%s' as type %s";
inline constexpr const char* SFieldValueError = "Invalid value for field '%s'";
inline constexpr const char* SInvalidFieldSize = "Invalid field size";
inline constexpr const char* SInvalidFieldKind = "Invalid FieldKind";
inline constexpr const char* SUnknownFieldType = "Field '%s' is of an unknown type";
inline constexpr const char* SFieldNameMissing = "Field name missing";
inline constexpr const char* SDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* SFieldIndexError = "Field index out of range";
// Here the field's name is the only context available, as there is no dataset to report.
inline constexpr const char* SNoDataSet = "Field '%s' has no dataset";
// Mixes argument kinds: a number, the field name, then the low and high limits as numbers. In the
// printf convention %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
inline constexpr const char* SFieldRangeError = "%g is not a valid value for field '%s'. The allowed range is %g to %g";
// The rejected value comes first and the field name second, the reverse of the field-first
// messages above; the three conversion messages that follow keep the same order.
inline constexpr const char* SInvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
inline constexpr const char* SInvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
inline constexpr const char* SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr const char* SInvalidDateTimeValue = "'%s' is not a valid date and time value for field '%s'";
inline constexpr const char* SNotIndexField = "Field '%s' is not indexed and cannot be modified";
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* SLookupInfoError = "Lookup information for field '%s' is incomplete";
inline constexpr const char* SDataSourceChange = "DataSource cannot be changed";
inline constexpr const char* SIndexNotFound = "Index '%s' not found";
inline constexpr const char* SParameterNotFound = "Parameter '%s' not found";
inline constexpr const char* SBadFieldType = "Field '%s' is of an unsupported type";
inline constexpr const char* SFieldDefNotFound = "FieldDef '%s' not found";
inline constexpr const char* SNotSupported = "Operation not supported";
inline constexpr const char* SInvalidCalcType = "Field '%s' cannot be a calculated or lookup field";
// Unlike SFieldRangeError, needs only the field name, so it suits places where the limits are not
// at hand.
inline constexpr const char* SFieldOutOfRange = "Value of field '%s' is out of range";
inline constexpr const char* SDataSetUnidirectional = "Operation not allowed on a unidirectional dataset";
inline constexpr const char* SBcdOverflow = "BCD overflow";

} // namespace vorlane::DBConsts
