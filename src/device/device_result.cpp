/*
 * Maps each DeviceResult code to a fixed English phrase; the phrases are string literals, so the
 * returned pointer stays valid for the whole program.
 */
#include "device/device_result.h"

namespace tarvik::device {

const char* DescribeResult(int result) {
  switch (result) {
    case kOk:
      return "success";
    case kNoDevice:
      return "no keyboard attached";
    case kSendRefused:
      return "the device library refused to send the frame";
    case kNoReply:
      return "the keyboard did not answer";
    case kRefusedFF:
      return "the keyboard refused the command (status 0xFF)";
    case kRefusedFE:
      return "the keyboard refused the frame's checksum (status 0xFE)";
    case kBadKeyTable:
      return "key table number out of range";
    // Any other integer, including positive values other than 1, is reported as an unknown
    // failure.
    default:
      return "unknown failure";
  }
}

}  // namespace tarvik::device
