#include "StudyCells.h"

namespace velmora::present {

TPageCell PageCellOf(const TStudyCell& c) {
  TPageCell cell;
  cell.model = c.model;
  cell.set = c.set;
  if (c.role) cell.role = *c.role == TSetRole::Training ? "training" : "test";
  cell.skipped = c.skipped;
  cell.agreement = c.agreement;
  cell.report = c.report;
  cell.max_error_line = c.max_error_line;
  cell.max_error_id = c.max_error_id;
  cell.cv = c.cv;
  return cell;
}

}  // namespace velmora::present
