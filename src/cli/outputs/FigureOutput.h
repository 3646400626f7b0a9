#pragma once
// The --figure output: the parity figure of a completed run, laid out and
// drawn by the figure module, written once complete.

#include <optional>
#include <string>

#include "Diagnostics.h"
#include "Figure.h"
#include "FigureFormat.h"
#include "RunRecord.h"
#include "RunRequest.h"

namespace velmora::cli {

// The figure's input from a completed run's record.
TFigureInput FigureInputOf(const TRunRecord& record, char separator);

// Writes the figure of `record` to `target` (its format by the extension);
// false (with the problem reported) when it could not be drawn or written.
bool SaveFigure(const TRunRecord& record, const std::string& target, const std::optional<TFigureSize>& size,
                char separator, TDiagnostics& diagnostics);

}  // namespace velmora::cli
