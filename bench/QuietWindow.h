#pragma once
// A window for the benchmarks: notices close at once, texts go nowhere, and
// the pen draws on a surface or, when blind, on nothing (to tell the stages'
// own time from the pixels').

#include <string>
#include <utility>

#include "RunPolicy.h"
#include "WindowOps.h"
#include "plot/BlindPen.h"
#include "plot/Surface.h"

namespace velmora::bench {

enum class TPen { Pixels, Blind };

class TQuietWindow : public TWindowOps {
 public:
  explicit TQuietWindow(std::string file_name = {}, TPen pen = TPen::Pixels)
      : file_name_(std::move(file_name)), pen_(pen) {}
  std::string FileNameText() override { return file_name_; }
  void SetCountText(const std::string&) override {}
  void SetResultText(TResultField, const std::string&) override {}
  void SetCaption(const std::string&) override {}
  TCanvas& Canvas() override {
    if (pen_ == TPen::Blind) return blind_pen_;
    return surface;
  }
  void ShowInfo(const std::string&) override {}
  void ShowError(const std::string&) override {}
  [[noreturn]] void EndProgram() override { throw EProgramEnded(); }

  TSurface surface{0xFFFFFF};

 private:
  std::string file_name_;
  TPen pen_;
  TBlindPen blind_pen_;
};

}  // namespace velmora::bench
