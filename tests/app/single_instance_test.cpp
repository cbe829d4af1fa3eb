/*
 * Tests how SingleInstance claims a private per-user folder with a lock file and a socket, and how
 * a later start hands an 8-byte record (a message word and a wparam word) to the first, which
 * emits HandOverReceived. The first instance is served by the test thread's Qt event loop. So a
 * second instance in the same process must send from a worker thread while that loop runs
 * (WhileServing), or the first instance cannot answer in time. RawClient writes raw bytes to test
 * malformed and partial input, and ProbeProcess holds the claim in another process so it can be
 * killed with SIGKILL. The file also checks which folders are refused, how DefaultInstanceFolder
 * is chosen and the record's byte layout.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace tarvik::app {

// Found by the test framework through the enum's namespace, so it cannot be in the unnamed one.
void PrintTo(SingleInstance::Claim claim, std::ostream* out) {
  // Lets gtest print a Claim by name in failure messages; a value outside the enum falls out of
  // the switch and prints as its number.
  switch (claim) {
    case SingleInstance::Claim::kFirst:
      *out << "kFirst";
      return;
    case SingleInstance::Claim::kOtherRunning:
      *out << "kOtherRunning";
      return;
    case SingleInstance::Claim::kUnusable:
      *out << "kUnusable";
      return;
  }
  *out << static_cast<int>(claim);
}

namespace {

using namespace std::chrono_literals;
using Claim = SingleInstance::Claim;

// Every wait in here ends on an event; this only bounds a test that would otherwise hang.
constexpr int kGuardMs = 10'000;
// The same guard as a duration, for the limits SendHandOver takes.
constexpr auto kGenerousLimit = std::chrono::milliseconds(kGuardMs);

// Creates one QCoreApplication for the whole test process on the first call; later calls reuse it,
// and it is never deleted. argc and argv are static because Qt keeps referring to them for the
// application's lifetime.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Runs work on a thread of its own while this thread's event loop serves the first instance.
template <typename Work>
auto WhileServing(Work work) {
  // This loop serves the first instance's socket while work blocks on the worker thread.
  QEventLoop loop;
  // Optional because the result type need not be default-constructible; it is read only after
  // join, so the worker's write is visible.
  std::optional<decltype(work())> result;
  std::thread worker([&] {
    result = work();
    // Queued into the loop's thread: if work finishes before exec starts, the quit waits in the
    // queue and ends the loop as soon as it runs.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  return *result;
}

// The signal comes from the event loop, which other waits may already have run.
[[nodiscard]] bool WaitForCount(const QSignalSpy& spy, qsizetype count) {
  // qWaitFor keeps processing events until enough signals arrived; the equality check then fails
  // on extras, e.g. a count of 1 with 2 signals received.
  return QTest::qWaitFor([&] { return spy.size() >= count; }, kGuardMs) && spy.size() == count;
}

// lstat reports a symbolic link's own mode, not its target's; the result holds permission and
// special bits, e.g. 0700 for a private folder, and -1 when the path does not exist.
int Mode(const QString& path) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

// The wire form of a record, for comparing against expected bytes or sending raw.
QByteArray Bytes(HandOverRecord record) {
  const auto encoded = EncodeHandOver(record);
  return QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size()));
}

// A client that speaks raw bytes to the first instance, served by this thread's event loop.
class RawClient {
 public:
  // The zeroed address supplies the path's terminating null as long as the path is shorter than
  // sun_path. A failed connect leaves fd_ at -1, so connected() is false.
  explicit RawClient(const QString& socket_path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 &&
        connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~RawClient() {
    if (fd_ >= 0) close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }

  // One send call must take every byte at once. MSG_NOSIGNAL turns a closed peer into an error
  // instead of SIGPIPE, and an empty array sends 0 bytes and counts as success.
  bool Send(const QByteArray& bytes) {
    return send(fd_, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) ==
           bytes.size();
  }
  // Half-closes: the first instance sees end-of-stream, which marks a short record as finished,
  // while this side can still read a reply.
  void StopSending() { shutdown(fd_, SHUT_WR); }

  // True once the first instance has read everything sent so far.
  [[nodiscard]] bool WaitUntilRead() {
    // SIOCOUTQ counts bytes this socket sent that the peer has not read yet. qWaitFor processes
    // events between checks, so the first instance gets to read.
    return QTest::qWaitFor(
        [this] {
          int unread = 0;
          return ioctl(fd_, SIOCOUTQ, &unread) == 0 && unread == 0;
        },
        kGuardMs);
  }

  // What the first instance answers before it closes the connection; nothing when it does
  // not close it.
  [[nodiscard]] std::optional<QByteArray> ReplyUntilClosed() {
    // Each check drains what is readable without blocking. recv returning 0 (end-of-stream) or an
    // error counts as closed. An empty result therefore means closed without a reply, unlike
    // nullopt, which means the connection stayed open for kGuardMs.
    QByteArray reply;
    bool closed = false;
    const bool done = QTest::qWaitFor(
        [&] {
          pollfd entry{fd_, POLLIN, 0};
          while (poll(&entry, 1, 0) > 0) {
            char buffer[64];
            const ssize_t got = recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got <= 0) {
              closed = true;
              return true;
            }
            reply.append(buffer, got);
          }
          return false;
        },
        kGuardMs);
    if (!done || !closed) return std::nullopt;
    return reply;
  }

 private:
  int fd_ = -1;
};

// A first instance in a process of its own (tests/app/instance_probe.cpp).
class ProbeProcess {
 public:
  // The probe program's path comes from the TARVIK_INSTANCE_PROBE macro; the folder to claim is
  // its only argument.
  explicit ProbeProcess(const QString& folder) {
    process_.setProgram(QStringLiteral(TARVIK_INSTANCE_PROBE));
    process_.setArguments({folder});
    process_.start();
  }
  // Kills and waits so no probe outlives its test, also after KillHard has already ended it.
  ~ProbeProcess() {
    process_.kill();
    process_.waitForFinished(kGuardMs);
  }

  // The probe's next line of output; empty when it ended or said nothing.
  QString ReadLine() {
    // Waits for a whole line; gives up with an empty string when nothing more arrives within
    // kGuardMs.
    while (!process_.canReadLine()) {
      if (!process_.waitForReadyRead(kGuardMs)) return {};
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
  }

  // SIGKILL: the probe gets no chance to release anything.
  [[nodiscard]] bool KillHard() {
    // QProcess::kill sends SIGKILL on Unix.
    process_.kill();
    return process_.waitForFinished(kGuardMs);
  }

 private:
  QProcess process_;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  // folder_ does not exist yet: each test gets a fresh temporary directory, which is removed with
  // the fixture.
  SingleInstanceTest() {
    EnsureApplication();
    folder_ = dir_.path() + QStringLiteral("/instance");
  }

  QTemporaryDir dir_;
  QString folder_;
};

TEST_F(SingleInstanceTest, SecondInstanceHandsOverToTheFirst) {
  SingleInstance first(folder_);
  SingleInstance second(folder_);
  ASSERT_EQ(first.TryClaim(), Claim::kFirst) << first.Error().toStdString();
  // A claim leaves the folder with exactly owner read, write and search.
  EXPECT_EQ(Mode(folder_), 0700);
  EXPECT_EQ(second.TryClaim(), Claim::kOtherRunning);
  EXPECT_EQ(first.TryClaim(), Claim::kFirst) << "claiming again keeps the claim";

  QSignalSpy received(&first, &SingleInstance::HandOverReceived);
  // The window checks the wParam of the exit message; the socket passes any.
  const HandOverRecord records[] = {
      {kMsgOpen, kTagOpen}, {kMsgKill, kTagKill}, {kMsgKill, 0x12345678}, {kMsgTimeChange, 0}};
  // Each send runs in WhileServing so this thread's loop answers it. The third record's wparam is
  // not the kill tag and must pass through unchanged.
  for (const HandOverRecord& record : records) {
    EXPECT_TRUE(WhileServing([&] {
      return second.SendHandOver(record.message, record.wparam, kGenerousLimit);
    })) << second.Error().toStdString();
  }
  // One signal per record, in send order, with message and wparam as sent.
  ASSERT_TRUE(WaitForCount(received, 4));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(received[i][0].toUInt(), records[i].message);
    EXPECT_EQ(received[i][1].toUInt(), records[i].wparam);
  }
}

// Every case is one client that sends, half-closes and must be closed with no reply. A record is 8
// bytes, so 4 and 7 bytes are short, while junk or a second record makes the input longer than one
// record.
TEST_F(SingleInstanceTest, DropsWhatIsNotAWholeKnownRecordAndKeepsServing) {
  SingleInstance first(folder_);
  ASSERT_EQ(first.TryClaim(), Claim::kFirst) << first.Error().toStdString();
  QSignalSpy received(&first, &SingleInstance::HandOverReceived);

  const QByteArray open = Bytes({kMsgOpen, kTagOpen});
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"nothing", {}},
      {"half a record", open.left(4)},
      {"seven bytes", open.left(7)},
      {"an unknown message", Bytes({0x0010, kTagOpen})},
      {"a message in the wrong byte order", Bytes({0x50530000, kTagOpen})},
      {"a record with junk behind it", open + QByteArray("junk")},
      {"two records at once", open + open},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    RawClient client(first.SocketPath());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.Send(test_case.bytes));
    client.StopSending();
    EXPECT_EQ(client.ReplyUntilClosed(), QByteArray()) << "closed without a reply";
  }
  // Delivers any signal a dropped client might have queued before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(received.size(), 0);

  // After all those drops the socket still serves: a whole record gets the one-byte kHandOverTaken
  // reply even without a half-close.
  RawClient client(first.SocketPath());
  ASSERT_TRUE(client.Send(open));
  EXPECT_EQ(client.ReplyUntilClosed(), QByteArray(1, kHandOverTaken));
  ASSERT_TRUE(WaitForCount(received, 1));
  EXPECT_EQ(received[0][0].toUInt(), kMsgOpen);
}

TEST_F(SingleInstanceTest, DropsAClientThatStaysSilentPastItsLimit) {
  SingleInstance first(folder_);
  // Set before the claim, so it applies to every client of this instance.
  first.SetClientLimit(50ms);
  ASSERT_EQ(first.TryClaim(), Claim::kFirst) << first.Error().toStdString();

  RawClient silent(first.SocketPath());
  RawClient halfway(first.SocketPath());
  ASSERT_TRUE(halfway.Send(Bytes({kMsgOpen, kTagOpen}).left(3)));
  // Neither closes its side: only the limit can end them.
  EXPECT_EQ(silent.ReplyUntilClosed(), QByteArray());
  EXPECT_EQ(halfway.ReplyUntilClosed(), QByteArray());

  SingleInstance second(folder_);
  // With both stalled clients dropped, a real handover still gets through.
  EXPECT_TRUE(WhileServing([&] { return second.SendHandOver(kMsgOpen, kTagOpen, 5s); }))
      << second.Error().toStdString();
}

TEST_F(SingleInstanceTest, TakesARecordThatArrivesInPieces) {
  SingleInstance first(folder_);
  ASSERT_EQ(first.TryClaim(), Claim::kFirst) << first.Error().toStdString();
  QSignalSpy received(&first, &SingleInstance::HandOverReceived);

  const QByteArray record = Bytes({kMsgKill, kTagKill});
  RawClient client(first.SocketPath());
  // Pieces start at 0, 3 and 6, so 3, 3 and 2 bytes (mid clamps the last). Waiting for each to be
  // read makes the first instance see them one at a time.
  for (int at = 0; at < record.size(); at += 3) {
    ASSERT_TRUE(client.Send(record.mid(at, 3)));
    ASSERT_TRUE(client.WaitUntilRead());
  }
  EXPECT_EQ(client.ReplyUntilClosed(), QByteArray(1, kHandOverTaken));
  ASSERT_TRUE(WaitForCount(received, 1));
  EXPECT_EQ(received[0][0].toUInt(), kMsgKill);
  EXPECT_EQ(received[0][1].toUInt(), kTagKill);
}

TEST_F(SingleInstanceTest, HandOverGivesUpWithinItsLimit) {
  SingleInstance first(folder_);
  ASSERT_EQ(first.TryClaim(), Claim::kFirst) << first.Error().toStdString();
  QSignalSpy received(&first, &SingleInstance::HandOverReceived);

  // Sent from the thread that should serve it: the first instance is stuck for the whole call.
  SingleInstance second(folder_);
  // Nothing runs this thread's loop during the call, so no reply comes within 100ms; the call
  // fails and sets Error, but the bytes stay queued in the socket.
  EXPECT_FALSE(second.SendHandOver(kMsgOpen, kTagOpen, 100ms));
  EXPECT_FALSE(second.Error().isEmpty());
  // Once it runs again, the first instance still acts on the record.
  ASSERT_TRUE(WaitForCount(received, 1));
  EXPECT_EQ(received[0][0].toUInt(), kMsgOpen);

  // Release removes the socket file, so a later send finds nobody. A folder that does not exist
  // gives an error that names it.
  first.Release();
  EXPECT_FALSE(QFileInfo::exists(first.SocketPath()));
  EXPECT_FALSE(second.SendHandOver(kMsgOpen, kTagOpen, 50ms)) << "nobody listens";
  SingleInstance elsewhere(dir_.path() + QStringLiteral("/missing"));
  EXPECT_FALSE(elsewhere.SendHandOver(kMsgOpen, kTagOpen, 50ms));
  EXPECT_TRUE(elsewhere.Error().contains(u"missing")) << elsewhere.Error().toStdString();
}

TEST_F(SingleInstanceTest, ReleaseLetsTheNextStartBeFirst) {
  SingleInstance first(folder_);
  ASSERT_EQ(first.TryClaim(), Claim::kFirst) << first.Error().toStdString();
  first.Release();
  // Release also drops the lock file and the claim, so IsFirst turns false.
  EXPECT_FALSE(first.IsFirst());
  EXPECT_FALSE(QFileInfo::exists(first.LockPath()));

  SingleInstance next(folder_);
  ASSERT_EQ(next.TryClaim(), Claim::kFirst) << next.Error().toStdString();
  SingleInstance third(folder_);
  EXPECT_TRUE(WhileServing([&] { return third.SendHandOver(kMsgOpen, kTagOpen, 5s); }))
      << third.Error().toStdString();
}

// Each case plants something at the folder's path that must be refused with kUnusable. The path
// must stay unchanged and get no lock file. private_folder is the link's target; it must still be
// empty at the end, so nothing was created through the link.
TEST_F(SingleInstanceTest, RefusesAFolderItCannotTrust) {
  const QString private_folder = dir_.path() + QStringLiteral("/private");
  ASSERT_TRUE(QDir().mkdir(private_folder));
  ASSERT_EQ(chmod(QFile::encodeName(private_folder).constData(), 0700), 0);

  const struct {
    const char* name;
    std::function<bool(const QString&)> plant;
  } cases[] = {
      {"readable by others",
       [](const QString& path) {
         return QDir().mkdir(path) && chmod(QFile::encodeName(path).constData(), 0755) == 0;
       }},
      {"open to the group",
       [](const QString& path) {
         return QDir().mkdir(path) && chmod(QFile::encodeName(path).constData(), 0770) == 0;
       }},
      {"a link to a private folder",
       [&](const QString& path) { return QFile::link(private_folder, path); }},
      {"a file", [](const QString& path) {
         QFile file(path);
         return file.open(QIODevice::WriteOnly);
       }}};
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // The folder is named after the case, spaces included.
    const QString folder = dir_.path() + u'/' + QString::fromUtf8(test_case.name);
    ASSERT_TRUE(test_case.plant(folder));
    const int mode_before = Mode(folder);
    SingleInstance instance(folder);
    EXPECT_EQ(instance.TryClaim(), Claim::kUnusable);
    EXPECT_TRUE(instance.Error().contains(folder)) << instance.Error().toStdString();
    EXPECT_FALSE(instance.SendHandOver(kMsgOpen, kTagOpen, 50ms));
    EXPECT_EQ(Mode(folder), mode_before) << "left as it was";
    EXPECT_FALSE(QFileInfo::exists(instance.LockPath()));
  }
  EXPECT_TRUE(QDir(private_folder).isEmpty());
}

TEST_F(SingleInstanceTest, RefusesAFolderOfAnotherUser) {
  const passwd* nobody = getpwnam("nobody");
  // Giving a folder to another user needs root; elsewhere the test is skipped.
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root to give a folder away";
  ASSERT_TRUE(QDir().mkdir(folder_));
  const QByteArray path = QFile::encodeName(folder_);
  ASSERT_EQ(chmod(path.constData(), 0700), 0);
  ASSERT_EQ(chown(path.constData(), nobody->pw_uid, nobody->pw_gid), 0);

  SingleInstance instance(folder_);
  EXPECT_EQ(instance.TryClaim(), Claim::kUnusable);
  EXPECT_TRUE(instance.Error().contains(u"belongs to user")) << instance.Error().toStdString();
  EXPECT_FALSE(QFileInfo::exists(instance.LockPath()));
}

TEST_F(SingleInstanceTest, CreatesAMissingFolderPrivateWhateverTheUmask) {
  // 0700 & ~0277 would be 0500, yet the claim must still give 0700.
  const mode_t saved = umask(0277);  // would leave the new folder read-only
  SingleInstance instance(folder_);
  const Claim claim = instance.TryClaim();
  // Restored before any assertion, so a failing assertion leaves no changed umask for later tests.
  umask(saved);
  ASSERT_EQ(claim, Claim::kFirst) << instance.Error().toStdString();
  EXPECT_EQ(Mode(folder_), 0700);
}

// Serves in another process: the probe's socket and lock belong to a live process, then to a
// dead one.
TEST_F(SingleInstanceTest, LockAndSocketOfAKilledInstanceDoNotBlockTheNextStart) {
  ProbeProcess probe(folder_);
  // The probe prints this line once it holds the claim.
  ASSERT_EQ(probe.ReadLine(), QStringLiteral("first"));

  SingleInstance second(folder_);
  ASSERT_EQ(second.TryClaim(), Claim::kOtherRunning);
  EXPECT_TRUE(second.SendHandOver(kMsgOpen, kTagOpen, kGenerousLimit))
      << second.Error().toStdString();
  EXPECT_EQ(probe.ReadLine(), QStringLiteral("handover 5350 4f50454e"));

  // However old its lock file, a live instance keeps it.
  const timeval an_hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  // Sets both access and modification time an hour back: a lock's age alone does not free it while
  // its owner lives.
  ASSERT_EQ(utimes(QFile::encodeName(second.LockPath()).constData(), an_hour_ago), 0);
  EXPECT_EQ(second.TryClaim(), Claim::kOtherRunning);

  // After SIGKILL the lock and socket files remain (asserted below), yet the next start still gets
  // kFirst.
  ASSERT_TRUE(probe.KillHard());
  ASSERT_TRUE(QFileInfo::exists(second.LockPath())) << "the killed probe left its lock";
  ASSERT_TRUE(QFileInfo::exists(second.SocketPath())) << "and its socket";

  SingleInstance next(folder_);
  ASSERT_EQ(next.TryClaim(), Claim::kFirst) << next.Error().toStdString();
  QSignalSpy received(&next, &SingleInstance::HandOverReceived);
  // The instance that once got kOtherRunning now reaches the new first instance through the same
  // socket path.
  EXPECT_TRUE(WhileServing([&] { return second.SendHandOver(kMsgKill, kTagKill, 5s); }))
      << second.Error().toStdString();
  ASSERT_TRUE(WaitForCount(received, 1));
  EXPECT_EQ(received[0][0].toUInt(), kMsgKill);
}

TEST_F(SingleInstanceTest, TakesOverALockFileWithoutAnOwner) {
  // Made private beforehand so the folder itself passes the trust checks and only the lock file is
  // in question.
  ASSERT_TRUE(QDir().mkdir(folder_));
  ASSERT_EQ(chmod(QFile::encodeName(folder_).constData(), 0700), 0);
  SingleInstance instance(folder_);
  // Its writer died before it wrote its pid, a while ago.
  {
    QFile lock(instance.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  }
  const timeval a_minute_ago[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
  ASSERT_EQ(utimes(QFile::encodeName(instance.LockPath()).constData(), a_minute_ago), 0);
  EXPECT_EQ(instance.TryClaim(), Claim::kFirst) << instance.Error().toStdString();
}

// Root can make a peer of another user reach the socket; the peer's uid must still keep it out.
TEST_F(SingleInstanceTest, IgnoresAPeerOfAnotherUser) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root to act as another user";
  SingleInstance first(folder_);
  ASSERT_EQ(first.TryClaim(), Claim::kFirst) << first.Error().toStdString();
  QSignalSpy received(&first, &SingleInstance::HandOverReceived);
  const QByteArray socket_path = QFile::encodeName(first.SocketPath());
  const QByteArray record = Bytes({kMsgKill, kTagKill});
  // Forks a child that drops to nobody and tries a raw handover. The parent polls waitpid inside
  // qWaitFor so its loop keeps serving the socket while the child waits. Exit 3 means the drop
  // failed, 4 a short send, and -1 that the child did not exit normally in time.
  const auto try_as_nobody = [&] {
    const pid_t child = fork();
    if (child == 0) {
      // Only system calls from here: exit 2 when it cannot connect, 1 when the record was
      // taken, 0 when the connection was closed without a reply.
      if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, socket_path.constData(),
                  static_cast<std::size_t>(socket_path.size()));
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) _exit(2);
      // 8 bytes: exactly one whole record.
      if (send(fd, record.constData(), 8, MSG_NOSIGNAL) != 8) _exit(4);
      char reply = 0;
      _exit(recv(fd, &reply, 1, 0) == 1 ? 1 : 0);
    }
    int status = -1;
    const bool ended =
        QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, kGuardMs);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  // With the folder at 0700, nobody cannot reach the socket, so connect fails.
  EXPECT_EQ(try_as_nobody(), 2) << "the private folder keeps it out";
  // Open the way as a careless setup might; the peer check is what is left.
  for (const QString& folder : {dir_.path(), folder_})
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0711), 0);
  // 0711 on both folders lets others pass through without listing, and 0777 lets them connect;
  // only the peer check now refuses the record.
  ASSERT_EQ(chmod(socket_path.constData(), 0777), 0);
  EXPECT_EQ(try_as_nobody(), 0) << "closed without a reply";
  QCoreApplication::processEvents();
  EXPECT_EQ(received.size(), 0);
}

// XDG_RUNTIME_DIR is used, with "/tarvik" added and extra trailing slashes dropped, only when it
// names an existing directory of this user. Empty, relative, a file or a missing path all fall
// back to /tmp/tarvik-<euid>, e.g. /tmp/tarvik-1000 for euid 1000.
TEST(InstanceFolderTest, FollowsTheRuntimeFolderOnlyWhenItIsTheUsers) {
  EnsureApplication();
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  const QString fallback = QStringLiteral("/tmp/tarvik-%1").arg(geteuid());
  const QString file = runtime.filePath(QStringLiteral("file"));
  {
    QFile touch(file);
    ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
  }
  const struct {
    QByteArray value;
    QString expected;
  } cases[] = {
      {QFile::encodeName(runtime.path()), runtime.path() + QStringLiteral("/tarvik")},
      {QFile::encodeName(runtime.path()) + "//", runtime.path() + QStringLiteral("/tarvik")},
      {"", fallback},
      {"relative/run", fallback},
      {QFile::encodeName(file), fallback},
      {QFile::encodeName(runtime.filePath(QStringLiteral("missing"))), fallback},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.value.toStdString());
    qputenv("XDG_RUNTIME_DIR", test_case.value);
    EXPECT_EQ(DefaultInstanceFolder(), test_case.expected);
  }
  // What sudo leaves behind: the variable names the invoking user's folder.
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0 && nobody != nullptr) {
    // The directory now belongs to nobody, so the variable no longer names this user's folder.
    ASSERT_EQ(chown(QFile::encodeName(runtime.path()).constData(), nobody->pw_uid, 0), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(DefaultInstanceFolder(), fallback);
  }
  // Puts back the value read at the start of the test.
  qputenv("XDG_RUNTIME_DIR", saved);
}

// Each record encodes as exactly 8 bytes, compared here with fixed expected bytes. Decoding an
// encoded record gives back its message and wparam, here 7.
TEST(HandOverRecordTest, IsTwoLittleEndianWords) {
  EXPECT_EQ(Bytes({kMsgOpen, kTagOpen}), QByteArray("\x50\x53\x00\x00NEPO", 8));
  EXPECT_EQ(Bytes({kMsgKill, kTagKill}), QByteArray("\x4B\x4D\x00\x00KILL", 8));
  const std::optional<HandOverRecord> decoded = DecodeHandOver(Bytes({kMsgTimeChange, 7}));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->message, kMsgTimeChange);
  EXPECT_EQ(decoded->wparam, 7u);
}

}  // namespace
}  // namespace tarvik::app
