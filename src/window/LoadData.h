#pragma once
// The first stage of a Start run: reads the data file named in the window's
// file-name field into the data set and shows the count of pairs.

#include <cstdint>
#include <memory>
#include <string>

#include "input/ByteSource.h"

namespace velmora {

// Opens a data file by the window's rule (input/InputFile.h): nothing when it
// refuses the name.
std::unique_ptr<TFdSource> OpenDataFile(const std::string& file_name);

// The notice shown when the data file cannot be opened.
std::string NotFoundNotice(const std::string& file_name);

// Reads the count and the pairs from `source` into the data set, sets the
// count label, and raises the failures at their report points.
void ReadDataSet(TByteSource& source);

// Opens the name in the file-name field (an empty name is standard input);
// a name the window's rule refuses gets the notice and ends the program.
void LoadData();

}  // namespace velmora
