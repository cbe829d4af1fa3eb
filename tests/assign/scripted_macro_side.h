// A macro page for the assignment editor's tests: answers Selected() from a field and writes
// down every call in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assign/macro_side.h"

namespace tarvik::assign {

class ScriptedMacroSide : public MacroSide {
 public:
  void StopRecording() override { calls.push_back("stop"); }
  void SelectMacro(uint16_t id) override { calls.push_back("select " + std::to_string(id)); }
  void ApplyMacroList() override { calls.push_back("apply list"); }
  std::optional<SelectedMacro> Selected() const override { return selected; }

  // The calls other than StopRecording, which the editor makes on most steps.
  std::vector<std::string> Effects() const {
    std::vector<std::string> effects;
    for (const std::string& call : calls)
      if (call != "stop") effects.push_back(call);
    return effects;
  }

  std::optional<SelectedMacro> selected;
  std::vector<std::string> calls;
};

}  // namespace tarvik::assign
