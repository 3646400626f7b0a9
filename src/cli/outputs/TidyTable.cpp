#include "outputs/TidyTable.h"

#include "LongTable.h"

namespace velmora::cli {

std::string TidyHeader(char delimiter) { return present::LongTableHeader(delimiter); }

std::string TidyRows(const std::string& file, const TStudy& study, char delimiter) {
  return present::LongTableText(file, study, delimiter);
}

}  // namespace velmora::cli
