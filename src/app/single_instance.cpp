#include "app/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include "platform/little_endian.h"

namespace tarvik::app {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr char kInstanceName[] = "Tarvik_Mutex_Q7M";
// A busy first instance takes a while to listen or to accept; the client tries again this often.
constexpr milliseconds kConnectRetry{10};
// Connections served at once; more are closed at once (only this user can connect at all).
constexpr int kMaxConnections = 8;
// Qt writes its owner into a new lock file right after creating it. A lock file it cannot judge
// (its writer died in between, or it names another host) is looked at again once it is older
// than this; it is removed only when no process holds its lock.
constexpr qint64 kUnjudgedLockAgeSeconds = 5;
// With access options, QLocalServer binds in a temporary folder named after the socket path
// plus six characters and renames the socket "s" in it.
constexpr std::size_t kServerPathReserve = 8;

QString Reason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// Empty when path is a real folder (not a link) of this user with mode 0700, else what is wrong.
QString CheckPrivateFolder(const QString& path) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return Reason(errno);
  if (S_ISLNK(info.st_mode)) return QStringLiteral("it is a symbolic link, not a folder");
  if (!S_ISDIR(info.st_mode)) return QStringLiteral("it is not a folder");
  if (info.st_uid != geteuid()) {
    return QStringLiteral("it belongs to user %1, not to user %2").arg(info.st_uid).arg(geteuid());
  }
  if ((info.st_mode & 0777) != 0700) {
    return QStringLiteral("its mode is %1, not 0700").arg(info.st_mode & 0777, 4, 8, QChar(u'0'));
  }
  return {};
}

// Creates the folder (mode 0700) when missing; true when it is then private to this user.
bool PreparePrivateFolder(const QString& path, QString* error) {
  const QByteArray native = QFile::encodeName(path);
  if (mkdir(native.constData(), 0700) == 0) {
    // The umask may have taken bits away; the folder is new and ours.
    if (chmod(native.constData(), 0700) != 0) {
      *error = QStringLiteral("cannot set the mode of %1: %2").arg(path, Reason(errno));
      return false;
    }
  } else if (errno != EEXIST) {
    *error = QStringLiteral("cannot create the instance folder %1: %2").arg(path, Reason(errno));
    return false;
  }
  const QString problem = CheckPrivateFolder(path);
  if (!problem.isEmpty()) {
    *error = QStringLiteral("refusing the instance folder %1: %2").arg(path, problem);
    return false;
  }
  return true;
}

std::optional<uid_t> PeerUid(qintptr descriptor) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof(credentials)) {
    return std::nullopt;
  }
  return credentials.uid;
}

// Takes the lock; a lock of a process that is gone is taken over.
bool TakeLock(QLockFile& lock) {
  lock.setStaleLockTime(0);  // a live first instance keeps its lock however long it runs
  if (lock.tryLock(0)) return true;
  if (lock.error() != QLockFile::LockFailedError) return false;
  const QFileInfo file(lock.fileName());
  if (file.lastModified().secsTo(QDateTime::currentDateTime()) < kUnjudgedLockAgeSeconds) {
    return false;
  }
  // A live owner holds an flock on the lock file, so this fails for it.
  return lock.removeStaleLockFile() && lock.tryLock(0);
}

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, 60'000));
}

// Waits for events on fd until the deadline; false when it passed or poll failed.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Connects without blocking; retries while the first instance is not listening yet or its
// queue is full, until the deadline.
Descriptor Connect(const sockaddr_un& address, Clock::time_point deadline, QString* error) {
  for (;;) {
    Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) {
      *error = QStringLiteral("cannot make a socket: %1").arg(Reason(errno));
      return {};
    }
    int result = connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (result != 0 && errno == EINPROGRESS && WaitFor(fd.get(), POLLOUT, deadline)) {
      socklen_t size = sizeof(result);
      if (getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &result, &size) != 0) result = errno;
      errno = result;
    }
    if (result == 0) return fd;
    const int failure = errno;
    const bool worth_retrying = failure == ENOENT || failure == ECONNREFUSED || failure == EAGAIN;
    if (!worth_retrying || Clock::now() >= deadline) {
      *error = QStringLiteral("cannot reach the running instance: %1").arg(Reason(failure));
      return {};
    }
    std::this_thread::sleep_for(
        std::min<milliseconds>(kConnectRetry, milliseconds(MillisecondsLeft(deadline))));
  }
}

