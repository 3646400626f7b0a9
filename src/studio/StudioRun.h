#pragma once
// One run of the studio: the chosen file read through the core's readers,
// then its one study with everything the views and exports show (the
// reports, each cell's rows, the exact values and, when asked, the
// intervals), computed once.

#include <optional>
#include <string>

#include "StudioOptions.h"
#include "input/ReadInput.h"
#include "study/Study.h"

namespace velmora::studio {

struct TStudioRun {
  TStudioChoice choice;
  TInputData input;             // input.study holds the columns once read
  std::optional<TStudy> study;  // once the columns were read
  // Why there is no study to show: the reader's or the study's problem, in
  // the companion's words after "FILE: ".
  std::optional<std::string> problem;
  char separator = '.';

  bool Completed() const { return study.has_value() && !problem.has_value(); }
};

// The study request of `choice`, as the companion makes it for a page with
// the same options: reports, rows, exact values, intervals with --ci.
TStudyRequest StudyRequestOf(const TStudioChoice& choice);

// Reads `choice.file` and runs its study: a table by its chosen columns, a
// pairs file as a study of one model. Raises nothing.
TStudioRun RunStudio(const TStudioChoice& choice, char separator);

}  // namespace velmora::studio
