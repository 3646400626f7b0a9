#include "Start.h"

#include "data/LoadData.h"

namespace velmora {

void Start() {
  LoadData();
}

}  // namespace velmora
