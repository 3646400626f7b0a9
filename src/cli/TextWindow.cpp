#include "TextWindow.h"

#include <algorithm>
#include <cstring>

#include "numeric/Failure.h"
#include "window/RunPolicy.h"

namespace velmora::cli {

namespace {
constexpr std::uint32_t kBackground = 0xFFFFFF;  // the window's background, white
}

std::string AsLines(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

TTextWindow::TTextWindow(std::FILE* texts, std::FILE* errors, bool keep_pixels)
    : texts_(texts),
      errors_(errors),
      // Without pixels to keep, no buffer is needed at all.
      surface_(kBackground, keep_pixels ? kClientWidth : 0, keep_pixels ? kClientHeight : 0),
      keep_pixels_(keep_pixels) {}

void TTextWindow::BeginRun(const std::string& file, const std::string& field_text) {
  file_ = file;
  field_text_ = field_text;
  open_notice_.reset();
  problem_.reset();
  // Each run draws on a surface of its own.
  if (keep_pixels_) surface_ = TSurface(kBackground);
}

void TTextWindow::EndRun() { CloseNotice(); }

std::string TTextWindow::FileNameText() {
  CloseNotice();
  return field_text_;
}

void TTextWindow::SetCountText(const std::string& text) {
  CloseNotice();
  PrintText(text);
}

void TTextWindow::SetResultText(TResultField, const std::string& text) {
  CloseNotice();
  PrintText(text);
}

// The caption is not one of the texts the companion prints.
void TTextWindow::SetCaption(const std::string&) { CloseNotice(); }

TCanvas& TTextWindow::Canvas() {
  CloseNotice();
  if (!keep_pixels_) return blind_pen_;
  return surface_;
}

void TTextWindow::ShowInfo(const std::string& text) {
  CloseNotice();
  open_notice_ = text;
}

void TTextWindow::ShowError(const std::string& text) {
  CloseNotice();
  Report(text);
}

void TTextWindow::EndProgram() {
  Report(open_notice_.value_or(""));
  open_notice_.reset();
  throw EProgramEnded();
}

void TTextWindow::EndWithSystemError(int error_code) {
  CloseNotice();
  Report(std::strerror(error_code));
  throw EProgramEnded();
}

void TTextWindow::CloseNotice() {
  if (!open_notice_) return;
  PrintText(*open_notice_);
  open_notice_.reset();
}

void TTextWindow::PrintText(const std::string& text) {
  if (texts_ == nullptr) return;
  std::fputs(AsLines(text).c_str(), texts_);
  std::fputc('\n', texts_);
}

void TTextWindow::Report(const std::string& text) {
  problem_ = AsLines(text);
  // The texts before the problem reach a shared terminal first.
  if (texts_ != nullptr) std::fflush(texts_);
  std::fprintf(errors_, "velmora-stats: %s: %s\n", file_.c_str(), problem_->c_str());
  std::fflush(errors_);
}

}  // namespace velmora::cli
