#pragma once
// The window's save stage: the data set written back in the data file format
// (input/DataFileWriter.h). No window control calls it.

#include <string>

namespace velmora {

// Writes the count and the pairs of the data set to `file_name`
// (SaveDataTo of input/DataFileWriter.h).
void SaveDataTo(const std::string& file_name);

// Writes the data set back to the file it was read from.
void SaveData();

}  // namespace velmora
