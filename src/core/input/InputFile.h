#pragma once
// Opens an input for reading under the rule of the program that reads it:
// the window takes regular files only, the companion anything readable.

#include <memory>
#include <string>

#include "input/ByteSource.h"

namespace velmora {

enum class TInputRule {
  // Standard input for an empty name; otherwise a name of at most 259
  // characters naming a regular file, opened without blocking so that a
  // named pipe cannot hang the open (and then refused as not regular).
  Window,
  // Standard input for "-"; otherwise anything that opens for reading (a
  // pipe, a named pipe, a device), the open blocking as other tools' do; a
  // directory is refused.
  Companion,
};

// The open input, or why not: `source` is empty exactly when `error` holds
// the errno (ENAMETOOLONG for a window name over 259 characters, EINVAL for
// one holding a NUL byte or naming a file that is neither regular nor a
// directory, EISDIR for a directory).
struct TOpenedInput {
  std::unique_ptr<TFdSource> source;
  int error = 0;
};

// Standard input is never closed by its source.
TOpenedInput OpenInputFile(const std::string& name, TInputRule rule);

}  // namespace velmora
