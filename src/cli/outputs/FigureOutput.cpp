#include "outputs/FigureOutput.h"

#include <cstdlib>

#include "FigureLoader.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"

namespace velmora::cli {

namespace {

TFigureDrawing DrawingOf(const TOutputRequest& outputs, char separator, std::optional<double> band_level) {
  TFigureDrawing drawing;
  drawing.separator = separator;
  drawing.kind = outputs.figure_kind;
  drawing.format = FigureFormatOf(*outputs.figure_file).value_or(TFigureFormat::Svg);
  if (outputs.figure_size) drawing.size = TFigureExtent{outputs.figure_size->width, outputs.figure_size->height};
  drawing.band_level = band_level;
  drawing.title = outputs.figure_title;
  drawing.expr_title = outputs.figure_expr_title;
  drawing.calc_title = outputs.figure_calc_title;
  return drawing;
}

// Renders `input` through the module and replaces the --figure file with the
// whole of it, or reports why not.
bool Write(const TFigureInput& input, const TFigureDrawing& drawing, const TOutputRequest& outputs,
           TDiagnostics& diagnostics) {
  const std::string& target = *outputs.figure_file;
  const TRendered rendered = RenderFigureInModule(input, drawing.format, PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
  if (rendered.problem) {
    diagnostics.Fail(target, ErrorBoxText(*rendered.problem));
    return false;
  }
  if (const int error = ReplaceFile(target, rendered.bytes); error != 0) {
    diagnostics.Fail(target, SystemErrorText(error));
    return false;
  }
  return true;
}

}  // namespace

TPairsFigure PairsFigureOf(const TRunRecord& record) {
  const TInputData& data = record.input;
  TPairsFigure pairs;
  pairs.title = FigureTitle(record.file);
  pairs.expr = record.Expr(), pairs.calc = record.Calc();
  pairs.expr_name = data.expr_column, pairs.calc_name = data.calc_column;
  if (data.count) pairs.count = *data.count;
  if (const TAgreement* agreement = record.Agreement()) pairs.exact = agreement->exact;
  return pairs;
}

TFigureInput FigureInputOf(const TRunRecord& record, char separator) {
  TFigureDrawing drawing;
  drawing.separator = separator;
  return ComposePairsFigure(PairsFigureOf(record), drawing);
}

std::optional<double> BandLevel(const TRunRequest& request) {
  if (!request.intervals.enabled) return std::nullopt;
  return request.intervals.Options(false).level;
}

bool SaveFigure(const TRunRecord& record, const TOutputRequest& outputs, char separator,
                std::optional<double> band_level, TDiagnostics& diagnostics) {
  const TFigureDrawing drawing = DrawingOf(outputs, separator, band_level);
  return Write(ComposePairsFigure(PairsFigureOf(record), drawing), drawing, outputs, diagnostics);
}

bool SaveStudyFigure(const TRunRecord& record, const TStudy& study, const TRunRequest& request,
                     TDiagnostics& diagnostics) {
  const TOutputRequest& outputs = request.outputs;
  TFigureDrawing drawing = DrawingOf(outputs, request.separator, BandLevel(request));
  if (outputs.figure_set) {
    TLabelLists lists;
    if (request.study.train_labels) lists.training = *request.study.train_labels;
    if (request.study.test_labels) lists.test = *request.study.test_labels;
    drawing.statistics_set = FigureSetNamed(study, *outputs.figure_set, lists);
    if (!drawing.statistics_set) {
      diagnostics.Fail(record.file, NoFigureSetText("--figure-set", *outputs.figure_set, study));
      return false;
    }
  }
  const TComposedFigure figure = ComposeStudyFigure(FigureTitle(record.file), *record.input.study, study, drawing);
  return Write(figure.input, drawing, outputs, diagnostics);
}

}  // namespace velmora::cli
