// The main window's side of the core's operations when they run on the keyboard worker: each
// call is queued to the window's thread, in order, and returns at once.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "profiles/device_profile.h"
#include "profiles/profile_commands.h"

namespace tarvik::app {

// Runs a function on the window's thread later, in the order asked.
class Queue {
 public:
  explicit Queue(QObject& window) : window_(&window) {}
  void operator()(std::function<void()> work) const;

 private:
  QPointer<QObject> window_;
};

struct AssignmentCallbacks {
  std::function<void()> refresh_keys;
  std::function<void(bool)> set_modified;
};

class QueuedAssignmentView final : public profiles::AssignmentView {
 public:
  QueuedAssignmentView(Queue queue, AssignmentCallbacks callbacks)
      : queue_(queue), callbacks_(std::move(callbacks)) {}
  void RefreshKeyButtons() override { queue_(callbacks_.refresh_keys); }
  void ClearModified() override {
    queue_([f = callbacks_.set_modified] { f(false); });
  }
  void SetModified() override {
    queue_([f = callbacks_.set_modified] { f(true); });
  }

 private:
  Queue queue_;
  AssignmentCallbacks callbacks_;
};

struct ProfileCallbacks {
  std::function<void(int)> show_selected;
  std::function<void(int)> set_current;
  // Runs on the worker: the lighting follows the profile (it talks to the keyboard).
  std::function<void(int)> change_lighting;
  std::function<void()> redraw_keys;
  // Runs on the worker: moves the keyboard to the profile; false when it refuses.
  std::function<bool(int)> switch_scene;
};

class QueuedProfileButtons final : public profiles::ProfileButtons {
 public:
  QueuedProfileButtons(Queue queue, ProfileCallbacks callbacks)
      : queue_(queue), callbacks_(std::move(callbacks)) {}
  void ShowSelected(int p) override {
    queue_([f = callbacks_.show_selected, p] { f(p); });
  }
  void SetCurrentProfile(int p) override {
    queue_([f = callbacks_.set_current, p] { f(p); });
  }
  void ChangeLightingProfile(int p) override { callbacks_.change_lighting(p); }
  bool SwitchScene(int p) override { return callbacks_.switch_scene(p); }
  void RedrawKeyButtons() override { queue_(callbacks_.redraw_keys); }

 private:
  Queue queue_;
  ProfileCallbacks callbacks_;
};

}  // namespace tarvik::app
