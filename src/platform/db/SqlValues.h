#pragma once
// Values between Qt SQL and the dataset layer. A column value read from a driver becomes the
// variant kind its field type stores (text, integer, double, Currency, TBcd, TDateTime, bytes);
// a variant bound to a statement becomes a QVariant every supported driver takes the same way.
// Dates, times and time stamps travel as ISO text ("yyyy-MM-dd HH:mm:ss[.zzz]"): SQLite keeps
// them so, and PostgreSQL reads such text into the column's own type without any time-zone shift.
// Currency and BCD values travel as exact decimal text ("12345678901234.5678"), which servers
// read into decimal columns digit for digit (SQLite's numeric affinity still stores a REAL, so
// it keeps about 15 significant digits).
// Invariants: a value that does not convert to its field type is kept as the driver gave it —
// reading never drops or alters data; binding never pastes a value into SQL text.
#include <QVariant>

#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

//! The value of a column of type Type as the dataset stores it; Null for a null value.
Variant SqlValueToVariant(const QVariant& Value, TFieldType Type);

//! The value to bind for a column or parameter of type Type (ftUnknown: taken from the value's
//! kind). Null and unassigned bind SQL NULL. Raises a conversion error when Value does not
//! convert to Type.
QVariant VariantToSqlValue(const Variant& Value, TFieldType Type);

//! The ISO texts used for binding, exposed for tests and generated statements.
QString SqlDateText(TDateTime Value);
QString SqlTimeText(TDateTime Value);
QString SqlDateTimeText(TDateTime Value);

} // namespace vorlane
