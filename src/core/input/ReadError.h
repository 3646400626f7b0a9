#pragma once
// Why a reader stopped, as a value: the failure's text, the system error of
// a failed read, and where in the input the problem lies.

#include <cstdint>
#include <string>

#include "numeric/Failure.h"

namespace velmora {

struct TReadError {
  // The failure as the window's error box takes it, before ErrorBoxText:
  // "Invalid numeric input", "I/O error 5", "line 3, column pIC50: ...".
  std::string message;
  // The errno of the read that failed; 0 for a problem of the contents.
  int system_error = 0;
  // 1-based, 0 where unknown. The column is the field of the line: 1 for
  // expr and 2 for calc in a pairs file (the count is field 1 of its line),
  // the table's column number in a table.
  std::int64_t line = 0;
  std::int64_t column = 0;
  // A table's header name of that column, when it has one.
  std::string column_name;
  bool operator==(const TReadError&) const = default;
};

// The system's words for an errno ("No such file or directory"), as the
// companion reports an input it could not open or read: the untranslated
// text, whatever the locale.
std::string SystemErrorWords(int error_code);

// A read that failed with `error_code`, at `line` where known.
inline TReadError SystemReadError(int error_code, std::int64_t line = 0) {
  return TReadError{SystemErrorMessage(error_code), error_code, line, 0, {}};
}

}  // namespace velmora
