#pragma once
// The window's decimal separator, from the user's regional settings: part of
// the window's record, read by its stages. Other callers pass their
// separator to the text functions.

namespace velmora {

// A full stop until set.
void SetDecimalSeparator(char separator);
char DecimalSeparator();

}  // namespace velmora
