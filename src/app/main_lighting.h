// The main window's lighting. The lighting engine talks to the keyboard, so it lives on the
// keyboard worker: every engine call runs there, one at a time with the window's other
// keyboard work. What the engine shows comes back to the window's thread as queued calls and
// is kept here (the working values, the effect chooser's items and the user modes), and the
// effect preview animates the keyboard picture from that copy, so neither a preview tick nor
// the lighting panel ever waits for the keyboard.
#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "device/keyboard_commands.h"
#include "device/serial_worker.h"
#include "lighting/lighting_engine.h"
#include "lighting/panel_link.h"
#include "lighting/preview/effect_preview.h"
#include "lighting/preview/preview_random.h"

namespace tarvik::app {

class MainLighting final : public lighting::PanelLink {
 public:
  struct Hooks {
    // Tints a key picture (key button, Fn or G button, by control id); nothing: untinted.
    std::function<void(int control_id, std::optional<QColor> tint)> tint;
    // The working values, the effect list or the user modes changed: the panel shows them.
    std::function<void()> refresh_panel;
  };

  MainLighting(QObject& window, device::SerialWorker& worker, device::KeyboardCommands& commands,
               lighting::LightingFiles files, Hooks hooks);
  ~MainLighting() override;
  MainLighting(const MainLighting&) = delete;
  MainLighting& operator=(const MainLighting&) = delete;

  // Window thread: queues a read of the lighting state on the worker (the keyboard asked for
  // it, or the window's profile changed).
  void Reread();

  // Worker thread, as a step of longer keyboard work.
  [[nodiscard]] int ReadOnWorker(bool on_attach);
  void SetProfileOnWorker(int profile);
  // The profile, then a read of the lighting state and the profile's user modes.
  void ChangeProfileOnWorker(int profile);

  // Window thread: one step of the preview; nothing outside lighting mode.
  void Tick();

  // PanelLink, window thread.
  void Run(Operation operation, Done done = {}) override;
  const lighting::WorkingValues& working() const override { return working_; }
  const std::vector<lighting::EffectItem>& effects() const override { return effects_; }
  const std::array<QString, lighting::kUserModes>& user_mode_names() const override {
    return names_;
  }
  const lighting::UserEffectValues& user_effect() const override { return user_effect_; }
  bool lighting_mode() const { return working_.lighting_mode; }

 private:
  class QueuedView;

  // Worker thread, after an operation: the panel hears of values the engine changed without
  // showing them, and the keys show the user colours when the user effect has just come into
  // view (always after a read, whose map may be new).
  void ShowChanges(const lighting::WorkingValues& before, bool after_read);

  Hooks hooks_;
  device::SerialWorker& worker_;
  lighting::WorkingValues working_;
  std::vector<lighting::EffectItem> effects_;
  std::array<QString, lighting::kUserModes> names_;
  lighting::UserEffectValues user_effect_;
  lighting::preview::ClockRandom random_;
  lighting::preview::EffectPreview preview_{random_};

  std::unique_ptr<QueuedView> view_;
  lighting::LightingEngine engine_;  // used on the worker only
};

}  // namespace tarvik::app
