#include "report/Report.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "numeric/Checked.h"

namespace velmora {

namespace {

// The prediction errors e = y − ŷ are differences of doubles of like size in
// the usual case, so they are exact or nearly so in extended precision; every
// quantity below is written in terms of them or of centred deviations, so a
// large common offset of the values costs no digits.

TReportValue Value(Ext x) {
  const double stored = static_cast<double>(x);
  if (!std::isfinite(stored)) return {std::nullopt, TUndefined::OutOfRange};
  return {stored, TUndefined::None};
}

TReportValue Missing(TUndefined why) { return {std::nullopt, why}; }

// The reason of the first undefined input, or None.
TUndefined FirstWhy(std::initializer_list<const TReportValue*> inputs) {
  for (const TReportValue* input : inputs) {
    if (!input->value) return input->why;
  }
  return TUndefined::None;
}

Ext Error(std::span<const double> expr, std::span<const double> calc, std::size_t i) {
  return static_cast<Ext>(expr[i]) - calc[i];
}

// The lowest and highest value of a column that is not empty, held in
// extended precision for the differences taken of them. (The window's
// stage has its own rule, from a start value: data/Ranges.h.)
struct TExtent {
  Ext low = 0, high = 0;
  bool Constant() const { return low == high; }
};

TExtent ExtentOf(std::span<const double> x) {
  TExtent extent{x.front(), x.front()};
  for (const double v : x) {
    extent.low = std::min<Ext>(extent.low, v);
    extent.high = std::max<Ext>(extent.high, v);
  }
  return extent;
}

// The mean by the corrected two-pass rule: the plain mean, then the mean of
// the deviations from it added back. `Squares` is the centred sum of squares,
// exactly 0 for a constant column.
struct TMoments {
  Ext mean = 0;
  Ext squares = 0;
};

TMoments MomentsOf(std::span<const double> x, bool constant) {
  const Ext n = static_cast<Ext>(x.size());
  Ext sum = 0;
  for (const double v : x) sum += v;
  const Ext first = sum / n;
  Ext deviations = 0, squares = 0;
  for (const double v : x) {
    const Ext d = v - first;
    deviations += d;
    squares += d * d;
  }
  const Ext centred = constant ? 0 : std::max<Ext>(0, squares - deviations * deviations / n);
  return {first + deviations / n, centred};
}

// The centred sum of products of both columns' deviations (corrected two-pass).
Ext CentredProducts(std::span<const double> x, std::span<const double> y, Ext mean_x, Ext mean_y) {
  const Ext n = static_cast<Ext>(x.size());
  Ext dx_sum = 0, dy_sum = 0, products = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const Ext dx = x[i] - mean_x;
    const Ext dy = y[i] - mean_y;
    dx_sum += dx;
    dy_sum += dy;
    products += dx * dy;
  }
  return products - dx_sum * dy_sum / n;
}

// The line p = k·q through the origin, from q and d = p − q: k − 1 =
// Σ d·q / Σ q² (the same slope as Σ p·q / Σ q², whose products would carry a
// common offset of the values) and the residual sum Σ (p − k·q)² =
// Σ (d − (k − 1)·q)².
struct TOriginFit {
  bool defined = false;
  Ext slope_minus_one = 0;
  Ext residual_squares = 0;
};

template <class Q, class D>
TOriginFit OriginFit(std::size_t n, Q q, D d) {
  Ext qq = 0, dq = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Ext qi = q(i);
    qq += qi * qi;
    dq += d(i) * qi;
  }
  if (qq == 0) return {};
  const Ext slope_minus_one = dq / qq;
  Ext residuals = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Ext u = d(i) - slope_minus_one * q(i);
    residuals += u * u;
  }
  return {true, slope_minus_one, residuals};
}

// r0² = 1 − Σ(p − k·q)² / Σ(p − mean p)².
TReportValue Determination(const TOriginFit& fit, Ext centred_squares, TUndefined slope_why, TUndefined spread_why) {
  if (!fit.defined) return Missing(slope_why);
  if (centred_squares == 0) return Missing(spread_why);
  return Value(1 - fit.residual_squares / centred_squares);
}

