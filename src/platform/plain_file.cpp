#include "platform/plain_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vs {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

std::string OverLimit() {
  return "more than the " + std::to_string(kMaxReadBytes >> 20) + " MB any file of the game may have";
}

// Why a file with this status is not read at all; empty when it may be.
std::string Refusal(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return "is " + KindOf(st.st_mode) + ", not a plain file";
  if (st.st_size > kMaxReadBytes)
    return "is " + std::to_string(st.st_size) + " bytes, " + OverLimit();
  return {};
}

std::nullopt_t Refuse(std::string& why, const std::string& reason) {
  why = reason;
  return std::nullopt;
}

// Reads to the end, but stops one byte past the limit: files under /proc
// report a size of 0 and a file can grow while it is read.
bool ReadAll(int fd, std::size_t sizeHint, std::vector<std::uint8_t>& bytes, std::string& why) {
  constexpr std::size_t kCap = static_cast<std::size_t>(kMaxReadBytes) + 1;
  bytes.resize(std::min(kCap, sizeHint + 1));
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got == kCap) {
        why = "holds " + OverLimit();
        return false;
      }
      bytes.resize(std::min(kCap, got * 2));
    }
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

// The rest, on the open file: looked at again, as something else may have
// taken the path's place in between.
std::optional<std::vector<std::uint8_t>> ReadOpen(int fd, std::string& why) {
  struct stat st;
  if (fstat(fd, &st) != 0) return Refuse(why, std::strerror(errno));
  if (std::string r = Refusal(st); !r.empty()) return Refuse(why, r);
  std::vector<std::uint8_t> bytes;
  try {
    if (!ReadAll(fd, static_cast<std::size_t>(st.st_size), bytes, why)) return std::nullopt;
  } catch (const std::bad_alloc&) {
    return Refuse(why, "not enough memory to read it");
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadPlainFile(const std::string& path,
                                                       std::string& why) {
  // Looked at before it is opened: opening some devices already does
  // something, and a FIFO would wait for a writer.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Refuse(why, std::strerror(errno));
  if (std::string r = Refusal(st); !r.empty()) return Refuse(why, r);
  // O_NONBLOCK: a FIFO put there since must not make open wait either.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Refuse(why, std::strerror(errno));
  auto bytes = ReadOpen(fd, why);
  close(fd);
  return bytes;
}

}  // namespace vs
