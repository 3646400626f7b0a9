#pragma once
// The first stage of a Start run: reads the data file named in the window's
// file-name field into the data set and shows the count of pairs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/ByteSource.h"
#include "data/TableFormat.h"

namespace velmora {

// Opens a data file by the window's rule (data/InputFile.h): nothing when it
// refuses the name.
std::unique_ptr<TFdSource> OpenDataFile(const std::string& file_name);

// How LoadData opens the name in the file-name field. The default is
// OpenDataFile; an opener returning nothing makes LoadData show the notice
// and end the program. The companion sets its own, which opens whatever can
// be read and reports its own failures.
using TDataFileOpener = std::function<std::unique_ptr<TFdSource>(const std::string& file_name)>;
void SetDataFileOpener(TDataFileOpener opener);

// The notice shown when the data file cannot be opened.
std::string NotFoundNotice(const std::string& file_name);

// Reads the count and the pairs from `source` into the data set, sets the
// count label, and raises the failures at their report points.
void ReadDataSet(TByteSource& source);

// The format LoadData reads, the pairs format until set: the window never
// sets it; the companion sets it for each file.
void SetInputFormat(TInputFormat format, const TTableOptions& options);

void LoadData();

}  // namespace velmora
