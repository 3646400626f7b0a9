#pragma once
// The companion's features, each with its options and checks, and the one
// list they make.

#include <vector>

#include "options/OptionRow.h"

namespace velmora::cli::options {

TFeature InputFeature();      // --format, --delimiter, --decimal-comma, --no-header, --max-pairs
TFeature ColumnsFeature();    // --expr, --calc
TFeature IdFeature();         // --id
TFeature SheetFeature();      // --sheet
TFeature OutputsFeature();    // --json, --plot, --save-as, --save-as-exact, --figure, --figure-size
TFeature HtmlFeature();       // --html
TFeature ReportFeature();     // --report, --train
TFeature IntervalsFeature();  // --ci, --ci-level, --resamples, --seed, --threads, --ci-method
TFeature StudyFeature();      // --set, --train-labels, --test-labels, --table
TFeature DomainFeature();     // --descriptors, --leverage, their limits, --residuals
TFeature GeneralFeature();    // --help, --version

// Every feature, in the order their checks run.
std::span<const TFeature> AllFeatures();

// Every option of every feature.
std::vector<TOptionRow> AllOptions();

}  // namespace velmora::cli::options
