// The simulator as a process: its memory file, its sockets under abuse, several hosts at
// once, notifications, the frame trace, start and stop.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "raw_client.h"
#include "simkbd/memory_file.h"
#include "simkbd/wire.h"
#include "support/sim_process.h"

namespace tarvik::testing {
namespace {

namespace fs = std::filesystem;

// Fills the bytes with seed + i * 13, wrapped to 8 bits, so seed 5 gives 5, 18, 31, ...
// Neighbouring bytes always differ, so a write that lands shifted or in the wrong area fails the
// comparison.
std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(seed + i * 13);
  return bytes;
}

// A file that cannot be opened reads as an empty vector, because the stream's buffer yields
// end-of-file at once.
std::vector<char> ReadFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<char>& bytes) {
  // Truncation makes the file hold exactly the given bytes, which is how foreign or damaged
  // contents are planted before a start.
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Unlike RawClient, this waits for no hello. That suits the control socket, which answers in
// lines.
int ConnectUnix(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads one reply line from a raw control connection.
std::string ReadLine(int fd) {
  std::string line;
  char c;
  pollfd pfd{fd, POLLIN, 0};
  // Reads one byte at a time so nothing after the newline is consumed, leaving later replies for
  // the next call. A 2-second silence or end-of-file gives "(no reply)", which no test expects as
  // an answer.
  while (poll(&pfd, 1, 2000) > 0 && read(fd, &c, 1) == 1) {
    if (c == '\n') return line;
    line += c;
  }
  return "(no reply)";
}

void SendText(int fd, const std::string& text) {
  // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE, so
  // the test reports a failure rather than dying.
  ASSERT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
}

void LeaveStaleSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  // Binding creates the socket file and closing the descriptor does not remove it, so a file
  // remains that refuses every connection.
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(fd);  // bound but nobody listening: what a killed simulator leaves behind
}

TEST(SimKbdMemoryFile, WritesSurviveARestart) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  const std::vector<uint8_t> table = Pattern(378, 5);
  const std::vector<uint8_t> rgb = Pattern(30, 9);
  {
    RawClient client(sim.socket_path());
    ASSERT_TRUE(client.Transact(MakeFrame(1)));
    // Key tables are 378 bytes each, so address 2 * 378 = 756 is the start of keytable2, the area
    // compared after the restart.
    ASSERT_TRUE(WriteInPieces(client, 8, 2 * 378, table));
    // Colour maps are 512 bytes each, so address 512 starts the second map; the whole colours area
    // is compared afterwards, not just this slice.
    ASSERT_TRUE(WriteInPieces(client, 17, 512, rgb));
    ASSERT_TRUE(client.Transact(MakeFrame(2)));
  }
  // gbank toggles from 0 to 1. The status after the restart must show gbank=1, so the toggle has
  // to be kept as well.
  ASSERT_EQ(sim.Control("gbank"), "ok");
  const auto colours = sim.Dump("colours");
  EXPECT_EQ(sim.Stop(), 0);
  ASSERT_TRUE(sim.Start()) << sim.error();
  EXPECT_EQ(sim.Dump("keytable2"), table);
  EXPECT_EQ(sim.Dump("colours"), colours);
  EXPECT_NE(sim.Control("status").find("gbank=1"), std::string::npos);
}

// What the memory file holds, read with the simulator's own reader.
simkbd::Memory OnDisk(const std::string& path) {
  simkbd::Memory memory;
  const auto outcome = simkbd::LoadMemoryFile(path, memory);
  EXPECT_EQ(outcome.result, simkbd::LoadResult::kLoaded) << outcome.message;
  return memory;
}

