#pragma once
// The --html output: the validation page of every input of the call, each
// run's section made as the run ends, the page written once complete.

#include <optional>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "HtmlPage.h"
#include "RunRecord.h"
#include "RunRequest.h"
#include "resample/Intervals.h"
#include "study/Study.h"

namespace velmora::cli {

class THtmlOutput {
 public:
  explicit THtmlOutput(const TRunRequest& request);

  // The training set as read (its values, size and digest).
  void SetTraining(const std::string& file, const TInputData& training);
  // The section of one input's run, from its study (which holds every
  // cell's report and, with --ci, the intervals).
  void AddRun(const TRunRecord& record);
  // Writes the page to the request's file; false (reported) when it could
  // not be written.
  bool Write(TDiagnostics& diagnostics) const;

  const present::TPage& Page() const { return page_; }

 private:
  const TRunRequest& request_;
  present::TPage page_;
};

}  // namespace velmora::cli
