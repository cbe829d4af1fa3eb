// How the core lets the user pick a file. The program shows file dialogs with the filter
// "(*.tvk)|*.tvk|(*.*)|*.*||" and default extension "tvk"; tests answer.
#pragma once

#include <QString>
#include <optional>

namespace tarvik::platform {

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // An existing file to open, or nullopt when cancelled.
  virtual std::optional<QString> ChooseFileToOpen(const QString& initial_name) = 0;
  // A file to save to (the user confirmed overwriting), or nullopt when cancelled.
  virtual std::optional<QString> ChooseFileToSave(const QString& initial_name) = 0;
};

}  // namespace tarvik::platform
