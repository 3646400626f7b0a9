#pragma once

namespace velmora {

// The Start action: the stages of one analysis run, in order. A failure in a
// stage abandons the rest of the run and reaches the caller.
void Start();

// The stages after LoadData, for a caller that needs to know whether the data
// file was read (the command-line companion's --save-as). Start is LoadData
// followed by this.
void StartAfterLoad();

}  // namespace velmora
