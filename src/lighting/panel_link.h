// What the lighting panel works from: the values the lighting engine showed last, kept on the
// panel's thread, and a way to run an engine operation on the thread the engine lives on.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "lighting/effect_list.h"
#include "lighting/lighting_block.h"
#include "lighting/lighting_panel_view.h"
#include "lighting/user_colour_files.h"

namespace tarvik::lighting {

class LightingEngine;

class PanelLink {
 public:
  using Operation = std::function<int(LightingEngine&)>;
  using Done = std::function<void(int result)>;

  virtual ~PanelLink() = default;

  virtual const WorkingValues& working() const = 0;
  virtual const std::vector<EffectItem>& effects() const = 0;
  virtual const std::array<QString, kUserModes>& user_mode_names() const = 0;
  virtual const UserEffectValues& user_effect() const = 0;

  // Runs the operation where the engine lives, after the operations run before it. What the
  // engine shows meanwhile reaches the copies above in order; then `done` gets the result on
  // the panel's thread. Never waits for the operation.
  virtual void Run(Operation operation, Done done = {}) = 0;
};

}  // namespace tarvik::lighting
