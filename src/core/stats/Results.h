#pragma once
// The values the statistics stages computed in the last run, kept for the
// command-line companion. Each stage writes its own fields once it has
// computed them; a stage that failed or did not run leaves its fields as
// they were.

namespace velmora {

struct TStatResults {
  double r2 = 0.0;
  double ccc = 0.0;
  double iic = 0.0;
  double rm2 = 0.0;
  double rm2_expr_on_calc = 0.0;
  double rm2_calc_on_expr = 0.0;
};

extern TStatResults StatResults;

}  // namespace velmora
