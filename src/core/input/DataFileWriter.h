#pragma once
// The writer of the data file format: the count on the first line, then one
// line per pair of two right-aligned fields, lines ended by CR LF.

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// The fixed-width field of one value: at least 9 characters, 3 decimals and
// a full stop whatever the locale, rounded half away from zero on the fourth
// decimal of the value written with 17 digits after the point; a "-" for every
// negative value and negative zero; "Nan", "+Inf", "-Inf"; magnitudes of 2^120
// and more in the 10-character form " 1.3E+0036".
std::string DataField(double value);

// The count line: the count in decimal, then CR LF.
std::string CountLine(std::int32_t count);

// One pair's line. A calc field that does not begin with a blank (a text of 9
// characters or more) gets one, so that the reader sees two numbers.
std::string PairLine(double expr, double calc);

// The bytes of a whole data file: the count line, then one line per pair of
// the two columns (as many pairs as the shorter column holds).
std::string DataFileText(std::int32_t count, std::span<const double> expr, std::span<const double> calc);

// Writes the count and the pairs to `file_name` through the
// replace-once-complete output (io/ReplaceFile), so a failure part way leaves
// an old regular file as it was. A failure to create, write, sync or rename
// raises the message of its system error code.
void SaveDataTo(const std::string& file_name, std::int32_t count, std::span<const double> expr,
                std::span<const double> calc);
// The same write, returning 0 or the errno of the first failure instead of
// raising, for a caller that words the failure itself.
int WriteDataFile(const std::string& file_name, std::int32_t count, std::span<const double> expr,
                  std::span<const double> calc);

}  // namespace velmora
