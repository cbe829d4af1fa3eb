// Helpers behind KeyName.
#pragma once

#include <QString>

namespace tarvik::keys {

// Fills the first integer conversion (%d %i %u %o %x %X, with the flags 0 - #, a width and a
// precision) of a language text's message format with `value`; "%%" gives "%". The text comes
// from a file the user can edit, so it never reaches a printf-style function: any other
// conversion stays as written and reads nothing. Widths and precisions above 32 count as 32.
QString FillNumberFormat(const QString& format, unsigned value);

}  // namespace tarvik::keys
