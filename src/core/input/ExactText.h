#pragma once
// Value texts that read back to the same double (under the data file's rule,
// for tables also under correct rounding), and the count of values that the
// fixed-width writer's 3 decimals change.

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// The text with the fewest significant digits that ReadValueText reads back
// to `value` (finite): the reader rounds twice, through extended precision,
// so this is not always the shortest correctly rounded text. Among equally
// short ones the nearest to `value`; in plain or exponent form, whichever is
// shorter ("0.25", "1e-7", "123456789", "-0").
std::string ExactValueText(double value);

// The text with the fewest significant digits that both ReadValueText and a
// correctly rounding reader (std::from_chars, as other programs read a
// table) read back to `value` (finite); chosen and written as above.
std::string ExactTableValueText(double value);

// A data file of the pairs format holding the exact texts: the count line,
// then "expr calc" per pair, lines ended by CR LF.
std::string ExactDataFileText(std::span<const double> expr, std::span<const double> calc);

// A table of two columns holding the texts of ExactTableValueText: a header
// of the two names, then one line per pair, fields separated by `delimiter`,
// lines ended by LF. A name holding the delimiter, a quote or a line end, or
// with a blank at an end, is quoted with its quotes doubled.
std::string ExactTableText(std::span<const double> expr, std::span<const double> calc, const std::string& expr_name,
                           const std::string& calc_name, char delimiter);

// How many values of both columns the fixed-width field does not give back:
// the field read back is another double.
std::int64_t CountRoundedValues(std::span<const double> expr, std::span<const double> calc);

}  // namespace velmora