TReportValue Slope(const TOriginFit& fit, TUndefined why) {
  if (!fit.defined) return Missing(why);
  return Value(1 + fit.slope_minus_one);
}

// r²·(1 − sqrt(|r² − r0²|)).
TReportValue Rm2(const TReportValue& r2, const TReportValue& r02) {
  if (const TUndefined why = FirstWhy({&r2, &r02}); why != TUndefined::None) return Missing(why);
  const Ext r2x = *r2.value;
  return Value(r2x * (1 - std::sqrt(std::fabs(r2x - *r02.value))));
}

TReportValue Average(const TReportValue& a, const TReportValue& b) {
  if (const TUndefined why = FirstWhy({&a, &b}); why != TUndefined::None) return Missing(why);
  return Value((static_cast<Ext>(*a.value) + *b.value) * 0.5L);
}

TReportValue Distance(const TReportValue& a, const TReportValue& b) {
  if (const TUndefined why = FirstWhy({&a, &b}); why != TUndefined::None) return Missing(why);
  return Value(std::fabs(static_cast<Ext>(*a.value) - *b.value));
}

// (r² − r0²)/r².
TReportValue Ratio(const TReportValue& r2, const TReportValue& r02) {
  if (const TUndefined why = FirstWhy({&r2, &r02}); why != TUndefined::None) return Missing(why);
  if (*r2.value == 0) return Missing(TUndefined::ZeroR2);
  return Value((static_cast<Ext>(*r2.value) - *r02.value) / *r2.value);
}

// The four rm2 values of one scaling of the responses.
struct TRm2Set {
  TReportValue expr_on_calc, calc_on_expr, average, delta;
};

TRm2Set Rm2Set(const TReportValue& r2, const TReportValue& r02, const TReportValue& r02_prime) {
  TRm2Set set;
  set.expr_on_calc = Rm2(r2, r02);
  set.calc_on_expr = Rm2(r2, r02_prime);
  set.average = Average(set.expr_on_calc, set.calc_on_expr);
  set.delta = Distance(set.expr_on_calc, set.calc_on_expr);
  return set;
}

// Comparisons of a reported value (a double) with a threshold written as a
// double: what the outputs show is what is compared, so a CCC shown as 0.85
// meets "at least 0.85".
std::optional<bool> Above(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value > threshold;
}
std::optional<bool> AtLeast(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value >= threshold;
}
std::optional<bool> Below(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value < threshold;
}
std::optional<bool> AtMost(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value <= threshold;
}

// Three-valued logic: an undecidable part decides nothing unless the other
// part settles the result alone.
std::optional<bool> And(std::optional<bool> a, std::optional<bool> b) {
  if (a == false || b == false) return false;
  if (a == true && b == true) return true;
  return std::nullopt;
}
std::optional<bool> Or(std::optional<bool> a, std::optional<bool> b) {
  if (a == true || b == true) return true;
  if (a == false && b == false) return false;
  return std::nullopt;
}

