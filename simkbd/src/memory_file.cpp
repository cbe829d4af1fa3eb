/*
 * Reads and writes the memory file. The file is a 24-byte little-endian header (magic, version,
 * header size, payload size, CRC-32 of the payload, a zero word) followed by the configuration
 * block, layout, key tables, lighting, colours, one gbank byte and the macro area, in that order.
 * Loading separates files that are not memory files at all (refused) from memory files that fail a
 * check (damaged), and it fills the caller's Memory only when every check passes. Saving writes a
 * new temporary file beside the target, syncs it and renames it over the target, so a reader sees
 * either the whole old file or the whole new one.
 */
#include "simkbd/memory_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace simkbd {
namespace {

constexpr char kMagic[8] = {'T', 'V', 'K', 'S', 'M', 'E', 'M', '1'};
constexpr uint16_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 24;
// The trailing 1 is the gbank byte.
constexpr std::size_t kFixedPayloadBytes =
    kConfigBytes + kLayoutBytes + kKeyTableAreaBytes + kLightingPageBytes + kColourAreaBytes + 1;
// Larger than any file this format can describe (byte 11 is at most 255 units).
constexpr std::size_t kMaxFileBytes = kHeaderBytes + kFixedPayloadBytes + 255 * kMacroUnitBytes;
constexpr int kTempNameTries = 100;

// Bitwise reflected CRC-32, starting from all ones and inverted at the end. 0u - (crc & 1u) is all
// ones when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

uint16_t GetU16(std::span<const uint8_t> in, std::size_t at) {
  return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

// Each byte is widened to 32 bits before shifting, so the top byte is never shifted through a
// signed int.
uint32_t GetU32(std::span<const uint8_t> in, std::size_t at) {
  return static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8 |
         static_cast<uint32_t>(in[at + 2]) << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

template <typename Container>
void Append(std::vector<uint8_t>& out, const Container& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Copies into.size() bytes starting at offset at and returns the next offset; staying in bounds
// depends on the size checks made before it is called.
template <typename Array>
std::size_t Take(std::span<const uint8_t> in, std::size_t at, Array& into) {
  std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), into.size(), into.begin());
  return at + into.size();
}

// Handles partial writes and retries EINTR; a write of zero bytes counts as a failure, so the loop
// cannot spin.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// "a/b/c" gives "a/b", "/c" gives "/", and a bare "c" gives ".".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

LoadOutcome Refused(std::string why) {
  return {LoadResult::kRefused, std::move(why)};
}

LoadOutcome Damaged(std::string why) {
  return {LoadResult::kDamaged, std::move(why)};
}

// Creates a file of its own beside path: never one that exists, never through a link.
int CreateTemp(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    // Names take the form path.tmp.PID.N. An existing name fails with EEXIST and moves on to the
    // next N; any other error ends the search, leaving errno for the caller and temp naming the
    // last try.
    temp = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(attempt);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::vector<uint8_t> EncodeMemoryFile(const Memory& memory) {
  std::vector<uint8_t> payload;
  payload.reserve(kFixedPayloadBytes + memory.macros.size());
  Append(payload, memory.config);
  Append(payload, memory.layout);
  Append(payload, memory.key_tables);
  Append(payload, memory.lighting);
  Append(payload, memory.colours);
  payload.push_back(memory.gbank ? 1 : 0);
  Append(payload, memory.macros);

  std::vector<uint8_t> file(std::begin(kMagic), std::end(kMagic));
  PutU16(file, kVersion);
  PutU16(file, static_cast<uint16_t>(kHeaderBytes));
  PutU32(file, static_cast<uint32_t>(payload.size()));
  PutU32(file, Crc32(payload));
  // The last header word is written as zero, and decoding never reads it.
  PutU32(file, 0);
  Append(file, payload);
  return file;
}

LoadOutcome DecodeMemoryFile(std::span<const uint8_t> file, Memory& memory) {
  // Checks run in order: a wrong magic is refused, a short header is damaged, an unknown version
  // is refused, and the size, CRC and macro-size checks report damage.
  if (file.size() < std::size(kMagic) ||
      !std::equal(std::begin(kMagic), std::end(kMagic), file.begin())) {
    return Refused("not a memory file (it does not begin with TVKSMEM1)");
  }
  if (file.size() < kHeaderBytes) return Damaged("cut short inside its header");
  const uint16_t version = GetU16(file, 8);
  if (version != kVersion) {
    return Refused("memory file format version " + std::to_string(version) +
                   "; this simulator reads version " + std::to_string(kVersion));
  }
  if (GetU16(file, 10) != kHeaderBytes) return Damaged("wrong header size");
  // The file size is capped before anything else is sized from it.
  if (file.size() > kMaxFileBytes) return Damaged("larger than any memory file");
  const uint32_t payload_size = GetU32(file, 12);
  // The payload must run exactly to the end of the file and hold at least the fixed areas.
  if (payload_size != file.size() - kHeaderBytes || payload_size < kFixedPayloadBytes) {
    return Damaged("truncated or wrong size");
  }
  const std::span<const uint8_t> payload = file.subspan(kHeaderBytes);
  if (Crc32(payload) != GetU32(file, 16)) return Damaged("checksum mismatch");

  // Decoding goes into a fresh Memory, so the caller's copy is untouched by any failure below.
  Memory loaded;
  std::size_t at = kHeaderBytes;
  at = Take(file, at, loaded.config);
  // The macro size can only be compared once the configuration block has been read: the payload
  // must equal the fixed areas plus MacroBytes().
  if (payload_size != kFixedPayloadBytes + loaded.MacroBytes()) {
    return Damaged("macro area size disagrees with the configuration block");
  }
  at = Take(file, at, loaded.layout);
  at = Take(file, at, loaded.key_tables);
  at = Take(file, at, loaded.lighting);
  at = Take(file, at, loaded.colours);
  loaded.gbank = file[at++] != 0;
  // The remaining bytes, already known to be exactly MacroBytes() long.
  loaded.macros.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
  memory = std::move(loaded);
  return {LoadResult::kLoaded, {}};
}

LoadOutcome LoadMemoryFile(const std::string& path, Memory& memory) {
  // Looked at before it is opened: opening a pipe or a device can block or act.
  struct stat info;
  // A missing file is not refused; it is reported as kMissing for the caller to handle.
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {LoadResult::kMissing, {}};
    return Refused(std::string("cannot examine it: ") + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return Refused(KindOf(info.st_mode) + ", not a memory file");

  // O_NOFOLLOW refuses a symbolic link swapped in after lstat, and O_NONBLOCK keeps the open from
  // waiting on something that is not a plain file.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Refused(std::string("cannot open it: ") + std::strerror(errno));
  // It may have been replaced since it was looked at.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Refused("not a regular file");
  }
  std::vector<uint8_t> file;
  uint8_t chunk[4096];
  bool read_failed = false;
  // Reading stops once the data passes kMaxFileBytes, so an oversized file is read only that far
  // and then rejected by the size check in DecodeMemoryFile.
  while (file.size() <= kMaxFileBytes) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_failed = true;
    if (n <= 0) break;
    file.insert(file.end(), chunk, chunk + n);
  }
  close(fd);
  if (read_failed) return Refused("read error");
  return DecodeMemoryFile(file, memory);
}

bool SaveMemoryFile(const std::string& path, const Memory& memory, std::string& error) {
  std::string temp;
  const int fd = CreateTemp(path, temp);
  if (fd < 0) {
    error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeMemoryFile(memory);
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // close may change errno, so the write or fsync error is kept first.
  const int saved_errno = errno;
  close(fd);
  if (!written) {
    error = "cannot write " + temp + ": " + std::strerror(saved_errno);
    unlink(temp.c_str());
    return false;
  }
  // rename replaces the target in one step; on any failure the temporary file is removed and the
  // target is left as it was.
  if (rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The directory sync is best effort: whether it succeeds does not change the result.
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

}  // namespace simkbd
