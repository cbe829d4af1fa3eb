// How the core asks and tells the user something. The program shows message boxes; the
// command-line tool prints; tests answer and record.
#pragma once

#include <QString>

namespace tarvik::platform {

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A message with an OK button only.
  virtual void ShowMessage(const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const QString& text) = 0;
};

}  // namespace tarvik::platform
