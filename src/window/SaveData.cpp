#include "SaveData.h"

#include "WindowRecord.h"
#include "input/DataFileWriter.h"

namespace velmora {

void SaveDataTo(const std::string& file_name) { SaveDataTo(file_name, ExprCalcData.N, ExprColumn(), CalcColumn()); }

void SaveData() { SaveDataTo(ExprCalcData.FileName); }

}  // namespace velmora
