// Messages for the user of the command line go to standard error; questions are answered No.
#pragma once

#include <cstdio>

#include "platform/prompter.h"

namespace tarvik::ctl {

class ConsolePrompter final : public platform::Prompter {
 public:
  void ShowMessage(const QString& text) override {
    std::fprintf(stderr, "tarvikctl: %s\n", text.simplified().toLocal8Bit().constData());
  }
  bool AskYesNo(const QString&) override { return false; }
};

}  // namespace tarvik::ctl
