// The one list of options: the features in the order their checks run.

#include "options/Features.h"

namespace velmora::cli::options {

std::span<const TFeature> AllFeatures() {
  // The checks between options run in this order; the first failing one is reported.
  static const TFeature features[] = {ReportFeature(),  IntervalsFeature(), OutputsFeature(), HtmlFeature(),
                                      ColumnsFeature(), StudyFeature(),     DomainFeature(),  IdFeature(),
                                      SheetFeature(),   InputFeature(),     GeneralFeature()};
  return features;
}

std::vector<TOptionRow> AllOptions() {
  std::vector<TOptionRow> rows;
  for (const TFeature& feature : AllFeatures()) rows.insert(rows.end(), feature.rows.begin(), feature.rows.end());
  return rows;
}

}  // namespace velmora::cli::options
