// The program's model of what the keyboard should hold, in two copies:
//  - the edit copy, which dialogs change and files are loaded into, guarded by a recursive
//    lock (file operations take it while already holding it);
//  - the download copy, taken from the edit copy at every write to the keyboard, guarded by
//    its own lock. The lock order is edit copy, then download copy.
#pragma once

#include <mutex>

#include "assign/key_text_table.h"
#include "assign/settings_image.h"
#include "macros/macro_record.h"

namespace tarvik::assign {

struct SettingsData {
  SettingsImage image;
  macros::MacroList macros;
  KeyTextTable texts;

  // Texts, macros and image back to nothing: all zero, no macros, no texts.
  void Release() {
    texts.Clear();
    macros.clear();
    image = SettingsImage();
  }
};

class EditCopy {
 public:
  std::recursive_mutex& mutex() { return mutex_; }
  // Callers hold mutex() while they read or change the data.
  SettingsData& data() { return data_; }

 private:
  std::recursive_mutex mutex_;
  SettingsData data_;
};

class DownloadCopy {
 public:
  std::mutex& mutex() { return mutex_; }
  SettingsData& data() { return data_; }

 private:
  std::mutex mutex_;
  SettingsData data_;
};

}  // namespace tarvik::assign
