/*
 * Checks what a keyboard connection needs and returns Findings, each with an ok flag, what was
 * found and a suggested remedy. CheckSurroundings picks the backend from QUELLIN_BACKEND: unset or
 * "hid" means real keyboards, and "sim" means the simulated one. It then runs CheckHid or
 * CheckSim, which append findings in order. NoKeyboardCause turns the first failed finding into
 * the reason no keyboard was found.
 */
#include "diagnosis.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/keyboard_ids.h"
#include "platform/program_folder.h"
#include "simkbd/wire.h"

namespace tarvik::ctl {
namespace {

namespace fs = std::filesystem;

constexpr char kRuleName[] = "70-tarvik-keyboard.rules";
constexpr char kHidapiLibrary[] = "libhidapi-hidraw.so.0";

std::string Hex4(unsigned value) {
  char text[5];
  // Masks the value to 16 bits and prints four lowercase digits with leading zeros.
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
  return text;
}

std::string KeyboardId() {
  return Hex4(device::kVendorId) + ":" + Hex4(device::kProductId);
}

// "HID_ID=0003:00000C45:00002F8A" in a hidraw node's uevent, for the keyboard's ids.
std::string UeventId() {
  char text[40];
  // The ids are masked to 16 bits and padded to eight uppercase digits to match the uevent
  // spelling; the 29-character result fits in 40.
  std::snprintf(text, sizeof text, "HID_ID=0003:%08X:%08X", device::kVendorId & 0xFFFFu,
                device::kProductId & 0xFFFFu);
  return text;
}

std::vector<std::string> KeyboardNodes() {
  std::vector<std::string> nodes;
  std::error_code error;
  // The error overload makes a missing /sys/class/hidraw yield no nodes instead of throwing.
  for (const auto& entry : fs::directory_iterator("/sys/class/hidraw", error)) {
    std::ifstream uevent(entry.path() / "device" / "uevent");
    // An unreadable uevent reads as empty text and matches nothing.
    const std::string text((std::istreambuf_iterator<char>(uevent)), {});
    if (text.find(UeventId()) != std::string::npos) {
      // The device node is taken to be /dev plus the sysfs entry's name, e.g. /dev/hidraw3.
      nodes.push_back("/dev/" + entry.path().filename().string());
    }
  }
  return nodes;
}

// Where the rule comes from: beside an installed program, else the source it was built from.
std::string RuleSource() {
  // Looks in lib/udev/rules.d one folder above the program's folder.
  const fs::path installed =
      fs::path(platform::ProgramFolder()) / ".." / "lib/udev/rules.d" / kRuleName;
  std::error_code error;
  if (fs::exists(installed, error)) return fs::weakly_canonical(installed, error).string();
  return TARVIK_UDEV_RULE;
}

bool RuleInstalled() {
  std::error_code error;
  for (const char* folder :
       {"/etc/udev/rules.d", "/run/udev/rules.d", "/lib/udev/rules.d", "/usr/lib/udev/rules.d"}) {
    // Only the file name is checked, not what the rule says.
    if (fs::exists(fs::path(folder) / kRuleName, error)) return true;
  }
  return false;
}

void CheckHid(std::vector<Finding>& findings) {
  // Loading and closing at once only proves the library loads; RTLD_LOCAL keeps its symbols out of
  // the global scope.
  void* hidapi = dlopen(kHidapiLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (hidapi == nullptr) {
    findings.push_back({false, std::string(kHidapiLibrary) + " cannot be loaded",
                        "install hidapi: sudo apt install libhidapi-hidraw0"});
    // Without hidapi, the node and rule checks are skipped.
    return;
  }
  dlclose(hidapi);
  findings.push_back({true, std::string("hidapi found (") + kHidapiLibrary + ")", ""});

  const std::string install_rule = "sudo install -m 644 " + RuleSource() +
                                   " /etc/udev/rules.d/ && sudo udevadm control --reload-rules "
                                   "&& sudo udevadm trigger";
  const bool rule = RuleInstalled();
  const std::vector<std::string> nodes = KeyboardNodes();
  if (nodes.empty()) {
    findings.push_back({false, "no hidraw node of a " + KeyboardId() + " keyboard",
                        "plug the keyboard in (lsusb lists it as " + KeyboardId() +
                            "); to try Tarvik without one, run the simulated keyboard and set "
                            "QUELLIN_BACKEND=sim"});
  } else {
    for (const std::string& node : nodes) {
      if (access(node.c_str(), R_OK | W_OK) == 0) {
        findings.push_back({true, node + " is readable and writable by this user", ""});
      } else {
        // errno is read at once, before other calls can change it.
        const std::string reason = std::strerror(errno);
        findings.push_back(
            {false,
             node + " cannot be opened for reading and writing by this user (" + reason + ")",
             rule ? "plug the keyboard in again, or log out and in, so the udev rule applies"
                  : "install the udev rule: " + install_rule});
      }
    }
  }
  // The rule finding comes after the node findings, so NoKeyboardCause reports a missing node or a
  // permission problem first.
  if (rule) {
    findings.push_back({true, std::string("the udev rule ") + kRuleName + " is installed", ""});
  } else {
    findings.push_back({false, std::string("the udev rule ") + kRuleName + " is not installed",
                        "install it: " + install_rule});
  }
}

void CheckSim(std::vector<Finding>& findings) {
  const std::string path = simkbd::DeviceSocketPathFromEnvironment();
  const std::string start = "start the simulated keyboard: tarvik-simkbd --memory FILE --socket " +
                            path + " (or scripts/run-demo)";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    findings.push_back({false, "no socket at " + path + " (" + std::strerror(errno) + ")", start});
    return;
  }
  if (!S_ISSOCK(info.st_mode)) {
    findings.push_back(
        {false, path + " is not a socket" + (S_ISREG(info.st_mode) ? " but a regular file" : ""),
         "remove it, or point QUELLIN_SIM_SOCKET at the simulated keyboard's "
         "socket; then " +
             start});
    return;
  }
  findings.push_back({true, "the socket " + path + " is there", ""});
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path needs room for the terminating NUL, hence >=.
  if (path.size() >= sizeof address.sun_path) {
    findings.push_back({false, "the socket path " + path + " is too long", "use a shorter one"});
    return;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Connecting only proves that something listens; nothing is sent before the socket is closed.
  const bool answers =
      fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // errno is captured before close can change it.
  const std::string reason = answers ? "" : std::strerror(errno);
  if (fd >= 0) close(fd);
  if (answers) {
    findings.push_back({true, "the simulated keyboard answers at " + path, ""});
  } else {
    findings.push_back({false, "nothing answers at " + path + " (" + reason + ")",
                        "the simulated keyboard has ended; " + start});
  }
}

}  // namespace

std::vector<Finding> CheckSurroundings() {
  std::vector<Finding> findings;
  const char* value = std::getenv("QUELLIN_BACKEND");
  const std::string backend = value != nullptr ? value : "";
  // Only unset, empty, "hid" and "sim" are recognised, and case matters.
  if (backend.empty() || backend == "hid") {
    findings.push_back({true,
                        backend.empty() ? "backend hid: QUELLIN_BACKEND is not set, hid is the "
                                          "default (real keyboards)"
                                        : "backend hid: QUELLIN_BACKEND=hid (real keyboards)",
                        ""});
    CheckHid(findings);
  } else if (backend == "sim") {
    findings.push_back({true, "backend sim: QUELLIN_BACKEND=sim (the simulated keyboard)", ""});
    CheckSim(findings);
  } else {
    findings.push_back({false, "QUELLIN_BACKEND=" + backend + " names no backend",
                        "unset QUELLIN_BACKEND for a real keyboard, or set it to sim"});
  }
  return findings;
}

std::string NoKeyboardCause(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    // The first failed finding wins; when all pass, the generic text below is used.
    if (!finding.ok) return finding.found;
  }
  return "the device library finds no keyboard";
}

}  // namespace tarvik::ctl
