#pragma once
// What a cell's text is to every table reader (CSV, TSV, a sheet): a number
// in the table form rounded correctly, a missing value, or why it is no
// value, with the words the messages use for each.

#include <string>
#include <string_view>
#include <vector>

#include "input/NumberSyntax.h"
#include "input/ReadOptions.h"

namespace velmora {

enum class TCellKind { Missing, Number, Invalid, Overflow, TooLong };

struct TCellClass {
  TCellKind kind = TCellKind::Missing;
  double value = 0.0;  // for a number
};

// A value's text (already trimmed): an optional sign, digits with an
// optional "." and at least one digit, an optional exponent with digits;
// the whole text, rounded correctly to a double (one too small for a double
// reads as zero of its sign). Or why not.
TValueRead ReadTableValue(std::string_view text);

// The missing-value words of `conversion`, trimmed and lower-cased, the
// empty ones dropped.
std::vector<std::string> MissingValueWords(const TConversionOptions& conversion);

// Classifies trimmed cell texts under one conversion: the missing words and
// whether a decimal comma replaces the point.
class TCellClassifier {
 public:
  TCellClassifier(const TConversionOptions& conversion, bool decimal_comma);

  // An empty text, or one of the missing words in any case.
  bool IsMissing(std::string_view text) const;
  // A missing value, else the text as a number: too long, invalid, beyond a
  // double's range, or its value.
  TCellClass Classify(std::string_view text) const;
  // The same without the missing values: a cell whose kind says it holds a
  // number.
  TCellClass ClassifyNumber(std::string_view text) const;

 private:
  std::vector<std::string> missing_words_;
  bool decimal_comma_;
};

// How a message ends after the quoted text of a cell of `kind` (Invalid,
// Overflow or TooLong): "is not a number.".
std::string CellProblemText(TCellKind kind);

}  // namespace velmora