// The MAE-based judgement on the errors left once the largest 5 % are set
// aside, against the training range R: good when MAE ≤ 0.1·R and
// MAE + 3σ ≤ 0.2·R, bad when MAE > 0.15·R or MAE + 3σ > 0.25·R, else
// moderate; σ is the sample standard deviation of the kept absolute errors.
void Judge(std::span<const double> expr, std::span<const double> calc, Ext training_extent, TReport& report) {
  const std::size_t n = expr.size();
  const std::size_t set_aside = static_cast<std::size_t>(SetAsideCount(static_cast<std::int64_t>(n)));
  const std::size_t kept = n - set_aside;
  if (kept < 2) {
    report.mae_judgement_why = n == 0 ? TUndefined::NoPairs : TUndefined::TooFewKept;
    return;
  }
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
  const auto size = [&](std::uint32_t i) { return std::fabs(Error(expr, calc, i)); };
  if (set_aside > 0) {
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(set_aside - 1), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return size(a) > size(b); });
    // The element at set_aside − 1 is the smallest of the largest; the ones
    // before it are no smaller, so the first set_aside are the largest.
  }
  const std::span<const std::uint32_t> rest(order.data() + set_aside, kept);
  Ext sum = 0;
  for (const std::uint32_t i : rest) sum += size(i);
  const Ext count = static_cast<Ext>(kept);
  const Ext first = sum / count;
  Ext deviations = 0, squares = 0;
  for (const std::uint32_t i : rest) {
    const Ext d = size(i) - first;
    deviations += d;
    squares += d * d;
  }
  const Ext mae = first + deviations / count;
  const Ext spread = std::sqrt(std::max<Ext>(0, squares - deviations * deviations / count) / (count - 1));
  const Ext upper = mae + 3 * spread;
  const Ext range = training_extent;
  if (10 * mae <= range && 5 * upper <= range) {
    report.mae_judgement = TMaeJudgement::Good;
  } else if (20 * mae > 3 * range || 4 * upper > range) {
    report.mae_judgement = TMaeJudgement::Bad;
  } else {
    report.mae_judgement = TMaeJudgement::Moderate;
  }
}

void SetAllMissing(TReport& report, TUndefined why) {
  for (TReportValue* v : {&report.rmse,
                          &report.mae,
                          &report.max_abs_error,
                          &report.q2_f1,
                          &report.q2_f2,
                          &report.q2_f3,
                          &report.r2,
                          &report.k,
                          &report.k_prime,
                          &report.r0_2,
                          &report.r0_2_prime,
                          &report.r2_r0_2_ratio,
                          &report.r2_r0_2_prime_ratio,
                          &report.r0_2_difference,
                          &report.rm2_expr_on_calc,
                          &report.rm2_calc_on_expr,
                          &report.rm2_average,
                          &report.rm2_delta,
                          &report.rm2_scaled_expr_on_calc,
                          &report.rm2_scaled_calc_on_expr,
                          &report.rm2_scaled_average,
                          &report.rm2_scaled_delta,
                          &report.ccc}) {
    *v = Missing(why);
  }
  report.mae_judgement_why = why;
}

}  // namespace

std::string UndefinedText(TUndefined why) {
  switch (why) {
    case TUndefined::None:
    case TUndefined::NoTraining:
      return "";
    case TUndefined::NoPairs:
      return "the data set holds no pairs";
    case TUndefined::ObservedConstant:
      return "the observed values do not vary";
    case TUndefined::PredictedConstant:
      return "the calculated values do not vary";
    case TUndefined::ObservedZero:
      return "the observed values are all 0";
    case TUndefined::PredictedZero:
      return "the calculated values are all 0";
    case TUndefined::NoTrainingValues:
      return "the training set holds no values";
    case TUndefined::TrainingConstant:
      return "the training values do not vary";
    case TUndefined::ObservedAtTrainingMean:
      return "every observed value equals the training mean";
    case TUndefined::ZeroR2:
      return "r2 is 0";
    case TUndefined::TooFewKept:
      return "fewer than two pairs are left once the largest errors are set aside";
    case TUndefined::OutOfRange:
      return "it lies beyond the double range";
  }
  return "";
}

const char* MaeJudgementText(TMaeJudgement judgement) {
  switch (judgement) {
    case TMaeJudgement::Good:
      return "good";
    case TMaeJudgement::Moderate:
      return "moderate";
    case TMaeJudgement::Bad:
      return "bad";
  }
  return "";
}

std::int64_t SetAsideCount(std::int64_t n) { return n / 20; }

