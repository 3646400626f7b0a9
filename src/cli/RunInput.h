#pragma once
// One input of a velmora-stats call: read into the study's columns, then
// its study, with every value the request's outputs show computed once.

#include <optional>
#include <span>
#include <string>

#include "RunRecord.h"
#include "RunRequest.h"
#include "study/Study.h"

namespace velmora::cli {

// The study the request's outputs render: the report with --report or
// --html (the page always shows it), the intervals with --ci, the exact
// values wherever an output prints them, each cell's rows for the figures;
// `training` (a --train file's observed values) for a table without sets.
TStudyRequest StudyRequestOf(const TRunRequest& request, std::optional<std::span<const double>> training);

// The record of a run on `file`: its input and, once read, its study; the
// problem that ended it (the first failed stage of a file that is not a
// study table).
TRunRecord RunInput(const std::string& file, const TRunRequest& request, const TStudyRequest& study_request);

}  // namespace velmora::cli
