// The figure module's loader: this build's module renders; a module of another
// version, one that states none and a file that is no module are refused with
// their reasons, before anything is drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FigureLoader.h"

namespace velmora {
namespace {

const std::vector<double> kExpr = {1, 2, 3, 4};
const std::vector<double> kCalc = {3, 1, 5, 3};

TFigureInput FourPairs() {
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.title = "four.txt";
  return input;
}

TRendered RenderWith(const std::string& module) {
  return RenderFigureInModuleAt(module, FourPairs(), TFigureFormat::Svg, "1970-01-01T00:00:00Z");
}

TEST(FigureModule, ThisBuildsModuleRenders) {
  const TRendered rendered = RenderWith(VELMORA_FIGURE_MODULE);
  EXPECT_EQ(rendered.problem, std::nullopt);
  EXPECT_EQ(rendered.bytes.rfind("<?xml", 0), 0u);
}

TEST(FigureModule, RefusesAModuleOfAnotherVersion) {
  const std::string module = VELMORA_FIGURE_OTHER_MODULE;
  const TRendered rendered = RenderWith(module);
  EXPECT_EQ(rendered.problem, "the figure renderer " + module +
                                  " is version " VELMORA_OTHER_VERSION
                                  "; this program needs version " VELMORA_VERSION_NEEDED);
  EXPECT_EQ(rendered.bytes, "");
}

TEST(FigureModule, RefusesAModuleThatStatesNoVersion) {
  const std::string module = VELMORA_FIGURE_UNVERSIONED_MODULE;
  const TRendered rendered = RenderWith(module);
  EXPECT_EQ(rendered.problem,
            "the figure renderer " + module + " states no version; this program needs version " VELMORA_VERSION_NEEDED);
  EXPECT_EQ(rendered.bytes, "");
}

TEST(FigureModule, AFileThatIsNoModuleCannotBeLoaded) {
  const std::string not_a_module = VELMORA_CLI_FIXTURES "/four.txt";
  const TRendered rendered = RenderWith(not_a_module);
  ASSERT_TRUE(rendered.problem);
  EXPECT_EQ(rendered.problem->rfind("the figure renderer cannot be loaded: " + not_a_module + ": ", 0), 0u)
      << *rendered.problem;
  EXPECT_EQ(rendered.bytes, "");
}

}  // namespace
}  // namespace velmora
