#pragma once
// The window of velmora-stats: the texts the stages show go to a stream, one
// per line, the drawing goes to a pixel buffer, and a failure or the notice of
// a file that cannot be opened goes to standard error.

#include <cstdio>
#include <optional>
#include <string>

#include "window/BlindPen.h"
#include "window/Surface.h"
#include "window/WindowOps.h"

namespace velmora::cli {

class TTextWindow : public TWindowOps {
 public:
  // `texts` receives the window's texts (nullptr: none are printed);
  // `errors` the problems, as "velmora-stats: FILE: TEXT". Without
  // `keep_pixels` the plot stages run as always but their pen draws nothing:
  // only --plot looks at the pixels, and drawing them is most of the time a
  // large file takes.
  TTextWindow(std::FILE* texts, std::FILE* errors, bool keep_pixels);

  // Starts a run on `file` as the user named it; `field_text` is what the
  // file-name field holds (empty for standard input).
  void BeginRun(const std::string& file, const std::string& field_text);
  // Ends the run: a notice still open was closed and the run went on.
  void EndRun();
  // What this run wrote to standard error, if anything.
  const std::optional<std::string>& Problem() const { return problem_; }
  // The pixels of the run (an empty surface without `keep_pixels`).
  const TSurface& Surface() const { return surface_; }

  std::string FileNameText() override;
  void SetCountText(const std::string& text) override;
  void SetResultText(TResultField field, const std::string& text) override;
  void SetCaption(const std::string& text) override;
  TCanvas& Canvas() override;
  // A notice is held until the next operation: the run going on means it was
  // closed (it is printed as a text); EndProgram first means it was the last
  // word of the run (it goes to standard error).
  void ShowInfo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  [[noreturn]] void EndProgram() override;
  // Ends the run on an input that cannot be opened or read, as other Unix
  // tools report it: "velmora-stats: FILE: " and the system's text for
  // `error_code`, without a full stop.
  [[noreturn]] void EndWithSystemError(int error_code);

 private:
  void CloseNotice();
  void PrintText(const std::string& text);
  void Report(const std::string& text);

  std::FILE* texts_;
  std::FILE* errors_;
  std::string file_;
  std::string field_text_;
  std::optional<std::string> open_notice_;
  std::optional<std::string> problem_;
  TSurface surface_;
  TBlindPen blind_pen_;
  bool keep_pixels_;
};

// A window text as printed lines: a carriage return starts a new line.
std::string AsLines(std::string text);

}  // namespace velmora::cli
