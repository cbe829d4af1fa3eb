// Why no keyboard is found: the checks of `tarvikctl doctor`, in the order in which each one
// depends on the ones before, each with what it found and how to fix it.
#pragma once

#include <string>
#include <vector>

namespace tarvik::ctl {

struct Finding {
  bool ok = false;
  std::string found;  // one line: what the check found
  std::string fix;    // what to do about it; empty when ok
};

// The checks that need no device library: the backend QUELLIN_BACKEND chooses and, for hid,
// hidapi, the keyboard's hidraw nodes, their access and the udev rule; for sim, the socket and
// whether something answers there. Stops after the first failure that later checks depend on.
[[nodiscard]] std::vector<Finding> CheckSurroundings();

// The first failed finding's text, or a general cause when every finding is ok.
[[nodiscard]] std::string NoKeyboardCause(const std::vector<Finding>& findings);

}  // namespace tarvik::ctl
