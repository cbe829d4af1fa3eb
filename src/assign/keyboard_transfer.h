// Moving key assignments and macros between the edit copy and the keyboard.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "assign/default_layout.h"
#include "assign/settings_copy.h"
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

// Writes the macro area and the key table of on-board profile `profile` (0..2), or of all
// three with kAllProfiles, in one group (commands 1, 10, 8..., 2). The caller holds the edit
// copy's lock; a new download copy is taken from it. A macro area that does not fit the
// keyboard even without names is not written (message EXTRA_MACRO_TOO_LONG, false); one
// that fits only without names is written so, and EXTRA_PROFILE_SPACE_TIGHT says so after.
// True when the last key table was written. An unknown profile (-1) sends nothing.
bool WriteKeyboard(EditCopy& edit, DownloadCopy& download, const KeyboardTarget& keyboard,
                   int profile, platform::Prompter& prompter,
                   const TransferProgress& progress = {});

// Reads the three key tables and the macro area and writes them as a profile file at path
// (replacing it atomically). Any failing read fails the whole read and writes nothing.
bool ReadKeyboardToFile(const QString& path, const KeyboardTarget& keyboard);

}  // namespace tarvik::assign
