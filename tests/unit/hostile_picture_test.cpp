// Pictures built to exhaust a decoder: each is decoded in a child process
// whose address space is capped at 256 MB above what it already uses and
// whose CPU time is capped far above what a refusal takes, so a decoder that
// allocates for a declared size or inflates without end dies instead of
// passing slowly.
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include "hostile_pictures.h"
#include "pictures/image.h"
#include "stb_pictures.h"

namespace vs {
namespace {

constexpr long kMemoryBudget = 256L << 20;
// The bombs below kept the old decoders busy for more than 20 s; a picture
// refused or decoded as it should be takes well under a tenth of a second.
constexpr rlim_t kCpuSeconds = 5;

struct Outcome {
  bool decoded = false;
  int width = 0;
  std::string message;  // the AssetError's, or how the child died
};

long VirtualBytesInUse() {
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * sysconf(_SC_PAGESIZE);
}

void LimitChild() {
  const rlimit as{static_cast<rlim_t>(VirtualBytesInUse() + kMemoryBudget),
                  static_cast<rlim_t>(VirtualBytesInUse() + kMemoryBudget)};
  setrlimit(RLIMIT_AS, &as);
  const rlimit cpu{kCpuSeconds, kCpuSeconds};
  setrlimit(RLIMIT_CPU, &cpu);
}

using Decoder = Picture (*)(const Bytes&, const std::string&);

// The child writes "D<width>" or "E<message>" to the pipe.
void DecodeAndReport(Decoder decode, const Bytes& bytes, int fd) {
  LimitChild();
  std::string report;
  try {
    report = "D" + std::to_string(decode(bytes, "gfx/hostile.png").width);
  } catch (const AssetError& e) {
    report = std::string("E") + e.what();
  } catch (const std::exception& e) {
    report = std::string("X") + e.what();
  }
  if (write(fd, report.data(), report.size()) < 0) _exit(2);
  _exit(0);
}

Outcome DecodeInChild(Decoder decode, const Bytes& bytes) {
  int fds[2];
  if (pipe(fds) != 0) return {false, 0, "no pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    DecodeAndReport(decode, bytes, fds[1]);
  }
  close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return {false, 0, "child killed by signal " + std::to_string(WTERMSIG(status))};
  if (report.empty()) return {false, 0, "child reported nothing"};
  if (report[0] == 'D') return {true, std::stoi(report.substr(1)), ""};
  return {false, 0, report.substr(report[0] == 'E' ? 1 : 0)};
}

struct Hostile {
  const char* name;
  std::function<Bytes()> make;
  int width;            // decodes to this width; 0: refused
  const char* because;  // refused with a message holding this
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class HostilePicture : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostilePicture, DecodesOrFailsWithinBudget) {
  const Hostile& h = GetParam();
  const Bytes bytes = h.make();
  ASSERT_LT(bytes.size(), 16u << 20) << "must stay within the file size the game reads";
  // The desktop's decoders, then the browser build's.
  for (const Decoder decode : {Decoder{DecodePicture}, Decoder{StbDecodePicture}}) {
    SCOPED_TRACE(decode == DecodePicture ? "libpng and libjpeg" : "stb_image");
    const Outcome o = DecodeInChild(decode, bytes);
    if (h.width > 0) {
      EXPECT_TRUE(o.decoded) << o.message;
      EXPECT_EQ(o.width, h.width);
      continue;
    }
    ASSERT_FALSE(o.decoded);
    EXPECT_NE(o.message.find("gfx/hostile.png"), std::string::npos) << o.message;
    EXPECT_NE(o.message.find(h.because), std::string::npos) << o.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostilePicture,
    ::testing::Values(
        Hostile{"PngDeclaringHugeSize", [] { return RgbaPng(65500, 65500, DeflatedZeros(65501)); },
                0, "65500 x 65500"},
        Hostile{"PngOneLongRow", [] { return RgbaPng(500000, 1, DeflatedZeros(2000001)); }, 0,
                "500000 x 1"},
        // A thousand times its size to inflate, past the rows of a 16 x 16 picture.
        Hostile{"PngDataGoingOnPastItsRows", [] { return RgbaPng(16, 16, EndlessZeros(16, 16, 15 << 20)); },
                16, ""},
        Hostile{"PngWithThousandsOfTextBombs",
                [] { return RgbaPng(1, 1, DeflatedZeros(5), std::vector<Bytes>(1500, ZtxtChunk(8 << 20))); },
                1, ""},
        Hostile{"JpegDeclaringHugeSize",
                [] { return WithJpegSize(ProgressiveJpeg(64, 64), 65500, 65500); }, 0, "65500 x 65500"},
        Hostile{"JpegWithHundredsOfScans", [] { return ProgressiveJpeg(1024, 1024, true); }, 0,
                "scans"},
        // The largest pictures the game takes still fit the budget.
        Hostile{"LargestProgressiveJpeg", [] { return ProgressiveJpeg(2048, 2048); }, 2048, ""},
        Hostile{"LargestPng",
                [] { return RgbaPng(4096, 1024, DeflatedZeros(1024 * (4096 * 4 + 1))); }, 4096, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vs
