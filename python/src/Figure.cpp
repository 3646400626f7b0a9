// The figure's part of the module: a drawing's options, the figure module found
// beside the extension and rendered without the interpreter's lock, and the
// file written only once complete.

#include "Figure.h"

#include <dlfcn.h>
#include <pybind11/stl.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "FigureComposition.h"
#include "FigureFormat.h"
#include "FigureLoader.h"
#include "FigureRender.h"
#include "io/ReplaceFile.h"

namespace py = pybind11;

namespace velmora::python {

std::string FigureModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&FigureModulePath), &info) == 0 || info.dli_fname == nullptr) return "";
  const std::string self = info.dli_fname;
  return self.substr(0, self.find_last_of('/') + 1) + VELMORA_FIGURE_MODULE_NAME;
}

TRendered RenderBesideExtension(const TFigureInput& input, TFigureFormat format) {
  return RenderFigureInModuleAt(FigureModulePath(), input, format, PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
}

namespace {

TFigureFormat FormatOf(const std::string& text) {
  if (text == "svg") return TFigureFormat::Svg;
  if (text == "pdf") return TFigureFormat::Pdf;
  if (text == "png") return TFigureFormat::Png;
  throw py::value_error("format must be \"svg\", \"pdf\" or \"png\", not \"" + text + "\"");
}

TFigureKind KindOf(const std::string& text) {
  if (text == "parity") return TFigureKind::Parity;
  if (text == "residuals") return TFigureKind::Residuals;
  if (text == "bland-altman") return TFigureKind::BlandAltman;
  throw py::value_error("kind must be \"parity\", \"residuals\" or \"bland-altman\", not \"" + text + "\"");
}

}  // namespace

TRendered RenderReleased(const TFigureInput& input, TFigureFormat format) {
  const py::gil_scoped_release released;
  return RenderBesideExtension(input, format);
}

TFigureDrawing DrawingOf(const std::string& format_text, const std::string& kind_text, std::optional<int> width,
                         std::optional<int> height, std::optional<double> level, const std::string& separator) {
  if (separator.size() != 1) throw py::value_error("the separator is one character, not \"" + separator + "\"");
  TFigureDrawing drawing;
  drawing.separator = separator[0];
  drawing.format = FormatOf(format_text);
  drawing.kind = KindOf(kind_text);
  if (width && height) {
    for (const int length : {*width, *height}) {
      if (length < kMinFigureSide || length > kMaxFigureSide) {
        throw py::value_error("each side of the figure is from " + std::to_string(kMinFigureSide) + " to " +
                              std::to_string(kMaxFigureSide) + ", not " + std::to_string(length));
      }
    }
    drawing.size = TFigureExtent{*width, *height};
  }
  if (level) {
    if (drawing.kind != TFigureKind::BlandAltman) {
      throw py::value_error("ci bands the lines of a Bland-Altman figure; kind is \"" + kind_text + "\"");
    }
    if (!(*level > 0 && *level < 1)) throw py::value_error("ci is a level between 0 and 1, such as 0.95");
    drawing.band_level = level;
  }
  return drawing;
}

namespace {

// Refuses a figure's options before its columns are read, so that a call
// with bad options and bad columns names the options.
void CheckDrawing(const std::string& format_text, const std::string& kind_text, std::optional<int> width,
                  std::optional<int> height, std::optional<double> level, const std::string& separator) {
  DrawingOf(format_text, kind_text, width, height, level, separator);
}

void Save(const std::string& path, const py::bytes& data) {
  const std::string bytes = data;
  int error = 0;
  {
    const py::gil_scoped_release released;
    error = ReplaceFile(path, bytes);
  }
  if (error != 0) {
    errno = error;
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
  }
}

}  // namespace

void BindFigure(py::module_& module) {
  module.def("check_drawing", &CheckDrawing, py::arg("format"), py::arg("kind"), py::arg("width"), py::arg("height"),
             py::arg("level"), py::arg("separator"));
  module.def("save", &Save, py::arg("path"), py::arg("data"));
  module.def("figure_module_path", &FigureModulePath);
  module.def("figure_title", &FigureTitle, py::arg("file"));
}

}  // namespace velmora::python