// Like flash, the keyboard acknowledges a completed change only once it is kept: the file
// holds it as soon as the reply is here (a process killed right after the reply keeps it).
TEST(SimKbdMemoryFile, FileHoldsAChangeWhenItsReplyArrives) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  for (uint8_t round = 1; round <= 20; ++round) {
    SCOPED_TRACE(int{round});
    const std::vector<uint8_t> bytes = {round, static_cast<uint8_t>(round * 3)};
    // Byte 7 of every reply is its status, and 0 means accepted; each round wraps its write in
    // begin (1) and end (2) frames.
    ASSERT_EQ((*client.Transact(MakeFrame(1)))[7], 0);
    // Writes two macro bytes at address round: round 1 writes {1, 3} at 1 and 2, and round 2
    // overwrites byte 2 with 2. That is why only the current round's two bytes are checked.
    ASSERT_EQ((*client.Transact(MakeFrame(10, 2, round, bytes)))[7], 0);
    ASSERT_EQ((*client.Transact(MakeFrame(2)))[7], 0);
    // The file is read through the simulator's own loader right after the end reply, with no wait,
    // so the change must already be on disk when the reply arrives.
    const simkbd::Memory memory = OnDisk(sim.memory_path());
    ASSERT_EQ(memory.macros.at(round), round);
    ASSERT_EQ(memory.macros.at(round + 1u), round * 3);
  }

  auto config = sim.Dump("config");
  // Byte 10 of the config block is the current profile. Writing it with command 4 and no begin or
  // end frame covers a write made on its own.
  config[10] = 2;
  ASSERT_EQ((*client.Transact(MakeFrame(4, 44, 0, config)))[7], 0) << "a lone write";
  EXPECT_EQ(OnDisk(sim.memory_path()).config.at(10), 2);

  // Another simulator started on a copy of the file sees the same memory.
  const std::string copy = sim.folder() + "/copy.bin";
  fs::copy_file(sim.memory_path(), copy);
  // A second process loads the copied file; equal dumps show that the file carries the whole
  // state.
  SimProcess reader(WithArgs({"--memory", copy}));
  ASSERT_TRUE(reader.running()) << reader.error();
  EXPECT_EQ(reader.Dump("macros"), sim.Dump("macros"));
  EXPECT_EQ(reader.Dump("config"), sim.Dump("config"));
}

