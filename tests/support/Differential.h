#pragma once
// Runs a Start sequence on a recorder from a set starting state and keeps
// everything it leaves behind, so that the literal and the fast stages can be
// compared on the same bytes: texts, stored values, failure and pixels.

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataSetState.h"
#include "Recorder.h"
#include "WindowRecord.h"

namespace velmora::support {

struct TRunState {
  std::vector<std::string> log;  // texts, notice, caption and failure, in order
  std::int32_t n = 0;
  std::vector<double> expr, calc;  // the whole columns, past N too
  std::vector<std::optional<double>> results;
  std::optional<std::int32_t> shown_n;
  bool loaded = false, plot_begun = false;
  double pearson_r = 0;
  std::vector<std::uint32_t> pixels;
  TRect changed;
};

// The starting state both runs share: capacity `capacity`, columns holding
// an earlier file's values (so that what a run leaves past N shows), and
// PearsonR of an earlier run.
inline void SetStartingState(std::int32_t capacity) {
  ResetDataSet();
  SetCapacity(capacity);
  for (std::size_t i = 0; i < ExprCalcData.Expr.size(); ++i) {
    ExprCalcData.Expr[i] = 0.5 + static_cast<double>(i);
    ExprCalcData.Calc[i] = -0.25 - static_cast<double>(i);
  }
  PearsonR = 0.125;
}

// Runs `start` on `window` (its log emptied and its surface set to `blank`,
// keeping their storage) and fills `state`, reusing its storage too: a fuzz
// target runs this thousands of times a second.
inline void RunRecorded(const std::function<void()>& start, const std::string& file_name, std::int32_t capacity,
                        TRecorder& window, TRunState& state, const TSurface& blank) {
  SetStartingState(capacity);
  window.log.clear();
  window.canvas.surface = blank;
  window.file_name = file_name;
  window.Run(start);
  state.log = window.log;
  state.n = ExprCalcData.N;
  state.expr = ExprCalcData.Expr;
  state.calc = ExprCalcData.Calc;
  const TRunResults& r = RunResults;
  state.results = {r.min_expr, r.max_expr, r.min_calc,         r.max_calc,        r.r, r.r2, r.ccc,
                   r.iic,      r.rm2,      r.rm2_expr_on_calc, r.rm2_calc_on_expr};
  state.shown_n = r.n;
  state.loaded = r.loaded;
  state.plot_begun = r.plot_begun;
  state.pearson_r = PearsonR;
  const TSurface& surface = window.canvas.surface;
  state.pixels.assign(surface.Data(), surface.Data() + surface.Width() * surface.Height());
  state.changed = window.canvas.surface.TakeChanged();
}

inline TRunState RunRecorded(const std::function<void()>& start, const std::string& file_name, std::int32_t capacity) {
  TRecorder window;
  TRunState state;
  RunRecorded(start, file_name, capacity, window, state, TSurface(0xFFFFFF));
  return state;
}

inline bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

inline bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i], b[i])) return false;
  }
  return true;
}

// What differs between two runs, "" when nothing does.
inline std::string FirstDifference(const TRunState& a, const TRunState& b) {
  if (a.log != b.log) return "texts";
  if (a.n != b.n || a.shown_n != b.shown_n) return "count";
  if (!SameBits(a.expr, b.expr)) return "expr column";
  if (!SameBits(a.calc, b.calc)) return "calc column";
  for (std::size_t i = 0; i < a.results.size(); ++i) {
    if (a.results[i].has_value() != b.results[i].has_value() ||
        (a.results[i] && !SameBits(*a.results[i], *b.results[i]))) {
      return "stored result " + std::to_string(i);
    }
  }
  if (a.loaded != b.loaded || a.plot_begun != b.plot_begun) return "run flags";
  if (!SameBits(a.pearson_r, b.pearson_r)) return "PearsonR";
  if (a.pixels != b.pixels) return "pixels";
  if (a.changed.left != b.changed.left || a.changed.top != b.changed.top || a.changed.right != b.changed.right ||
      a.changed.bottom != b.changed.bottom) {
    return "changed area";
  }
  return "";
}

}  // namespace velmora::support
