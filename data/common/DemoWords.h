#pragma once
/*
 * Words for generated demo records: people, companies, streets, phone numbers and products.
 * Every function draws from the generator it is given, so the same seed gives the same words.
 */
#include <QString>

#include "DemoRandom.h"

namespace vorlane::demodata {

QString PersonFirstName(TDemoRandom& Random);
QString PersonLastName(TDemoRandom& Random);
QString PersonName(TDemoRandom& Random);
//! "Harbour Light Supply", "Coral Gate Traders", …
QString CompanyName(TDemoRandom& Random);
//! "24 Mill Lane".
QString StreetAddress(TDemoRandom& Random);
//! "Suite 12", "P.O. Box 87" or empty.
QString SecondAddressLine(TDemoRandom& Random);
QString ZipCode(TDemoRandom& Random);
//! "555-0142-310": digits only, never a real subscriber number.
QString PhoneNumber(TDemoRandom& Random);
//! "Compact Dive Light".
QString ProductName(TDemoRandom& Random);
//! A sentence of a few words, capitalised and ended with a full stop.
QString Sentence(TDemoRandom& Random, int MinWords, int MaxWords);

} // namespace vorlane::demodata
