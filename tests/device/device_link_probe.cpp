// Starts the device link from the folder given as argument, as the program does. Prints
// "started" and exits 3 when the link came up; the library's rules may end it before.
#include <cstdio>

#include "device/start_device_link.h"
#include "recording_sink.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  tarvik::testing::RecordingSink sink;
  std::atomic<bool> auto_open{true};
  auto running = tarvik::device::StartDeviceLink(sink, auto_open, argv[1]);
  std::printf("started\n");
  std::fflush(stdout);
  return 3;
}
