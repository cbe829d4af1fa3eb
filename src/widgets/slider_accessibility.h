// Assistive technology sees a picture slider as a slider with its value and range.
#pragma once

namespace tarvik::widgets {

// Registers the slider's accessible interface once per process; later calls do nothing.
void InstallSliderAccessibility();

}  // namespace tarvik::widgets
