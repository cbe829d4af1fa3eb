#include "cli_output.h"

#include <cstdio>

namespace tarvik::ctl {

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

int Fail(int code, const std::string& reason) {
  std::fprintf(stderr, "tarvikctl: %s\n", reason.c_str());
  return code;
}

int FailUsage(const std::string& command, const std::string& problem) {
  return Fail(kExitUsage, command + ": " + problem);
}

}  // namespace tarvik::ctl