TEST(SimKbdMemoryFile, ForeignFileStopsTheStartAndDamagedOnesAreKeptAside) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  const auto default_config = sim.Dump("config");
  // A throwaway client writes three bytes into key table 0, so the saved file differs from the
  // defaults; the reply is not checked.
  RawClient(sim.socket_path()).Transact(MakeFrame(8, 3, 0, std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(sim.Stop(), 0);
  const std::vector<char> good = ReadFile(sim.memory_path());
  // The size check makes sure a real memory file was written, so byte 100 exists to be damaged
  // below.
  ASSERT_GT(good.size(), 3000u);

  // A file the loader does not recognise must stop the start with exit code 1, stay as it is, and
  // get no .corrupt copy.
  const std::vector<char> text = {'k', 'e', 'e', 'p', '\n'};
  WriteFile(sim.memory_path(), text);
  EXPECT_FALSE(sim.Start());
  EXPECT_NE(sim.error().find("code 1"), std::string::npos) << sim.error();
  EXPECT_EQ(ReadFile(sim.memory_path()), text);
  EXPECT_FALSE(fs::exists(sim.memory_path() + ".corrupt"));

  // Byte 100 is XORed with the length of the name: 8 for ".corrupt" and 10 for ".corrupt.1", so
  // the two damaged files differ. Each start falls back to defaults, with keytable0 equal to the
  // layout and the earlier write gone. The second time, ".corrupt" already exists and the copy
  // lands in ".corrupt.1".
  for (const std::string aside : {".corrupt", ".corrupt.1"}) {
    SCOPED_TRACE(aside);
    auto damaged = good;
    damaged[100] = static_cast<char>(damaged[100] ^ aside.size());
    WriteFile(sim.memory_path(), damaged);
    ASSERT_TRUE(sim.Start()) << sim.error();
    EXPECT_EQ(sim.Dump("config"), default_config);
    EXPECT_EQ(sim.Dump("keytable0"), sim.Dump("layout"));
    EXPECT_EQ(ReadFile(sim.memory_path() + aside), damaged);
    ASSERT_EQ(sim.Stop(), 0);
  }
}

TEST(SimKbdRobustness, GarbageClosesOnlyThatConnection) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient honest(sim.socket_path());
  // Every case breaks the message format: a first byte other than 0xA5, an unknown type, a payload
  // length byte of 65, and plain text.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"bad magic", {0x00, 'O', 0x1C, 0xFF, 0x92, 0x00, 0x01, 0x04}},
      {"unknown type", {0xA5, 'X'}},
      {"payload over 64", {0xA5, 'O', 0x1C, 0xFF, 0x92, 0x00, 65}},
      {"text", {'G', 'E', 'T', ' ', '/', '\n'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient vandal(sim.socket_path());
    ASSERT_TRUE(vandal.SendBytes(c.bytes));
    // ClosedByPeer reads until end-of-file, so the simulator must drop the offending connection,
    // while the honest one still gets its begin frame echoed.
    EXPECT_TRUE(vandal.ClosedByPeer());
    EXPECT_EQ(honest.Transact(MakeFrame(1)), MakeFrame(1));
  }
}

// Another connection's round trip shows that the simulator has taken what was sent before it:
// it reads every ready connection before it sends a reply.
TEST(SimKbdRobustness, HalfMessagesWaitAndDeparturesMidMessageAreForgotten) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient slow(sim.socket_path());
  RawClient honest(sim.socket_path());
  const Frame request = MakeFrame(3, 44, 0);
  // A complete 'O' header on page 0xFF1C and usage 0x0092 with length 64, followed by a 64-byte
  // config read frame, for 71 bytes in all.
  std::vector<uint8_t> message = {0xA5, 'O', 0x1C, 0xFF, 0x92, 0x00, 64};
  message.insert(message.end(), request.begin(), request.end());

  // Only 3 bytes are sent. Honest's round trip shows they were read without any answer.
  ASSERT_TRUE(slow.SendBytes(std::span(message).first(3)));
  EXPECT_TRUE(honest.NextMessageIsReplyTo(MakeFrame(1)));
  ASSERT_TRUE(slow.SendBytes(std::span(message).subspan(3, 30)));
  {
    // The leaver sends 40 bytes and its destructor closes the socket. The unfinished message must
    // be dropped without being counted as a frame.
    RawClient leaver(sim.socket_path());
    ASSERT_TRUE(leaver.SendBytes(std::span(message).first(40)));
  }
  EXPECT_TRUE(honest.NextMessageIsReplyTo(MakeFrame(1)));
  // Only honest's two begin frames are counted. The trailing space keeps "frames=2" from matching
  // a larger count such as frames=20.
  EXPECT_NE(sim.Control("status").find("frames=2 "), std::string::npos) << "only honest's";

  // Bytes 33 onward complete the 71; 3 + 30 + 38 bytes arrive as one config read, which gets a
  // single reply.
  ASSERT_TRUE(slow.SendBytes(std::span(message).subspan(33)));
  const auto reply = slow.ReceiveReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)[3], 3);
  EXPECT_TRUE(slow.NextMessageIsReplyTo(MakeFrame(1))) << "one reply for the whole message";
  // Four frames: honest's two, slow's config read and slow's begin frame.
  EXPECT_NE(sim.Control("status").find("frames=4 "), std::string::npos);
}

