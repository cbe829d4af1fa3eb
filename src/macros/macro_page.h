// The controls of the macro page of the key assignment dialog over the macro editor and the
// recorder: the macro name list, cycles, record-delay check box, action list, memory meter and
// the nine buttons. Every operation goes to the models; the page is then redrawn from them.
#pragma once

#include <QHash>
#include <QObject>
#include <cstddef>
#include <functional>

#include "macros/macro_editor.h"
#include "macros/macro_recorder.h"
#include "platform/ini_document.h"
#include "platform/prompter.h"
#include "skin/png_button.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tarvik::macros {

class MacroActionList;
struct ActionCellEdit;
class MacroMemoryMeter;

class MacroPage final : public QObject {
  Q_OBJECT

 public:
  struct Handlers {
    std::function<void()> changed;            // something was edited: Apply is offered
    std::function<void()> recording_changed;  // a recording started or stopped
  };

  // capacity: the keyboard's macro memory in bytes, for the meter.
  MacroPage(QWidget& dialog, MacroEditor& editor, MacroRecorder& recorder,
            platform::Prompter& prompter, std::size_t capacity, Handlers handlers);

  // Makes the controls on the dialog, placed by the layout's BUTTONINFO records, the buttons
  // dressed in `looks`.
  void Place(const platform::IniDocument& layout, const skin::LookSet& looks);
  // The page's controls by control id.
  const QHash<int, QWidget*>& Controls() const { return controls_; }

  // Everything from the models.
  void Redraw();

  MacroActionList* ActionList() const { return action_list_; }
  MacroMemoryMeter* Meter() const { return meter_; }

 private:
  skin::CPngButton* AddButton(int id, const char* key, const platform::IniDocument& layout,
                              const skin::LookSet& looks);
  void Connect();
  // Runs an operation of the editor; when it changed something, redraws and offers Apply.
  void Edit(bool changed);
  void RedrawNames();
  // The Record button and what a recording disables.
  void RedrawRecording();
  void ToggleRecording();
  void ToggleRecordDelay();
  void OnCellEdited(const ActionCellEdit& edit);

  QWidget& dialog_;
  MacroEditor& editor_;
  MacroRecorder& recorder_;
  platform::Prompter& prompter_;
  std::size_t capacity_;
  Handlers handlers_;

  QHash<int, QWidget*> controls_;
  QComboBox* names_ = nullptr;
  QLineEdit* cycles_ = nullptr;
  QCheckBox* record_delay_ = nullptr;
  MacroActionList* action_list_ = nullptr;
  MacroMemoryMeter* meter_ = nullptr;
  skin::CPngButton* record_ = nullptr;
};

}  // namespace tarvik::macros