bool SendAll(int fd, const char* data, std::size_t size, Clock::time_point deadline) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent > 0) {
      data += sent;
      size -= static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && errno == EAGAIN) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// One client of the first instance: reads one record within the client limit, answers and
// closes, or drops the client.
class HandOverConnection : public QObject {
 public:
  using Taken = std::function<void(HandOverRecord)>;

  HandOverConnection(QLocalSocket* socket, milliseconds limit, Taken taken, QObject* parent)
      : QObject(parent), socket_(socket), taken_(std::move(taken)) {
    socket_->setParent(this);
    // One byte past a record is enough to tell junk.
    socket_->setReadBufferSize(static_cast<qint64>(kHandOverRecordSize) + 1);
    connect(socket_, &QLocalSocket::readyRead, this, &HandOverConnection::Read);
    connect(socket_, &QLocalSocket::disconnected, this, &HandOverConnection::Drop);
    connect(socket_, &QLocalSocket::errorOccurred, this, &HandOverConnection::Drop);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &HandOverConnection::Drop);
    timer_.start(limit);
    Read();  // bytes may have arrived before the signals were connected
  }

  void Drop() {
    if (dropped_) return;
    dropped_ = true;
    timer_.stop();
    socket_->abort();
    deleteLater();
  }

 private:
  void Read() {
    if (dropped_ || answered_) return;
    const auto wanted = static_cast<qint64>(kHandOverRecordSize) + 1 - received_.size();
    received_ += socket_->read(wanted);
    if (received_.size() < static_cast<qsizetype>(kHandOverRecordSize)) return;
    const std::optional<HandOverRecord> record =
        received_.size() == static_cast<qsizetype>(kHandOverRecordSize) ? DecodeHandOver(received_)
                                                                        : std::nullopt;
    if (!record) {
      Drop();
      return;
    }
    answered_ = true;
    socket_->write(&kHandOverTaken, 1);
    socket_->flush();
    socket_->disconnectFromServer();  // the timer still ends it if the client never reads
    taken_(*record);
  }

  QLocalSocket* socket_;
  Taken taken_;
  QTimer timer_;
  QByteArray received_;
  bool answered_ = false;
  bool dropped_ = false;
};

}  // namespace

std::array<char, kHandOverRecordSize> EncodeHandOver(HandOverRecord record) {
  std::array<uint8_t, kHandOverRecordSize> bytes{};
  platform::PutU32(bytes.data(), record.message);
  platform::PutU32(bytes.data() + 4, record.wparam);
  std::array<char, kHandOverRecordSize> out{};
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

std::optional<HandOverRecord> DecodeHandOver(const QByteArray& bytes) {
  if (bytes.size() != static_cast<qsizetype>(kHandOverRecordSize)) return std::nullopt;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  const HandOverRecord record{platform::GetU32(data), platform::GetU32(data + 4)};
  switch (record.message) {
    case kMsgOpen:
    case kMsgKill:
    case kMsgTimeChange:
      return record;
    default:
      return std::nullopt;
  }
}

QString DefaultInstanceFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat info {};
  // Under sudo the variable may still name the invoking user's folder: use it only when it is ours.
  if (runtime.startsWith('/') && stat(runtime.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
      info.st_uid == geteuid()) {
    return QDir::cleanPath(QFile::decodeName(runtime)) + QStringLiteral("/tarvik");
  }
  return QStringLiteral("/tmp/tarvik-%1").arg(geteuid());
}

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(DefaultInstanceFolder(), parent) {}

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
  Release();
}