TEST(SimKbdRobustness, BadControlLinesGetAnErrorAndServiceGoesOn) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  const char* lines[] = {"frobnicate",        "status now",   "\x01\x02\xff\x7f",
                         "notify 0x10000",    "notify -1",    "notify 0x",
                         "latency 1e3",       "fault",        "fault drop",
                         "fault refuse fd 1", "fault late 5", "fault drop 1 2",
                         "dump nothing",      "dump",         ""};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // Accepts any reply that starts with "error ", including the one for an empty line.
    EXPECT_EQ(sim.Control(line).rfind("error ", 0), 0u);
  }

  const int fd = ConnectUnix(simkbd::ControlSocketPath(sim.socket_path()));
  ASSERT_GE(fd, 0);
  // 300 bytes with no newline draw the error before any line end arrives, so length is checked
  // while the line is still being gathered.
  SendText(fd, std::string(300, 'x'));
  EXPECT_EQ(ReadLine(fd), "error line too long");
  // The y's continue the same overlong line and draw no second error. The next line read is the
  // status reply, so everything up to the newline is discarded.
  SendText(fd, std::string(300, 'y') + "\nsta");
  // A round trip on another control connection ensures "sta" has been taken before "tus\r\n"
  // completes it; the \r is accepted as part of the line end.
  ASSERT_EQ(sim.Control("plug"), "ok");  // a round trip: "sta" has been taken
  SendText(fd, "tus\r\n");
  EXPECT_EQ(ReadLine(fd).rfind("ok present=1 ", 0), 0u) << "a line split over two sends";
  close(fd);

  RawClient client(sim.socket_path());
  EXPECT_TRUE(client.Transact(MakeFrame(1)));
  // Checks the exact status prefix after one frame from a new client.
  EXPECT_EQ(sim.Control("status").rfind("ok present=1 frames=1 latency=0 gbank=0 ", 0), 0u);
}

TEST(SimKbdClients, EachClientGetsItsOwnReplies) {
  // A 20 ms latency keeps both requests waiting in the simulator at the same time.
  SimProcess sim(WithLatency(20));
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient a(sim.socket_path());
  RawClient b(sim.socket_path());
  // Both requests are in flight at the same time.
  ASSERT_TRUE(a.SendFrame(MakeFrame(3, 44, 0)));
  // Command 7 with length 56 at address 378 reads the start of key table 1.
  ASSERT_TRUE(b.SendFrame(MakeFrame(7, 56, 378)));
  const auto reply_a = a.ReceiveReply();
  const auto reply_b = b.ReceiveReply();
  ASSERT_TRUE(reply_a && reply_b);
  EXPECT_EQ((*reply_a)[3], 3);
  EXPECT_EQ((*reply_b)[3], 7);
  // Bytes 5 and 6 hold the address little-endian: 378 = 0x017A, so 0x7A | 0x01 << 8.
  EXPECT_EQ((*reply_b)[5] | (*reply_b)[6] << 8, 378);
  // A copy of the other's reply would have come before the answer to a new request.
  EXPECT_TRUE(a.NextMessageIsReplyTo(MakeFrame(1)));
  EXPECT_TRUE(b.NextMessageIsReplyTo(MakeFrame(1)));
}

TEST(SimKbdClients, NotificationsReachEveryClient) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient clients[] = {RawClient(sim.socket_path()), RawClient(sim.socket_path()),
                         RawClient(sim.socket_path())};
  // "notify 6160" is decimal for 0x1810, so notify takes decimal as well as hex. gbank also sends
  // 0x02FF.
  const struct {
    const char* line;
    uint16_t code;
  } cases[] = {{"gbank", 0x02FF},
               {"notify 0x0401", 0x0401},
               {"notify 0x1811", 0x1811},
               {"notify 6160", 0x1810},
               {"gbank", 0x02FF}};
  int gbank_presses = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(sim.Control(c.line), "ok");
    for (auto& client : clients) {
      const auto message = client.Receive();
      ASSERT_TRUE(message);
      EXPECT_EQ(message->type, 'I');
      EXPECT_EQ(message->usage_page, 0x000C);
      EXPECT_EQ(message->usage, 0x0001);
      // The notification payload is the code little-endian, so 0x0401 arrives as {0x01, 0x04}.
      EXPECT_EQ(message->payload, (std::vector<uint8_t>{static_cast<uint8_t>(c.code),
                                                        static_cast<uint8_t>(c.code >> 8)}));
    }
    // Two gbank lines toggle the state to 1 and then back to 0, which is the count of presses
    // modulo 2.
    if (c.code == 0x02FF) ++gbank_presses;
    EXPECT_NE(sim.Control("status").find("gbank=" + std::to_string(gbank_presses % 2)),
              std::string::npos);
  }
}

