#include "input/SpaceSqueeze.h"

namespace velmora {

std::string_view TSpaceSqueezer::Squeezed(std::string_view bytes) {
  squeezed_.clear();
  for (const char c : bytes) {
    if (in_quotes_) {
      Emit(c);
      in_quotes_ = c != '"';
    } else if (c == ' ' || c == '\t') {
      blank_pending_ = !at_line_start_;
    } else if (c == '\r' || c == '\n') {
      // An LF whose CR went before dropped blanks ends a line of its own:
      // it goes on as a CR, not joined to that CR as one CR LF.
      Emit(c == '\n' && emitted_last_ == '\r' && raw_last_ != '\r' ? '\r' : c);
      blank_pending_ = false;
      at_line_start_ = true;
    } else {
      if (blank_pending_) Emit(' ');
      Emit(c);
      blank_pending_ = false;
      at_line_start_ = false;
      in_quotes_ = c == '"';
    }
    raw_last_ = c;
  }
  return squeezed_;
}

}  // namespace velmora
