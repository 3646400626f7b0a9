#pragma once
// The --residuals output: one row per model and data row with its residual
// calc − expr, standardised residual, leverage, distance to the training
// set, and whether it lies inside the domain and is a response outlier.

#include <string>

#include "input/StudyColumns.h"
#include "study/Study.h"

namespace velmora::cli {

// file, model, set, line, id, expr, calc, residual, std_residual, leverage,
// distance, in_domain, outlier (with the delimiter), and its line end.
std::string ResidualsHeader(char delimiter);

// The delimiter of --residuals FILE: a tab for a name ending in .tsv, else a comma.
char ResidualsDelimiter(const std::string& file);

// The rows of one file's study with a domain, in the columns' order of the
// models and then of the rows. Numbers in their shortest text that reads back
// to the same double; an undefined value empty; in_domain and outlier true or
// false. Fields holding the delimiter, a quote or a line end are quoted,
// quotes doubled.
std::string ResidualsRows(const std::string& file, const TStudy& study, const TStudyColumns& columns, char delimiter);

}  // namespace velmora::cli
