// Moving key assignments and macros between the edit copy and the keyboard.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "assign/default_layout.h"
#include "assign/settings_copy.h"
#include "device/device_result.h"
#include "device/keyboard_commands.h"
#include "platform/prompter.h"

namespace tarvik::assign {

// What a transfer needs to know of the attached keyboard.
struct KeyboardTarget {
  device::KeyboardCommands& commands;
  uint32_t macro_capacity;    // bytes: configuration block byte 11 x 128
  DefaultLayoutBytes layout;  // the keyboard's default layout (or the compiled-in one)
};

inline constexpr int kAllProfiles = -2;

// Called after each piece written, with the bytes done and the total of the transfer.
using TransferProgress = std::function<void(std::size_t done, std::size_t total)>;

// How a write to the keyboard ended.
struct WriteResult {
  enum class Failure {
    kNone,
    kNoProfile,      // the profile is unknown: nothing was sent
    kMacrosTooLong,  // the macros do not fit the keyboard's memory: nothing was sent
    kCommand,        // a command of the group failed: `command` and `device_result` say which
  };
  Failure failure = Failure::kNone;
  device::Command command{};        // the failing command: 1, 10, 8 or 2
  int device_result = device::kOk;  // its result (device::DeviceResult)
  bool names_dropped = false;       // the macros went without their names

  [[nodiscard]] bool ok() const { return failure == Failure::kNone; }
  // One English sentence for the command line and logs, e.g. "writing the macro area failed:
  // the keyboard did not answer".
  [[nodiscard]] std::string Describe() const;
};

// Writes the macro area and the key table of on-board profile `profile` (0..2), or of all
// three with kAllProfiles, in one group (commands 1, 10, 8..., 2).
//
// Call it without holding the edit copy's lock: it takes the edit and download locks only to
// take a new download copy and build what it sends, then transfers and shows its messages
// with no lock held, so the windows can paint from the edit copy meanwhile.
//
// A macro area that does not fit the keyboard even without names is not written (message
// EXTRA_MACRO_TOO_LONG); one that fits only without names is written so, and
// EXTRA_PROFILE_SPACE_TIGHT says so after a successful write. Every command of the group
// counts: the first that fails ends the write (a group that was opened is still closed) and
// fails it, so key tables never point at macros the keyboard does not hold.
[[nodiscard]] WriteResult WriteKeyboard(EditCopy& edit, DownloadCopy& download,
                                        const KeyboardTarget& keyboard, int profile,
                                        platform::Prompter& prompter,
                                        const TransferProgress& progress = {});

// Reads the three key tables and the macro area and writes them as a profile file at path
// (replacing it atomically). Any failing read fails the whole read and writes nothing.
[[nodiscard]] bool ReadKeyboardToFile(const QString& path, const KeyboardTarget& keyboard);

}  // namespace tarvik::assign