Frame WithChecksumBroken(Frame frame) {
  // Flips bit 4 of the checksum's high byte, so the stored sum no longer matches bytes 3..63.
  frame[2] ^= 0x10;
  return frame;
}

// Writes the direction mark followed by " %02x" for each byte; the 4-byte buffer holds the space,
// two digits and the terminator.
std::string HexLine(char direction, std::span<const uint8_t> bytes) {
  std::string line(1, direction);
  char byte[4];
  for (const uint8_t b : bytes) {
    std::snprintf(byte, sizeof byte, " %02x", b);
    line += byte;
  }
  return line;
}

TEST(SimKbdTrace, EveryReportEitherWayIsOneLine) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  const Frame request = MakeFrame(8, 2, 3, std::vector<uint8_t>{0xAB, 0xCD});
  ASSERT_TRUE(client.Transact(request));
  ASSERT_TRUE(client.SendFrame(WithChecksumBroken(request)));
  const auto refusal = client.ReceiveReply();
  ASSERT_TRUE(refusal);
  const std::vector<uint8_t> indicator = {0x05, 0x02};
  ASSERT_TRUE(client.SendOutput(0x0008, 0x0089, indicator));
  ASSERT_EQ(sim.Control("notify 0x1811"), "ok");
  ASSERT_TRUE(client.Receive());

  // The reply to a write echoes command, length and address without the payload. The indicator
  // output is logged as its two bytes with no reply after it. The notification 0x1811 is logged
  // little-endian as "11 18".
  const std::vector<std::string> expected = {
      HexLine('>', request),
      HexLine('<', MakeFrame(8, 2, 3)),
      HexLine('>', WithChecksumBroken(request)),
      HexLine('<', *refusal),
      HexLine('>', indicator),
      "< 11 18",
  };
  EXPECT_EQ(sim.TraceLines(), expected);
  // Golden prefix: 8 + 2 + 3 + 0xAB + 0xCD = 389 = 0x0185, which the frame stores as 85 01 after
  // report id 04.
  EXPECT_EQ(expected[0].substr(0, 35), "> 04 85 01 08 02 03 00 00 ab cd 00 ");
}

TEST(SimKbdProcess, SecondSimulatorOnTheSameSocketRefusesToStart) {
  SimProcess first;
  ASSERT_TRUE(first.running()) << first.error();
  SimProcess second(WithArgs({"--socket", first.socket_path()}));
  // The second process must exit with code 1 while the first keeps answering on the shared socket.
  EXPECT_FALSE(second.running());
  EXPECT_NE(second.error().find("code 1"), std::string::npos) << second.error();
  RawClient client(first.socket_path());
  EXPECT_TRUE(client.Transact(MakeFrame(1)));
}

TEST(SimKbdProcess, StopRemovesSocketsAndStartClearsStaleOnes) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  const std::string control = simkbd::ControlSocketPath(sim.socket_path());
  EXPECT_EQ(sim.Stop(), 0);
  EXPECT_FALSE(fs::exists(sim.socket_path()));
  EXPECT_FALSE(fs::exists(control));

  // Leaves socket files that refuse connections; Start must clear both of them and serve again.
  LeaveStaleSocket(sim.socket_path());
  LeaveStaleSocket(control);
  ASSERT_TRUE(sim.Start()) << sim.error();
  RawClient client(sim.socket_path());
  EXPECT_TRUE(client.Transact(MakeFrame(1)));
  EXPECT_EQ(sim.Stop(), 0);

  // A file that is not a socket is somebody's data, not a leftover.
  WriteFile(sim.socket_path(), {'k', 'e', 'e', 'p'});
  // A regular file at the socket path makes the start fail, and the file keeps its bytes.
  EXPECT_FALSE(sim.Start());
  EXPECT_EQ(ReadFile(sim.socket_path()), (std::vector<char>{'k', 'e', 'e', 'p'}));
}

}  // namespace
}  // namespace tarvik::testing