QString SingleInstance::LockPath() const {
  return folder_ + u'/' + QLatin1String(kInstanceName) + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath() const {
  return folder_ + u'/' + QLatin1String(kInstanceName);
}

SingleInstance::Claim SingleInstance::TryClaim() {
  if (IsFirst()) return Claim::kFirst;
  error_.clear();
  if (!PreparePrivateFolder(folder_, &error_)) return Claim::kUnusable;
  if (QFile::encodeName(SocketPath()).size() + kServerPathReserve >=
      sizeof(sockaddr_un::sun_path)) {
    error_ = QStringLiteral("the socket path %1 is too long").arg(SocketPath());
    return Claim::kUnusable;
  }
  auto lock = std::make_unique<QLockFile>(LockPath());
  if (!TakeLock(*lock)) {
    if (lock->error() == QLockFile::LockFailedError) return Claim::kOtherRunning;
    error_ = QStringLiteral("cannot take the lock file %1 (QLockFile error %2)")
                 .arg(LockPath())
                 .arg(static_cast<int>(lock->error()));
    return Claim::kUnusable;
  }
  lock_ = std::move(lock);
  if (!Listen()) {
    lock_->unlock();
    lock_.reset();
    return Claim::kUnusable;
  }
  return Claim::kFirst;
}

bool SingleInstance::Listen() {
  // Holding the lock, any socket here is one a dead instance left.
  QLocalServer::removeServer(SocketPath());
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(SocketPath())) {
    error_ = QStringLiteral("cannot listen on %1: %2").arg(SocketPath(), server->errorString());
    return false;
  }
  connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
  server_ = std::move(server);
  return true;
}

void SingleInstance::AcceptConnections() {
  while (server_ && server_->hasPendingConnections()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    // The private folder already keeps other users out; the peer's uid says so for certain.
    const std::optional<uid_t> peer = PeerUid(socket->socketDescriptor());
    if (!peer || *peer != geteuid() || connections_.size() >= kMaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    Serve(socket);
  }
}

void SingleInstance::Serve(QLocalSocket* socket) {
  auto* connection = new HandOverConnection(
      socket, client_limit_, [this](HandOverRecord record) { Deliver(record); }, this);
  connections_.insert(connection);
  connect(connection, &QObject::destroyed, this,
          [this](QObject* gone) { connections_.remove(gone); });
}

void SingleInstance::Deliver(HandOverRecord record) {
  // Emitted from the event loop, so a handler may show a dialog or Release() while no
  // connection is on the stack.
  QMetaObject::invokeMethod(
      this,
      [this, record] {
        if (IsFirst()) emit HandOverReceived(record.message, record.wparam);
      },
      Qt::QueuedConnection);
}

void SingleInstance::Release() {
  if (server_) {
    server_->close();  // removes the socket file while the lock still says it is ours
    server_.reset();
  }
  for (QObject* connection : std::as_const(connections_))
    static_cast<HandOverConnection*>(connection)->Drop();
  connections_.clear();
  if (lock_) {
    lock_->unlock();
    lock_.reset();
  }
}

bool SingleInstance::SendHandOver(uint32_t message, uint32_t wparam, milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  error_.clear();
  // Never talk to a socket in a folder someone else could have planted.
  if (const QString problem = CheckPrivateFolder(folder_); !problem.isEmpty()) {
    error_ = QStringLiteral("refusing the instance folder %1: %2").arg(folder_, problem);
    return false;
  }
  const QByteArray path = QFile::encodeName(SocketPath());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) {
    error_ = QStringLiteral("the socket path %1 is too long").arg(SocketPath());
    return false;
  }
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));

  const Descriptor fd = Connect(address, deadline, &error_);
  if (!fd) return false;
  if (PeerUid(fd.get()) != geteuid()) {
    error_ = QStringLiteral("the instance socket %1 is served by another user").arg(SocketPath());
    return false;
  }
  const auto record = EncodeHandOver({message, wparam});
  if (!SendAll(fd.get(), record.data(), record.size(), deadline)) {
    error_ = QStringLiteral("cannot send to the running instance");
    return false;
  }
  for (;;) {
    if (!WaitFor(fd.get(), POLLIN, deadline)) {
      error_ =
          QStringLiteral("the running instance did not answer within %1 ms").arg(limit.count());
      return false;
    }
    char reply = 0;
    const ssize_t got = recv(fd.get(), &reply, 1, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got == 1 && reply == kHandOverTaken) return true;
    error_ = QStringLiteral("the running instance did not take message 0x%1")
                 .arg(message, 4, 16, QChar(u'0'));
    return false;
  }
}

}  // namespace tarvik::app
