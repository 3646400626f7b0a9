#include "stats/Results.h"

namespace velmora {

TStatResults StatResults;

}  // namespace velmora
