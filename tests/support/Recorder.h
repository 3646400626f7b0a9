#pragma once
// A window that records every operation the stages call, in order, so that a
// whole Start run can be checked without Qt.

#include <functional>
#include <string>
#include <vector>

#include "RunPolicy.h"
#include "WindowOps.h"
#include "numeric/Failure.h"
#include "plot/Surface.h"

namespace velmora::support {

// What a recording window received, one entry per operation.
using Log = std::vector<std::string>;

// Records the pen calls and draws them on a surface.
class TRecordingCanvas : public TCanvas {
 public:
  TSurface surface{0xFFFFFF};
  std::vector<std::string> calls;  // only while keep_calls is set
  bool keep_calls = false;

  void SetPenColor(TColor color) override {
    if (keep_calls) calls.push_back(color == TColor::White ? "pen white" : "pen black");
    surface.SetPenColor(color);
  }
  void SetPenSolid() override {
    if (keep_calls) calls.push_back("pen solid");
    surface.SetPenSolid();
  }
  void MoveTo(int x, int y) override {
    if (keep_calls) calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    surface.MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    if (keep_calls) calls.push_back("line " + std::to_string(x) + "," + std::to_string(y));
    surface.LineTo(x, y);
  }
  // One recorded line per point while calls are kept; otherwise the
  // surface's own (faster) polyline, which draws the same pixels.
  void Polyline(std::span<const TPoint> points) override {
    if (keep_calls) {
      TCanvas::Polyline(points);
      return;
    }
    surface.Polyline(points);
  }
  // Every move and line recorded while calls are kept; otherwise the
  // surface's own form, which paints the path's cover.
  void DrawPath(const TPenPath& steps, std::span<const TRect> cover) override {
    if (keep_calls) {
      TCanvas::DrawPath(steps, cover);
      return;
    }
    surface.DrawPath(steps, cover);
  }
};

class TRecorder : public TWindowOps {
 public:
  std::string file_name = "ExprCalc.txt";
  Log log;  // "count ...", "info ...", "result EditN ...", "caption ...", "error ...", "end"
  TRecordingCanvas canvas;
  std::function<void()> on_info;  // runs while a notice is "open"

  std::string FileNameText() override { return file_name; }
  void SetCountText(const std::string& text) override { log.push_back("count " + text); }
  void SetResultText(TResultField field, const std::string& text) override {
    static const char* names[] = {"Edit8", "Edit10", "Edit11", "Edit12"};
    log.push_back(std::string("result ") + names[static_cast<int>(field)] + " " + text);
  }
  void SetCaption(const std::string& text) override { log.push_back("caption " + text); }
  TCanvas& Canvas() override { return canvas; }
  void ShowInfo(const std::string& text) override {
    log.push_back("info " + text);
    if (on_info) on_info();
  }
  void ShowError(const std::string& text) override { log.push_back("error " + text); }
  [[noreturn]] void EndProgram() override {
    log.push_back("end");
    throw EProgramEnded();
  }

  // Runs one stage sequence as the window's dispatch would: a failure is
  // shown as an error box, an ended program is recorded and stops the run.
  void Run(const std::function<void()>& action) {
    SetWindow(*this);
    RunHandler(*this, action);
  }
};

}  // namespace velmora::support