TCriteria CriteriaOf(const TReport& r) {
  TCriteria c;
  // Golbraikh and Tropsha: r² > 0.6, and (r² − r0²)/r² < 0.1 with
  // 0.85 ≤ k ≤ 1.15, or the same with r′0² and k′.
  const std::optional<bool> k_in = And(AtLeast(r.k, 0.85), AtMost(r.k, 1.15));
  const std::optional<bool> k_prime_in = And(AtLeast(r.k_prime, 0.85), AtMost(r.k_prime, 1.15));
  c.golbraikh_tropsha = And(
      Above(r.r2, 0.6), Or(And(Below(r.r2_r0_2_ratio, 0.1), k_in), And(Below(r.r2_r0_2_prime_ratio, 0.1), k_prime_in)));
  c.r0_2_difference = Below(r.r0_2_difference, 0.3);
  // rm2 on the scaled responses: average above 0.5, Δ below 0.2.
  c.rm2 = And(Above(r.rm2_scaled_average, 0.5), Below(r.rm2_scaled_delta, 0.2));
  c.ccc = AtLeast(r.ccc, 0.85);
  // Each Q² that is defined at least 0.70; undecidable when none is.
  for (const TReportValue* q2 : {&r.q2_f1, &r.q2_f2, &r.q2_f3}) {
    if (!q2->value) continue;
    c.q2 = And(c.q2.value_or(true), AtLeast(*q2, 0.7));
  }
  return c;
}

std::optional<double> Rmse(std::span<const double> expr, std::span<const double> calc) {
  if (expr.empty()) return std::nullopt;
  Ext squares = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const Ext e = Error(expr, calc, i);
    squares += e * e;
  }
  return Value(std::sqrt(squares / static_cast<Ext>(expr.size()))).value;
}

