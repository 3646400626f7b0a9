#include "window/DecimalSeparator.h"

namespace velmora {

namespace {
char separator = '.';
}

void SetDecimalSeparator(char decimal_separator) { separator = decimal_separator; }

char DecimalSeparator() { return separator; }

}  // namespace velmora
