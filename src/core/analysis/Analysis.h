#pragma once
// The one entry of the analysis: a data set's columns in, its agreement value
// out. Pure: it reads and writes no global and may run on several threads at
// once.

#include <span>

#include "analysis/Agreement.h"

namespace velmora {

// Which numbers an analysis computes: the window's alone, the exact values
// as well (which costs a third as much again), or the exact values with the
// window's texts: there the window's rules run only where their texts or
// failure could differ from the exact values' (analysis/SettledTexts.h),
// and elsewhere the exact values stand in for the window's, with the same
// texts, so the window's values are not its bits.
enum class TNumbers { Window, WindowAndExact, ExactWithTexts };

// `expr` and `calc` hold the same number of values, at most 2^31 − 1 (a
// std::length_error otherwise). The ranges, the plot's scaling and the four
// statistics, with the window's values and its stopping point, and the exact
// values when asked for.
TAgreement Analyse(std::span<const double> expr, std::span<const double> calc, TNumbers numbers = TNumbers::Window);

}  // namespace velmora
