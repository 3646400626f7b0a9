#include "input/ReadOptions.h"

namespace velmora {

char DelimiterOf(TInputFormat format, const TSyntaxOptions& syntax) {
  if (syntax.delimiter) return *syntax.delimiter;
  return format == TInputFormat::Tsv ? '\t' : ',';
}

}  // namespace velmora
