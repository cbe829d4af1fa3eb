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
    queue_([this, values] {
      owner_.working_ = values;
      owner_.hooks_.refresh_panel();
    });
  }
  void ResetPreview() override {
    queue_([this] { owner_.preview_.MarkForReset(); });
  }
  void TintKey(int control_id, lighting::Colour colour) override {
    queue_([this, control_id, colour] { owner_.hooks_.tint(control_id, ToQColor(colour)); });
  }

 private:
  Queue queue_;
  MainLighting& owner_;
};

MainLighting::MainLighting(QObject& window, device::SerialWorker& worker,
                           device::KeyboardCommands& commands, lighting::LightingFiles files,
                           Hooks hooks)
    : hooks_(std::move(hooks)),
      worker_(worker),
      view_(std::make_unique<QueuedView>(window, *this)),
      engine_(commands, std::move(files), *view_) {}

MainLighting::~MainLighting() = default;

void MainLighting::Reread() {
  // The keyboard's answer is its own business: a failed read keeps what the panel shows.
  worker_.Post([this] { (void)ReadOnWorker(false); });
}

int MainLighting::ReadOnWorker(bool on_attach) {
  return on_attach ? engine_.ReadLightingStateOnAttach() : engine_.ReadLightingState();
}

void MainLighting::SetProfileOnWorker(int profile) {
  engine_.SetCurrentProfile(profile);
}

void MainLighting::ChangeProfileOnWorker(int profile) {
  SetProfileOnWorker(profile);
  (void)ReadOnWorker(false);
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
