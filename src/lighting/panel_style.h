// The look of the lighting panel's Qt controls, matching the skin's dark theme.
#pragma once

#include <QString>

namespace tarvik::lighting {

QString PanelStyleSheet();

}  // namespace tarvik::lighting
