#include "app/main_lighting.h"

#include "app/queued_views.h"

namespace tarvik::app {
namespace {

QColor ToQColor(lighting::Colour colour) {
  return QColor(lighting::RedOf(colour), lighting::GreenOf(colour), lighting::BlueOf(colour));
}

}  // namespace

// What the engine shows, sent from the worker to the window's thread in order.
class MainLighting::QueuedView final : public lighting::LightingPanelView {
 public:
  QueuedView(QObject& window, MainLighting& owner) : queue_(window), owner_(owner) {}

  void ShowEffects(const std::vector<lighting::EffectItem>& items) override {
    queue_([this, items] {
      owner_.effects_ = items;
      owner_.hooks_.refresh_panel();
    });
  }
  void ShowWorkingValues(const lighting::WorkingValues& values) override {
    shown_ = values;
    queue_([this, values] {
      owner_.working_ = values;
      owner_.hooks_.refresh_panel();
    });
  }
  void ResetPreview() override {
    queue_([this] { owner_.preview_.MarkForReset(); });
  }
  void TintKey(int control_id, lighting::Colour colour) override {
    queue_([this, control_id, colour] {
      // Outside lighting mode the keyboard picture shows the key assignments.
      if (owner_.working_.lighting_mode) owner_.hooks_.tint(control_id, ToQColor(colour));
    });
  }
  void ShowUserModeNames(const std::array<QString, lighting::kUserModes>& names) override {
    queue_([this, names] {
      owner_.names_ = names;
      owner_.hooks_.refresh_panel();
    });
  }
  void ReplaceUserModeName(int mode, const QString& name) override {
    if (mode < 0 || mode >= lighting::kUserModes) return;
    queue_([this, mode, name] {
      owner_.names_[static_cast<std::size_t>(mode)] = name;
      owner_.hooks_.refresh_panel();
    });
  }
  void ShowUserEffect(const lighting::UserEffectValues& values) override {
    shown_user_ = values;
    queue_([this, values] {
      owner_.user_effect_ = values;
      owner_.hooks_.refresh_panel();
    });
  }

  // Worker thread: the working values sent last.
  const lighting::WorkingValues& shown() const { return shown_; }
  const lighting::UserEffectValues& shown_user() const { return shown_user_; }
  void Post(std::function<void()> work) const { queue_(std::move(work)); }

 private:
  Queue queue_;
  MainLighting& owner_;
  lighting::WorkingValues shown_;
  lighting::UserEffectValues shown_user_;
};

MainLighting::MainLighting(QObject& window, device::SerialWorker& worker,
                           device::KeyboardCommands& commands, lighting::LightingFiles files,
                           Hooks hooks)
    : hooks_(std::move(hooks)),
      worker_(worker),
      view_(std::make_unique<QueuedView>(window, *this)),
      engine_(commands, std::move(files), *view_) {
  names_.fill(QStringLiteral("0"));
}

MainLighting::~MainLighting() = default;

void MainLighting::Reread() {
  // The keyboard's answer is its own business: a failed read keeps what the panel shows.
  worker_.Post([this] { (void)ReadOnWorker(false); });
}

int MainLighting::ReadOnWorker(bool on_attach) {
  const lighting::WorkingValues before = engine_.working();
  const int result = on_attach ? engine_.ReadLightingStateOnAttach() : engine_.ReadLightingState();
  ShowChanges(before, true);
  return result;
}

void MainLighting::SetProfileOnWorker(int profile) {
  engine_.SetCurrentProfile(profile);
}

void MainLighting::ChangeProfileOnWorker(int profile) {
  SetProfileOnWorker(profile);
  const lighting::WorkingValues before = engine_.working();
  // Device failures are not the panel's to show; it shows what could be read.
  (void)engine_.ReadLightingState();
  (void)engine_.LoadUserModes();
  // A profile change always ends lighting mode. When dadu.ini cannot take that, the mode still
  // ends for this run: the next read takes the file's word again.
  if (engine_.working().lighting_mode) (void)engine_.SetLightingMode(false);
  ShowChanges(before, true);
}

void MainLighting::Run(Operation operation, Done done) {
  worker_.Post([this, operation = std::move(operation), done = std::move(done)] {
    const lighting::WorkingValues before = engine_.working();
    const int result = operation(engine_);
    ShowChanges(before, false);
    if (done) view_->Post([done, result] { done(result); });
  });
}

void MainLighting::ShowChanges(const lighting::WorkingValues& before, bool after_read) {
  const lighting::WorkingValues& now = engine_.working();
  if (now != view_->shown()) view_->ShowWorkingValues(now);
  // The paint and base colours and the tool change without being shown.
  if (engine_.user_effect() != view_->shown_user()) view_->ShowUserEffect(engine_.user_effect());
  const bool came_into_view = after_read || !before.lighting_mode || before.effect != now.effect;
  if (now.lighting_mode && now.effect == lighting::kUserEffect && came_into_view) {
    engine_.TintKeysFromMap();
  }
}

void MainLighting::Tick() {
  lighting::preview::PreviewInput input;
  input.effect = working_.effect;
  input.direction = static_cast<uint8_t>(working_.direction);
  input.random_colour = working_.random_colour;
  input.colour = working_.colour;
  input.lighting_mode = working_.lighting_mode;
  if (!input.lighting_mode) return;

  const lighting::preview::PreviewFrame& frame = preview_.Tick(input);
  const auto& ids = lighting::preview::PictureControlIds();
  for (std::size_t i = 0; i < frame.size(); ++i) {
    switch (frame[i].action) {
      case lighting::preview::TintAction::kLeave:
        break;
      case lighting::preview::TintAction::kRemove:
        hooks_.tint(ids[i], std::nullopt);
        break;
      case lighting::preview::TintAction::kSet:
        hooks_.tint(ids[i], ToQColor(frame[i].colour));
        break;
    }
  }
}

}  // namespace tarvik::app
