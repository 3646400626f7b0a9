#include "WindowRecord.h"

namespace velmora {

TWindowRecord WindowRecord;

TExprCalcData& ExprCalcData = WindowRecord.ExprCalcData;
TValueRanges& ValueRanges = WindowRecord.ValueRanges;
double& PearsonR = WindowRecord.PearsonR;
TRunResults& RunResults = WindowRecord.RunResults;

}  // namespace velmora
