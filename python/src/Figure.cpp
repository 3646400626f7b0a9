#include "Figure.h"

#include <dlfcn.h>
#include <pybind11/stl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Columns.h"
#include "FigureComposition.h"
#include "FigureFormat.h"
#include "FigureLoader.h"
#include "FigureRender.h"
#include "analysis/Analysis.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"
#include "report/Report.h"
#include "study/Study.h"
#include "text/ResultTexts.h"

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

namespace {}  // namespace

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

// The figure of a study, as velmora-stats --figure draws a table read with
// --set or several --calc: a panel per model, a set of points per set; only
// when every model completed on every set. Gives the rows left out.
std::int64_t StudyFigure(py::handle expr, const std::vector<std::pair<std::string, py::object>>& models,
                         py::handle labels, const TLabelLists& lists, TNanRule rule, const std::string& title,
                         const std::string& expr_title, const TFigureDrawing& drawing, TRendered& rendered) {
  TStudyColumns columns = StudyColumnsOf(expr, models, labels, "set", rule);
  columns.expr_name = expr_title;
  TStudyRequest request;
  request.labels = lists;
  request.keep_rows = true;
  TStudy study;
  {
    const py::gil_scoped_release released;
    study = RunStudy(columns, request);
  }
  if (study.problem) throw py::value_error(ErrorBoxText(*study.problem));
  std::int64_t dropped = 0;
  for (const TStudyCell& cell : study.cells) {
    dropped += cell.skipped;
    if (cell.agreement.n == 0) {
      throw py::value_error(CellHeading(cell) + ": " + kNoCompleteRows);
    }
    if (const auto& failure = cell.agreement.Failure()) {
      throw py::value_error(CellHeading(cell) + ": " + ErrorBoxText(failure->message));
    }
  }
  TComposedFigure figure;
  {
    const py::gil_scoped_release released;
    figure = ComposeStudyFigure(title, columns, study, drawing);
  }
  rendered = RenderReleased(figure.input, drawing.format);
  return dropped;
}

py::dict Figure(py::handle expr, py::handle calc, const std::vector<std::pair<std::string, py::object>>& models,
                py::handle labels, const std::optional<std::vector<std::string>>& train_labels,
                const std::optional<std::vector<std::string>>& test_labels, const std::string& format_text,
                const std::string& kind_text, std::optional<int> width, std::optional<int> height,
                std::optional<double> level, const std::string& title, const std::string& expr_title,
                const std::string& calc_title, const std::string& separator, const std::string& nan) {
  const TFigureDrawing drawing = DrawingOf(format_text, kind_text, width, height, level, separator);
  const TNanRule rule = NanRuleOf(nan);
  const TLabelLists lists = LabelListsOf(train_labels, test_labels);
  TRendered rendered;
  py::dict values;
  if (!models.empty() || !labels.is_none()) {
    std::vector<std::pair<std::string, py::object>> columns = models;
    if (columns.empty()) columns.emplace_back(calc_title, py::reinterpret_borrow<py::object>(calc));
    values["dropped"] = StudyFigure(expr, columns, labels, lists, rule, title, expr_title, drawing, rendered);
  } else {
    const TPairColumns pairs = PairColumnsOf(expr, calc, rule);
    TFigureInput input;
    {
      const py::gil_scoped_release released;
      // The legend as velmora-stats --figure gives it: the count and the
      // exact statistics, then the RMSE.
      const TAgreement agreement = Analyse(pairs.expr.values, pairs.calc.values, TNumbers::WindowAndExact);
      input = ComposePairsFigure(
          {title, pairs.expr.values, pairs.calc.values, expr_title, calc_title, agreement.n, agreement.exact}, drawing);
    }
    rendered = RenderReleased(input, drawing.format);
    values["dropped"] = pairs.dropped;
  }
  if (rendered.problem) throw py::value_error(ErrorBoxText(*rendered.problem));
  values["data"] = py::bytes(rendered.bytes);
  return values;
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
  module.def("figure", &Figure, py::arg("expr"), py::arg("calc"), py::arg("models"), py::arg("labels"),
             py::arg("train_labels"), py::arg("test_labels"), py::arg("format"), py::arg("kind"), py::arg("width"),
             py::arg("height"), py::arg("level"), py::arg("title"), py::arg("expr_title"), py::arg("calc_title"),
             py::arg("separator"), py::arg("nan"));
  module.def("save", &Save, py::arg("path"), py::arg("data"));
  module.def("figure_module_path", &FigureModulePath);
  module.def("figure_title", &FigureTitle, py::arg("file"));
}

}  // namespace velmora::python
