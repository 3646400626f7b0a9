// velmora_figure()'s drawing: the figure of every model on every set composed
// by the figure library and rendered by the figure module installed beside
// this package's shared object, its bytes given to R.

#include "Figure.h"

#include <Rcpp.h>
#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "FigureComposition.h"
#include "FigureFormat.h"
#include "FigureLoader.h"
#include "Study.h"
#include "numeric/Failure.h"

namespace {

// The figure module in the folder of this package's shared object.
std::string FigureModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&FigureModulePath), &info) == 0 || info.dli_fname == nullptr) return "";
  const std::string self = info.dli_fname;
  return self.substr(0, self.find_last_of('/') + 1) + VELMORA_FIGURE_MODULE_NAME;
}

velmora::TFigureFormat FormatOf(const std::string& text) {
  if (text == "svg") return velmora::TFigureFormat::Svg;
  if (text == "pdf") return velmora::TFigureFormat::Pdf;
  if (text == "png") return velmora::TFigureFormat::Png;
  Rcpp::stop("format must be \"svg\", \"pdf\" or \"png\", not \"" + text + "\"");
}

velmora::TFigureKind KindOf(const std::string& text) {
  if (text == "parity") return velmora::TFigureKind::Parity;
  if (text == "residuals") return velmora::TFigureKind::Residuals;
  if (text == "bland-altman") return velmora::TFigureKind::BlandAltman;
  Rcpp::stop("kind must be \"parity\", \"residuals\" or \"bland-altman\", not \"" + text + "\"");
}

velmora::TFigureDrawing DrawingOf(const std::string& format, const std::string& kind,
                                  Rcpp::Nullable<Rcpp::NumericVector> size, Rcpp::Nullable<double> level) {
  velmora::TFigureDrawing drawing;
  drawing.format = FormatOf(format);
  drawing.kind = KindOf(kind);
  if (size.isNotNull()) {
    const Rcpp::NumericVector sides(size.get());
    for (const double side : sides) {
      if (!(side >= velmora::kMinFigureSide && side <= velmora::kMaxFigureSide)) {
        Rcpp::stop("each side of the figure is from " + std::to_string(velmora::kMinFigureSide) + " to " +
                   std::to_string(velmora::kMaxFigureSide));
      }
    }
    drawing.size = velmora::TFigureExtent{static_cast<int>(sides[0]), static_cast<int>(sides[1])};
  }
  if (level.isNotNull()) {
    const double band = Rcpp::as<double>(level.get());
    if (drawing.kind != velmora::TFigureKind::BlandAltman) {
      Rcpp::stop("ci bands the lines of a Bland-Altman figure; kind is \"" + kind + "\"");
    }
    if (!(band > 0 && band < 1)) Rcpp::stop("ci is a level between 0 and 1, such as 0.95");
    drawing.band_level = band;
  }
  return drawing;
}

}  // namespace

// The figure's bytes, as velmora-stats --figure draws the table: only when
// every model completed on every set, its lines those of `statistics_set`'s
// set, its axes named by the titles given.
// [[Rcpp::export(name = ".vm_figure")]]
Rcpp::RawVector VmFigure(SEXP study, std::string format, std::string kind, Rcpp::Nullable<Rcpp::NumericVector> size,
                         Rcpp::Nullable<double> level, std::string title,
                         Rcpp::Nullable<Rcpp::CharacterVector> statistics_set,
                         Rcpp::Nullable<Rcpp::CharacterVector> expr_title,
                         Rcpp::Nullable<Rcpp::CharacterVector> calc_title) {
  const velmora::r::TStudyPointer held(study);
  velmora::TFigureDrawing drawing = DrawingOf(format, kind, size, level);
  if (expr_title.isNotNull()) drawing.expr_title = Rcpp::as<std::string>(expr_title.get());
  if (calc_title.isNotNull()) drawing.calc_title = Rcpp::as<std::string>(calc_title.get());
  if (statistics_set.isNotNull()) {
    const std::string label = Rcpp::as<std::string>(statistics_set.get());
    if (!held->columns.set_column) Rcpp::stop("statistics_set needs sets");
    const std::optional<std::string> set = velmora::FigureSetNamed(held->study, label, held->labels);
    if (!set) Rcpp::stop(velmora::NoFigureSetText("statistics_set", label, held->study));
    drawing.statistics_set = *set;
  }
  if (const std::optional<std::string> gap = velmora::FigureGap(held->study)) Rcpp::stop(*gap);
  const bool plain = held->columns.models.size() == 1 && !held->columns.set_column;
  for (const velmora::TStudyCell& cell : held->study.cells) {
    const std::string heading = plain ? "" : velmora::CellHeading(cell) + ": ";
    if (cell.agreement.n == 0) Rcpp::stop(heading + velmora::kNoCompleteRows);
    if (const auto& failure = cell.agreement.Failure()) Rcpp::stop(heading + velmora::ErrorBoxText(failure->message));
  }
  const velmora::TComposedFigure figure = velmora::ComposeStudyFigure(title, held->columns, held->study, drawing);
  const velmora::TRendered rendered = velmora::RenderFigureInModuleAt(
      FigureModulePath(), figure.input, drawing.format, velmora::PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
  if (rendered.problem) Rcpp::stop(velmora::ErrorBoxText(*rendered.problem));
  return Rcpp::RawVector(rendered.bytes.begin(), rendered.bytes.end());
}

// The figure module's path, for the package's checks.
// [[Rcpp::export(name = ".vm_figure_module")]]
std::string VmFigureModule() { return FigureModulePath(); }
