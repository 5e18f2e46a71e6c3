// PNG and JPEG decoding for every back end. Damaged input of any kind ends in
// an AssetError, never in a crash or a leak.
#include <cstring>
#include <new>

#include "pictures/decoders.h"
#include "platform/platform.h"

namespace vs {

namespace {

bool IsPng(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool IsJpeg(const std::vector<std::uint8_t>& b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

std::optional<Platform::HostPicture> HostDecoded(const std::string& name) {
  Platform* host = InstalledPlatform();
  return host ? host->HostDecoded(name) : std::nullopt;
}

// The host's pixels stand in for the game's own decoding, once the file has
// passed the game's checks and the host agrees with its header on the size.
Picture FromHost(Picture checked, const Platform::HostPicture& host, const std::string& name,
                 const char* kind) {
  if (!host.decoded)
    FailPicture(name, std::string("damaged ") + kind + " (its image data cannot be decoded)");
  if (host.width != checked.width || host.height != checked.height)
    FailPicture(name, "damaged (its header and its pixels disagree on its size)");
  checked.hostName = name;
  return checked;
}

}  // namespace

void FailPicture(const std::string& name, const std::string& why) {
  throw AssetError("cannot use picture " + name + ": " + why, name);
}

bool WithinLimits(long w, long h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

std::string SizeProblem(long w, long h) {
  return "declares " + std::to_string(w) + " x " + std::to_string(h) +
         " pixels, beyond what the game accepts (" + std::to_string(kMaxPixels) +
         " pixels, sides up to " + std::to_string(kMaxSide) + ")";
}

Picture DecodePicture(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  try {
    const auto host = HostDecoded(name);
    if (IsPng(bytes)) return host ? FromHost(CheckPngForHost(bytes, name), *host, name, "PNG")
                                  : DecodePng(bytes, name);
    if (IsJpeg(bytes)) return host ? FromHost(CheckJpegForHost(bytes, name), *host, name, "JPEG")
                                   : DecodeJpeg(bytes, name);
  } catch (const std::bad_alloc&) {
    FailPicture(name, "not enough memory to decode it");
  }
  FailPicture(name, "neither PNG nor JPEG");
}

void MaskBlack(Picture& pic) {
  if (pic.hasAlpha) return;
  for (std::size_t i = 0; i + 3 < pic.rgba.size(); i += 4) {
    if (pic.rgba[i] == 0 && pic.rgba[i + 1] == 0 && pic.rgba[i + 2] == 0) pic.rgba[i + 3] = 0;
  }
}

}  // namespace vs
