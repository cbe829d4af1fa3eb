// Starts the device link from the folder given as argument, as the program does. Prints
// "started" and exits 3 when the link came up; names what is wrong and exits 1, as the
// program's main does, when it cannot come up.
#include <cstdio>

#include "device/start_device_link.h"
#include "recording_sink.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  tarvik::testing::RecordingSink sink;
  std::atomic<bool> auto_open{true};
  std::string error;
  auto running = tarvik::device::StartDeviceLink(sink, auto_open, argv[1], &error);
  if (!running) {
    std::fprintf(stderr, "device link probe: %s\n", error.c_str());
    return 1;
  }
  std::printf("started\n");
  std::fflush(stdout);
  return 3;
}
