// One running instance per user. The first instance takes a lock file and listens on a local
// socket in a folder only its user can open; a later start finds the lock taken, hands its
// request (bring up the window, or exit) to the first instance over the socket and ends.
//
// The folder: $XDG_RUNTIME_DIR/tarvik when XDG_RUNTIME_DIR names an absolute folder of this
// user, else /tmp/tarvik-<uid>. It is created with mode 0700. One that already exists must be
// a real folder (not a link) of this user with mode 0700; anything else is refused, because
// someone else may have planted it to read or block the hand-over. It holds:
//   Tarvik_Mutex_Q7M.lock   the lock (QLockFile: pid, program and host of the first instance)
//   Tarvik_Mutex_Q7M        the first instance's socket
// A lock whose process is gone (killed with SIGKILL, say) is taken over, and the socket such a
// process left behind is replaced, so neither ever blocks the next start.
//
// Hand-over record, sent by the later start, exactly 8 bytes:
//   offset 0  u32 little-endian  message: kMsgOpen, kMsgKill or kMsgTimeChange
//   offset 4  u32 little-endian  wParam: any value (the window checks it)
// Reply: the single byte kHandOverTaken when the record was taken; the first instance then
// closes the connection. Anything else -- fewer or more bytes, an unknown message, a client
// that stays silent past the client limit, a peer of another user -- is closed without a reply
// and delivers nothing.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/main_ids.h"

class QLocalServer;
class QLockFile;
class QLocalSocket;

namespace tarvik::app {

// The hand-over messages a running instance takes (app/main_ids.h): kMsgOpen (a later start:
// show the window), kMsgKill ("/Kill": exit as by the Close button), kMsgTimeChange (Apply).

// What a later start gives the running instance to answer: short enough that a start never
// seems to hang, long enough for a first instance that is busy with the keyboard for a moment.
inline constexpr std::chrono::milliseconds kHandOverLimit{500};

inline constexpr std::size_t kHandOverRecordSize = 8;
inline constexpr char kHandOverTaken = 0x06;

struct HandOverRecord {
  uint32_t message = 0;
  uint32_t wparam = 0;
};

[[nodiscard]] std::array<char, kHandOverRecordSize> EncodeHandOver(HandOverRecord record);
// The record when bytes are exactly one record of a message listed above; nothing otherwise.
[[nodiscard]] std::optional<HandOverRecord> DecodeHandOver(const QByteArray& bytes);

// The folder described above, without a trailing '/'. Looks at XDG_RUNTIME_DIR's owner only;
// creates nothing.
[[nodiscard]] QString DefaultInstanceFolder();

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Claim {
    kFirst,         // this is the first instance; later starts arrive as HandOverReceived
    kOtherRunning,  // a live process holds the lock: SendHandOver, then end this process
    // The folder, lock or socket cannot be used; Error() says why. Nothing guards the start
    // and nothing can be handed over: report the reason and run on alone.
    kUnusable,
  };

  explicit SingleInstance(QObject* parent = nullptr);
  // folder: where the lock and the socket live (tests give a folder of their own).
  explicit SingleInstance(QString folder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the lock and starts listening (replacing a socket a dead instance left). A second
  // call after kFirst returns kFirst again.
  [[nodiscard]] Claim TryClaim();

  // Sends one record to the running instance and waits for its reply, all within limit (a
  // busy or stuck first instance makes this false, never a hang). True when it took the
  // record. A record the first instance reads after the limit is still acted on there.
  [[nodiscard]] bool SendHandOver(uint32_t message, uint32_t wparam,
                                  std::chrono::milliseconds limit);

  // Stops listening, drops open connections and releases the lock; the exit path calls it.
  // Records read but not yet delivered are dropped.
  void Release();

  // How long a connected client may take to send its whole record before it is dropped.
  void SetClientLimit(std::chrono::milliseconds limit) { client_limit_ = limit; }

  [[nodiscard]] bool IsFirst() const { return server_ != nullptr; }
  [[nodiscard]] const QString& Folder() const { return folder_; }
  [[nodiscard]] QString LockPath() const;
  [[nodiscard]] QString SocketPath() const;
  // Why the last TryClaim gave kUnusable or the last SendHandOver gave false.
  [[nodiscard]] const QString& Error() const { return error_; }

 signals:
  // A later start's record, on the thread that owns this object (the UI thread), from the
  // event loop.
  void HandOverReceived(quint32 message, quint32 wparam);

 private:
  [[nodiscard]] bool Listen();
  void AcceptConnections();
  void Serve(QLocalSocket* socket);
  void Deliver(HandOverRecord record);

  QString folder_;
  QString error_;
  std::chrono::milliseconds client_limit_{1000};
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
  QSet<QObject*> connections_;
};

}  // namespace tarvik::app
