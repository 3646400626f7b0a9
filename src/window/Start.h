#pragma once
// The window's Start sequence: the nine stages of one analysis run in order,
// on the window's record.

namespace velmora {

// The Start action: the stages of one analysis run, in order, after clearing
// the run's results record. A failure in a stage abandons the rest of the run
// and reaches the caller.
void Start();

// ShowR2, ShowCCC, ShowIIC and ShowRmSquared as one stage: the statistics of
// the data set computed as a value (analysis/Statistics.h), then each text
// shown in the stages' order and the first stage's failure raised.
void ShowStatistics();

}  // namespace velmora
