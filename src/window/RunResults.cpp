#include "RunResults.h"

#include "WindowRecord.h"

namespace velmora {

void ClearRunResults() { RunResults = TRunResults{}; }

}  // namespace velmora