TReport ExternalValidationReport(std::span<const double> expr, std::span<const double> calc,
                                 std::optional<std::span<const double>> train, const TWindowValues& window) {
  TReport report;
  const std::size_t n = expr.size();
  report.n = static_cast<std::int64_t>(n);
  if (n == 0) {
    SetAllMissing(report, TUndefined::NoPairs);
    return report;
  }
  const Ext count = static_cast<Ext>(n);

  // Errors: their squares, sizes, the largest, and their mean (the shift
  // between the column means, free of any common offset).
  Ext squares = 0, sizes = 0, errors = 0, largest = -1;
  std::size_t largest_row = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Ext e = Error(expr, calc, i);
    squares += e * e;
    sizes += std::fabs(e);
    errors += e;
    if (std::fabs(e) > largest) {
      largest = std::fabs(e);
      largest_row = i;
    }
  }
  report.rmse = Value(std::sqrt(squares / count));
  report.mae = Value(sizes / count);
  report.max_abs_error = Value(largest);
  if (report.max_abs_error.value) report.max_abs_error_row = static_cast<std::int64_t>(largest_row) + 1;
  const Ext shift = errors / count;

  const TExtent expr_extent = ExtentOf(expr);
  const TExtent calc_extent = ExtentOf(calc);
  const TMoments y = MomentsOf(expr, expr_extent.Constant());
  const TMoments p = MomentsOf(calc, calc_extent.Constant());
  const Ext yp = (expr_extent.Constant() || calc_extent.Constant()) ? 0 : CentredProducts(expr, calc, y.mean, p.mean);

  // Q²F2 against the test set's own mean.
  report.q2_f2 = y.squares == 0 ? Missing(TUndefined::ObservedConstant) : Value(1 - squares / y.squares);

  // Q²F1 and Q²F3 against the training set.
  std::optional<TExtent> training_extent;
  if (!train) {
    report.q2_f1 = report.q2_f3 = Missing(TUndefined::NoTraining);
    report.mae_judgement_why = TUndefined::NoTraining;
  } else if (train->empty()) {
    report.q2_f1 = report.q2_f3 = Missing(TUndefined::NoTrainingValues);
    report.mae_judgement_why = TUndefined::NoTrainingValues;
  } else {
    training_extent = ExtentOf(*train);
    const TMoments t = MomentsOf(*train, training_extent->Constant());
    Ext about_training_mean = 0;
    for (const double v : expr) {
      const Ext d = v - t.mean;
      about_training_mean += d * d;
    }
    report.q2_f1 = about_training_mean == 0 ? Missing(TUndefined::ObservedAtTrainingMean)
                                            : Value(1 - squares / about_training_mean);
    report.q2_f3 = t.squares == 0 ? Missing(TUndefined::TrainingConstant)
                                  : Value(1 - (squares / count) / (t.squares / static_cast<Ext>(train->size())));
    // Training values that do not vary give no range to judge the errors by.
    if (training_extent->Constant()) {
      report.mae_judgement_why = TUndefined::TrainingConstant;
    } else {
      Judge(expr, calc, training_extent->high - training_extent->low, report);
    }
  }

  // r², from the window where it computed it.
  if (expr_extent.Constant()) {
    report.r2 = Missing(TUndefined::ObservedConstant);
  } else if (calc_extent.Constant()) {
    report.r2 = Missing(TUndefined::PredictedConstant);
  } else if (window.r2) {
    report.r2 = Value(*window.r2);
  } else {
    const double r = static_cast<double>(std::clamp<Ext>(yp / std::sqrt(y.squares * p.squares), -1, 1));
    report.r2 = Value(static_cast<Ext>(r) * r);
  }

  // The lines through the origin: expr on calc (k, r0²) and calc on expr
  // (k′, r′0²).
  const auto observed = [&](std::size_t i) { return static_cast<Ext>(expr[i]); };
  const auto predicted = [&](std::size_t i) { return static_cast<Ext>(calc[i]); };
  const auto error = [&](std::size_t i) { return Error(expr, calc, i); };
  const auto negative_error = [&](std::size_t i) { return -Error(expr, calc, i); };
  const TOriginFit on_calc = OriginFit(n, predicted, error);
  const TOriginFit on_expr = OriginFit(n, observed, negative_error);
  report.k = Slope(on_calc, TUndefined::PredictedZero);
  report.k_prime = Slope(on_expr, TUndefined::ObservedZero);
  report.r0_2 = Determination(on_calc, y.squares, TUndefined::PredictedZero, TUndefined::ObservedConstant);
  report.r0_2_prime = Determination(on_expr, p.squares, TUndefined::ObservedZero, TUndefined::PredictedConstant);
  report.r2_r0_2_ratio = Ratio(report.r2, report.r0_2);
  report.r2_r0_2_prime_ratio = Ratio(report.r2, report.r0_2_prime);
  report.r0_2_difference = Distance(report.r0_2, report.r0_2_prime);

  // rm2 as the window's stage computed it where it ran, else from the values
  // above.
  const TRm2Set own = Rm2Set(report.r2, report.r0_2, report.r0_2_prime);
  if (report.r2.value && window.rm2_expr_on_calc && window.rm2_calc_on_expr && window.rm2) {
    report.rm2_expr_on_calc = Value(*window.rm2_expr_on_calc);
    report.rm2_calc_on_expr = Value(*window.rm2_calc_on_expr);
    report.rm2_average = Value(*window.rm2);
    report.rm2_delta = Distance(report.rm2_expr_on_calc, report.rm2_calc_on_expr);
  } else {
    report.rm2_expr_on_calc = own.expr_on_calc;
    report.rm2_calc_on_expr = own.calc_on_expr;
    report.rm2_average = own.average;
    report.rm2_delta = own.delta;
  }

  // rm2 on the responses scaled to [0, 1] by the observed range (the
  // training set's when given): (v − min)/(max − min) for both columns. r²
  // does not change under the scaling; r0² and r′0² do.
  const TExtent reference = training_extent.value_or(expr_extent);
  const TUndefined reference_why = training_extent ? TUndefined::TrainingConstant : TUndefined::ObservedConstant;
  TRm2Set scaled;
  if (train && train->empty()) {
    scaled = {Missing(TUndefined::NoTrainingValues), Missing(TUndefined::NoTrainingValues),
              Missing(TUndefined::NoTrainingValues), Missing(TUndefined::NoTrainingValues)};
  } else if (reference.Constant()) {
    scaled = {Missing(reference_why), Missing(reference_why), Missing(reference_why), Missing(reference_why)};
  } else {
    const Ext low = reference.low;
    const Ext width = reference.high - reference.low;
    const TOriginFit scaled_on_calc = OriginFit(
        n, [&](std::size_t i) { return (calc[i] - low) / width; }, [&](std::size_t i) { return error(i) / width; });
    const TOriginFit scaled_on_expr = OriginFit(
        n, [&](std::size_t i) { return (expr[i] - low) / width; },
        [&](std::size_t i) { return negative_error(i) / width; });
    const Ext width2 = width * width;
    const TReportValue r02 =
        Determination(scaled_on_calc, y.squares / width2, TUndefined::PredictedZero, TUndefined::ObservedConstant);
    const TReportValue r02_prime =
        Determination(scaled_on_expr, p.squares / width2, TUndefined::ObservedZero, TUndefined::PredictedConstant);
    scaled = Rm2Set(report.r2, r02, r02_prime);
  }
  report.rm2_scaled_expr_on_calc = scaled.expr_on_calc;
  report.rm2_scaled_calc_on_expr = scaled.calc_on_expr;
  report.rm2_scaled_average = scaled.average;
  report.rm2_scaled_delta = scaled.delta;

  // CCC = 2·Sxy / (Sxx + Syy + n·(mean expr − mean calc)²).
  const Ext ccc_denominator = y.squares + p.squares + count * shift * shift;
  if (ccc_denominator == 0) {
    report.ccc = Missing(TUndefined::ObservedConstant);
  } else if (window.ccc) {
    report.ccc = Value(*window.ccc);
  } else {
    report.ccc = Value(2 * yp / ccc_denominator);
  }

  report.criteria = CriteriaOf(report);
  return report;
}

