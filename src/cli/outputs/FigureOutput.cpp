#include "outputs/FigureOutput.h"

#include <cstdlib>

#include "FigureModule.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"
#include "outputs/Texts.h"
#include "report/Report.h"
#include "text/ResultTexts.h"

namespace velmora::cli {

TFigureInput FigureInputOf(const TRunRecord& record, char separator) {
  const TInputData& data = record.input;
  TFigureInput input;
  input.expr = data.expr;
  input.calc = data.calc;
  input.title = FigureTitle(record.file);
  // A table's header names the axes; a pairs file has none.
  if (data.expr_column) input.expr_title = *data.expr_column;
  if (data.calc_column) input.calc_title = *data.calc_column;
  // The window's texts less the range notice.
  if (data.count) input.legend.push_back(CountText(*data.count));
  if (record.agreement) {
    for (std::string& text : ResultTexts(*record.agreement, separator)) input.legend.push_back(std::move(text));
  }
  input.rmse = Rmse(data.expr, data.calc);
  input.separator = separator;
  return input;
}

bool SaveFigure(const TRunRecord& record, const std::string& target, const std::optional<TFigureSize>& size,
                char separator, TDiagnostics& diagnostics) {
  const TFigureFormat format = FigureFormatOf(target).value_or(TFigureFormat::Svg);
  const int side = DefaultFigureSide(format);
  const TFigureSize chosen = size.value_or(TFigureSize{side, side});
  TFigureInput input = FigureInputOf(record, separator);
  input.width = chosen.width;
  input.height = chosen.height;
  const TRendered rendered = RenderFigureInModule(input, format, PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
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

}  // namespace velmora::cli
