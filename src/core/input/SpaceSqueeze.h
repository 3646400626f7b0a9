#pragma once
// A space-delimited table as aligned columns: outside quotes, a run of
// spaces and tabs becomes one space, and runs at the ends of a line go.

#include <string>
#include <string_view>

namespace velmora {

// Streams across reads: each call squeezes the next bytes of the table.
class TSpaceSqueezer {
 public:
  // The squeezed bytes, valid until the next call.
  std::string_view Squeezed(std::string_view bytes);

 private:
  void Emit(char c) {
    squeezed_ += c;
    emitted_last_ = c;
  }

  std::string squeezed_;
  bool in_quotes_ = false;
  bool blank_pending_ = false;
  bool at_line_start_ = true;
  char raw_last_ = 0;      // the last byte given to Squeezed
  char emitted_last_ = 0;  // and the last it passed on
};

}  // namespace velmora
