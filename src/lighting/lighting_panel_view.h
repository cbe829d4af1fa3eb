// What the lighting operations tell the lighting panel. The panel implements it; the
// command-line tool and the tests record or ignore what they are told. Every call comes from
// the thread that runs the operation (the user-interface thread in the program).
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "lighting/colour.h"
#include "lighting/effect_list.h"
#include "lighting/lighting_block.h"
#include "lighting/user_colour_files.h"

namespace tarvik::lighting {

// The working values of the user effect: the current user mode and its painting settings.
struct UserEffectValues {
  int mode = 0;
  UserModeSettings settings;
  friend bool operator==(const UserEffectValues&, const UserEffectValues&) = default;
};

class LightingPanelView {
 public:
  virtual ~LightingPanelView() = default;

  // The effect chooser's items, in chooser order; empty while the effect list is unknown.
  virtual void ShowEffects(const std::vector<EffectItem>& items) { (void)items; }
  // The working values after a read or a write.
  virtual void ShowWorkingValues(const WorkingValues& values) { (void)values; }
  // The effect changed: the preview starts over at its next tick.
  virtual void ResetPreview() {}
  // Tints one key picture (key button, Fn button or G button, by control id).
  virtual void TintKey(int control_id, Colour colour) {
    (void)control_id;
    (void)colour;
  }
  // The user-mode chooser's ten names.
  virtual void ShowUserModeNames(const std::array<QString, kUserModes>& names) { (void)names; }
  // Item `mode` of the user-mode chooser has a new name.
  virtual void ReplaceUserModeName(int mode, const QString& name) {
    (void)mode;
    (void)name;
  }
  // The user-effect controls: chooser selection, base and paint colours, tool pictures.
  virtual void ShowUserEffect(const UserEffectValues& values) { (void)values; }
};

}  // namespace tarvik::lighting