std::vector<TReportEntry> ReportEntries(const TReport& r) {
  std::vector<TReportEntry> entries;
  const auto number = [&](const char* name, const TReportValue& v) {
    if (v.value) {
      entries.push_back({name, *v.value, TUndefined::None});
    } else {
      entries.push_back({name, std::monostate{}, v.why});
    }
  };
  entries.push_back({"n", r.n, TUndefined::None});
  number("rmse", r.rmse);
  number("mae", r.mae);
  number("max_abs_error", r.max_abs_error);
  if (r.max_abs_error_row) {
    entries.push_back({"max_abs_error_row", *r.max_abs_error_row, TUndefined::None});
  } else {
    entries.push_back({"max_abs_error_row", std::monostate{}, r.max_abs_error.why});
  }
  number("q2_f1", r.q2_f1);
  number("q2_f2", r.q2_f2);
  number("q2_f3", r.q2_f3);
  number("r2", r.r2);
  number("k", r.k);
  number("k_prime", r.k_prime);
  number("r0_2", r.r0_2);
  number("r0_2_prime", r.r0_2_prime);
  number("r2_r0_2_ratio", r.r2_r0_2_ratio);
  number("r2_r0_2_prime_ratio", r.r2_r0_2_prime_ratio);
  number("r0_2_difference", r.r0_2_difference);
  number("rm2_expr_on_calc", r.rm2_expr_on_calc);
  number("rm2_calc_on_expr", r.rm2_calc_on_expr);
  number("rm2_average", r.rm2_average);
  number("rm2_delta", r.rm2_delta);
  number("rm2_scaled_expr_on_calc", r.rm2_scaled_expr_on_calc);
  number("rm2_scaled_calc_on_expr", r.rm2_scaled_calc_on_expr);
  number("rm2_scaled_average", r.rm2_scaled_average);
  number("rm2_scaled_delta", r.rm2_scaled_delta);
  number("ccc", r.ccc);
  if (r.mae_judgement) {
    entries.push_back({"mae_judgement", MaeJudgementText(*r.mae_judgement), TUndefined::None});
  } else {
    entries.push_back({"mae_judgement", std::monostate{}, r.mae_judgement_why});
  }
  return entries;
}

}  // namespace velmora
