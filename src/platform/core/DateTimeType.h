#pragma once
// TDateTime: days since 1899-12-30 as a double; the fraction is the time of day.
// Helpers that encode, decode and convert it live in DateTimeUtils.h.
namespace vorlane {
using TDateTime = double;
} // namespace vorlane
