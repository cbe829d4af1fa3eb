// The profile dialog: the profile list with its check marks (which on-board profile to
// activate), Add (a new profile file), Load (an existing one), Delete, Apply, OK and Cancel. A
// thin adapter over ProfileList: every control is placed from Profile.ini under its skin key,
// each command goes to the model and the window is redrawn from the model's state.
//
// The main window's contract:
//  - it makes the dialog once (Create) with a Context, and calls Open() when the scene button
//    is clicked; Open() shows it application-modal without a nested event loop and returns at
//    once (false, with StartError(), when the skin cannot be applied);
//  - the close arrives as QDialog::finished: Accepted after OK (Apply ran), Rejected after
//    Cancel, the window manager's close, or reject(), which the main window calls when the
//    keyboard is unplugged; nothing is applied then. Enter and Esc do not close it;
//  - a scene switch asks HasUnappliedChanges() and, after a switch without pending changes,
//    calls MarkSwitched(profile);
//  - Apply's requests (select_profile, reload, update_scene_button) are made in that order and
//    return at once; the main window carries them out in that order, the first two on its
//    keyboard worker.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/app_settings.h"
#include "platform/file_chooser.h"
#include "platform/prompter.h"
#include "profiles/profile_list.h"
#include "skin/base_dialog.h"

namespace tarvik::skin {
class CPngButton;
}
namespace tarvik::widgets {
class CheckList;
}

namespace tarvik::profiles {

class CTarvik_DlgProfile final : public skin::CBaseDialog {
  Q_OBJECT

 public:
  struct Context {
    QString layout_file;                              // Skins/Profile.ini
    QString skin_folder;                              // Skins (pictures)
    QString data_folder;                              // where profile files are made and looked for
    platform::Prompter* prompter = nullptr;           // messages
    platform::FileChooser* chooser = nullptr;         // Add's save and Load's open dialogs
    const platform::AppSettings* settings = nullptr;  // the "PROFILES" values
    // The keyboard's on-board profile as known now, -1 when not known. Called when the dialog
    // opens; must not wait for the keyboard (the session's cached profile).
    std::function<int()> device_profile;
    // Apply's requests, in this order (see above): make the profile (0..2) the keyboard's;
    // reload the edit copy and the working file from the keyboard, clearing the main window's
    // modified state; update the scene button.
    std::function<void(int profile)> select_profile;
    std::function<void()> reload;
    std::function<void()> update_scene_button;
    // F1: the program's help page. May be empty.
    std::function<void()> open_help;
  };

  // Null when the context lacks the prompter, chooser, settings or a callback other than help.
  [[nodiscard]] static std::unique_ptr<CTarvik_DlgProfile> Create(Context context, QWidget* parent);
  ~CTarvik_DlgProfile() override;

  // Starts (skin, controls, rows) and shows, application-modal, without a nested event loop.
  // False (with StartError()) when the skin cannot be applied.
  [[nodiscard]] bool Open();
  // On screen: between Open() and the close.
  [[nodiscard]] bool IsOpen() const { return open_; }
  // Open, with changes that were not applied.
  [[nodiscard]] bool HasUnappliedChanges() const { return open_ && list_.modified(); }
  // A scene switch moved the keyboard to `profile`: its row is checked, nothing is left to
  // apply. Does nothing while the dialog is closed.
  void MarkSwitched(int profile);

  const ProfileList& model() const { return list_; }

  // Every close ends here; only OK has applied.
  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CTarvik_DlgProfile(Context context, QWidget* parent);

  void MakeControls();
  skin::CPngButton* AddButton(const char* key);
  void Connect();
  void OnAdded(ProfileList::AddOutcome outcome);
  void Redraw(int selected_row = -1);

  Context context_;
  ProfileList list_;
  widgets::CheckList* rows_ = nullptr;
  skin::CPngButton* apply_ = nullptr;
  bool open_ = false;
};

}  // namespace tarvik::profiles
