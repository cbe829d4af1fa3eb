// A Prompter that records what the core tells the user and answers questions from a script.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "platform/prompter.h"

namespace tarvik::testing {

class RecordingPrompter final : public platform::Prompter {
 public:
  void ShowMessage(const QString& text) override { messages.push_back(text); }
  bool AskYesNo(const QString& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<QString> messages;
  std::vector<QString> questions;
  std::deque<bool> answers;
};

}  // namespace tarvik::testing
