#pragma once
// The second stage of a Start run: the smallest and largest value of each
// column, kept in the window's record for the plot and shown in a notice.

namespace velmora {

// Fills ValueRanges from the data set, starting from element 0 of each column
// even when the file announced no pairs, and shows the notice.
void FindRanges();

}  // namespace velmora
