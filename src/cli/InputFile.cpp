#include "InputFile.h"

#include <utility>

#include "data/InputFile.h"

namespace velmora::cli {

namespace {

// An input whose read failures end the run with the system's text, where
// the window would show its error box.
class TInputSource : public TFdSource {
 public:
  TInputSource(TTextWindow& window, std::unique_ptr<TFdSource> input)
      : TFdSource(-1, false), window_(window), input_(std::move(input)) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    const std::ptrdiff_t count = input_->Read(buffer, size);
    if (count < 0) window_.EndWithSystemError(static_cast<int>(-count));
    return count;
  }
  int Close() override { return input_->Close(); }

 private:
  TTextWindow& window_;
  std::unique_ptr<TFdSource> input_;
};

}  // namespace

std::unique_ptr<TFdSource> OpenInput(TTextWindow& window, const std::string& file) {
  TOpenedInput opened = OpenInputFile(file, TInputRule::Companion);
  if (!opened.source) window.EndWithSystemError(opened.error);
  return std::make_unique<TInputSource>(window, std::move(opened.source));
}

}  // namespace velmora::cli
