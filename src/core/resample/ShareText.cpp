#include "resample/ShareText.h"

#include "text/NumberText.h"

namespace velmora {

std::string ShareText(double share, char separator) {
  const std::string text = FormatResult(100 * share, 1, separator);
  const std::string hundred = std::string("100") + separator + "0", zero = std::string("0") + separator + "0";
  if (share < 1 && text == hundred) return std::string("> 99") + separator + "9 %";
  if (share > 0 && text == zero) return std::string("< 0") + separator + "1 %";
  return text + " %";
}

}  // namespace velmora
