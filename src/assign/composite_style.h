// The look of the key assignment dialog's Qt controls, matching the skin's dark theme.
#pragma once

#include <QString>

namespace tarvik::assign {

QString CompositeStyleSheet();

}  // namespace tarvik::assign
