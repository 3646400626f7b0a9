#include "input/StudyColumns.h"

#include <algorithm>

namespace velmora {

void AddLabel(TStudyColumns& columns, std::string_view label) {
  std::vector<std::string>& labels = columns.set_labels;
  // Rows of one set tend to come together: the last row's label first.
  std::size_t index = columns.label_of_row.empty() ? labels.size() : columns.label_of_row.back();
  if (index >= labels.size() || labels[index] != label) {
    index = static_cast<std::size_t>(std::find(labels.begin(), labels.end(), label) - labels.begin());
    if (index == labels.size()) labels.emplace_back(label);
  }
  columns.label_of_row.push_back(static_cast<std::uint32_t>(index));
}

}  // namespace velmora
