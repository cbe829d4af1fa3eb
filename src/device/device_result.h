// Results of the device link's operations: 1 is success, everything else a failure.
#pragma once

namespace tarvik::device {

enum DeviceResult : int {
  kOk = 1,
  kNoDevice = 0,        // no keyboard on the command channel, or the wait failed
  kSendRefused = -1,    // the service library refused to send the frame
  kNoReply = -2,        // three tries without a matching reply in time
  kRefusedFF = -102,    // the keyboard answered with status 0xFF three times
  kRefusedFE = -103,    // the keyboard answered with status 0xFE three times
  kBadKeyTable = -201,  // key table number out of range; nothing sent
};

// A short English description for logs and the command-line tool.
const char* DescribeResult(int result);

}  // namespace tarvik::device
