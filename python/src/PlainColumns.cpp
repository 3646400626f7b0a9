#include "PlainColumns.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace py = pybind11;

namespace velmora::python {

namespace {

[[noreturn]] void NotNumbers(const char* name, const std::string& what) {
  throw py::type_error(std::string(name) + " holds " + what + ", not numbers");
}

[[noreturn]] void Dimensions(const char* name, py::ssize_t count) {
  throw py::value_error(std::string(name) + " has " + std::to_string(count) + " dimensions; a column has one");
}

// A buffer's item: its kind ('f' float, 'i' signed, 'u' unsigned, 'b'
// bool, 0 other) and whether its bytes are big-endian.
struct TItemFormat {
  char kind = 0;
  bool big_endian = false;
};

TItemFormat ItemFormatOf(const std::string& format) {
  TItemFormat item;
  std::string letter = format;
  if (!letter.empty() && std::string("@=<>!").find(letter.front()) != std::string::npos) {
    item.big_endian = letter.front() == '>' || letter.front() == '!';
    letter.erase(0, 1);
  }
  if (letter.size() != 1) return item;
  const char c = letter.front();
  if (c == 'f' || c == 'd') item.kind = 'f';
  if (std::string("bhilqn").find(c) != std::string::npos) item.kind = 'i';
  if (std::string("BHILQN").find(c) != std::string::npos) item.kind = 'u';
  if (c == '?') item.kind = 'b';
  return item;
}

// The item at `bytes` (of `size` bytes, little-endian after any swap).
double ItemValue(const unsigned char* bytes, py::ssize_t size, char kind) {
  if (kind == 'f' && size == 8) {
    double value;
    std::memcpy(&value, bytes, 8);
    return value;
  }
  if (kind == 'f' && size == 4) {
    float value;
    std::memcpy(&value, bytes, 4);
    return value;
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, bytes, static_cast<std::size_t>(size));
  if (kind == 'u' || size == 8) {
    return kind == 'u' ? static_cast<double>(bits) : static_cast<double>(static_cast<std::int64_t>(bits));
  }
  const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
  return static_cast<double>(static_cast<std::int64_t>(bits ^ sign) - static_cast<std::int64_t>(sign));
}

bool ReadableSize(char kind, py::ssize_t size) {
  if (kind == 'f') return size == 4 || size == 8;
  return (kind == 'i' || kind == 'u') && (size == 1 || size == 2 || size == 4 || size == 8);
}

TColumn BufferColumnOf(py::handle object, const char* name) {
  py::buffer_info info = py::reinterpret_borrow<py::buffer>(object).request();
  if (info.ndim != 1) Dimensions(name, info.ndim);
  const TItemFormat item = ItemFormatOf(info.format);
  if (item.kind == 'b') NotNumbers(name, "bool");
  if (!ReadableSize(item.kind, info.itemsize)) NotNumbers(name, "\"" + info.format + "\" items");
  TColumn column;
  const auto count = static_cast<std::size_t>(info.shape[0]);
  if (item.kind == 'f' && info.itemsize == 8 && !item.big_endian && info.strides[0] == 8) {
    column.values = {static_cast<const double*>(info.ptr), count};
    column.view = std::move(info);
    return column;
  }
  column.kept.reserve(count);
  const auto* base = static_cast<const unsigned char*>(info.ptr);
  unsigned char bytes[8];
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(bytes, base + static_cast<py::ssize_t>(i) * info.strides[0], static_cast<std::size_t>(info.itemsize));
    if (item.big_endian) std::reverse(bytes, bytes + info.itemsize);
    column.kept.push_back(ItemValue(bytes, info.itemsize, item.kind));
  }
  column.values = column.kept;
  return column;
}

bool IsNested(py::handle item) {
  return PyList_Check(item.ptr()) || PyTuple_Check(item.ptr()) ||
         (PyObject_CheckBuffer(item.ptr()) && !PyBytes_Check(item.ptr()));
}

// The dimensions of a sequence whose first item is `first`, counted along
// first items.
py::ssize_t NestedDimensions(py::handle first) {
  py::ssize_t count = 2;
  py::object item = py::reinterpret_borrow<py::object>(first);
  while (PySequence_Check(item.ptr()) && !PyUnicode_Check(item.ptr()) && PySequence_Size(item.ptr()) > 0) {
    py::object inner = py::reinterpret_steal<py::object>(PySequence_GetItem(item.ptr(), 0));
    if (!inner || !IsNested(inner)) break;
    ++count;
    item = inner;
  }
  PyErr_Clear();
  return count;
}

double NumberOf(py::handle item, const char* name) {
  if (item.is_none()) return std::numeric_limits<double>::quiet_NaN();
  if (PyBool_Check(item.ptr())) NotNumbers(name, "bool");
  if (IsNested(item)) Dimensions(name, NestedDimensions(item));
  if (PyUnicode_Check(item.ptr()) || PyBytes_Check(item.ptr())) NotNumbers(name, Py_TYPE(item.ptr())->tp_name);
  const double value = PyFloat_AsDouble(item.ptr());
  if (value == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
    NotNumbers(name, Py_TYPE(item.ptr())->tp_name);
  }
  return value;
}

TColumn SequenceColumnOf(py::handle object, const char* name) {
  py::sequence sequence = py::reinterpret_borrow<py::sequence>(object);
  TColumn column;
  column.kept.reserve(sequence.size());
  for (py::handle item : sequence) column.kept.push_back(NumberOf(item, name));
  column.values = column.kept;
  return column;
}

}  // namespace

bool NumpyImportable() {
  // 0: not asked yet, 1: importable, 2: not; a repeated first question is
  // harmless.
  static std::atomic<int> state{0};
  if (state.load() == 0) {
    try {
      py::module_::import("numpy");
      state.store(1);
    } catch (py::error_already_set& error) {
      if (!error.matches(PyExc_ImportError)) throw;
      state.store(2);
    }
  }
  return state.load() == 1;
}

TColumn PlainColumnOf(py::handle object, const char* name) {
  const bool text = PyUnicode_Check(object.ptr()) || PyBytes_Check(object.ptr());
  if (!text && PyObject_CheckBuffer(object.ptr())) return BufferColumnOf(object, name);
  if (text || !PySequence_Check(object.ptr()) || PyDict_Check(object.ptr())) Dimensions(name, 0);
  return SequenceColumnOf(object, name);
}

py::object ArrayModuleColumn(const void* data, std::size_t bytes, const char* code) {
  py::object column = py::module_::import("array").attr("array")(code);
  if (bytes > 0) column.attr("frombytes")(py::memoryview::from_memory(data, static_cast<py::ssize_t>(bytes)));
  return column;
}

}  // namespace velmora::python
