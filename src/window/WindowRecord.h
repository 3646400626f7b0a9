#pragma once
// The window's one record: what the window keeps from one Start to the next
// and its stages read and write. The window's names for its parts refer into
// it; nothing outside the window's library and its tests reads it.

#include <cstdint>

#include "ExprCalcData.h"
#include "RunResults.h"
#include "input/Ranges.h"

namespace velmora {

class TWindowOps;

struct TWindowRecord {
  TExprCalcData ExprCalcData = EmptyDataSet(MaxPoints);
  std::int32_t capacity = MaxPoints;  // the most pairs a file may announce
  TValueRanges ValueRanges;           // of the last FindRanges
  // The correlation coefficient the last successful R2 stage computed; the
  // IIC stage of the same run reads it. 0.0 before the first run.
  double PearsonR = 0.0;
  TRunResults RunResults;
  char separator = '.';          // the decimal separator of the window's texts
  TWindowOps* window = nullptr;  // where the stages show text and draw
};

extern TWindowRecord WindowRecord;

// The window's names of the record's parts.
extern TExprCalcData& ExprCalcData;
extern TValueRanges& ValueRanges;
extern double& PearsonR;
extern TRunResults& RunResults;

}  // namespace velmora
