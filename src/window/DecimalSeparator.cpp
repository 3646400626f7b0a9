#include "DecimalSeparator.h"

#include "WindowRecord.h"

namespace velmora {

void SetDecimalSeparator(char decimal_separator) { WindowRecord.separator = decimal_separator; }

char DecimalSeparator() { return WindowRecord.separator; }

}  // namespace velmora
