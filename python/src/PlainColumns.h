#pragma once
// Columns without numpy: sequences and buffer-protocol objects read as
// doubles, and values handed back as array.array, for interpreters where
// numpy is not installed.

#include <pybind11/pybind11.h>

#include <cstddef>

#include "Columns.h"

namespace velmora::python {

// Whether numpy can be imported (asked once per process, under the GIL).
bool NumpyImportable();

// `object` as a column without numpy, with ColumnOf's messages.
TColumn PlainColumnOf(pybind11::handle object, const char* name);

// `bytes` bytes at `data` copied into an array.array of type `code`.
pybind11::object ArrayModuleColumn(const void* data, std::size_t bytes, const char* code);

}  // namespace velmora::python
