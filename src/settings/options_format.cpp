#include "settings/options_format.h"

#include <algorithm>

namespace solvane {
namespace {

constexpr std::size_t kFieldSize = 4;

// The record's fields in file order, after the signature.
constexpr std::array kFields = {&SOptions::deleteSentCopies, &SOptions::sourceAction,
                                &SOptions::delaySeconds, &SOptions::warnBlankContent,
                                &SOptions::promptOnSendButton};
static_assert(kFieldSize * (1 + kFields.size()) == kOptionsFileSize);

void PutWord(std::uint32_t value, std::uint8_t* out) {
  for (std::size_t i = 0; i < kFieldSize; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Replaces the low bytes of a word with the bytes that are present; the others keep their value.
std::uint32_t OverlayWord(std::uint32_t value, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned shift = static_cast<unsigned>(8 * i);
    value = (value & ~(std::uint32_t{0xFF} << shift)) | (std::uint32_t{bytes[i]} << shift);
  }
  return value;
}

// The bytes of the word at an offset that the file actually holds (possibly none).
std::span<const std::uint8_t> WordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (offset >= bytes.size()) return {};
  return bytes.subspan(offset, std::min(kFieldSize, bytes.size() - offset));
}

}  // namespace

OptionsBytes EncodeOptions(const SOptions& options) {
  OptionsBytes bytes{};
  PutWord(kOptionsSignature, bytes.data());
  for (std::size_t i = 0; i < kFields.size(); ++i)
    PutWord(static_cast<std::uint32_t>(options.*kFields[i]), bytes.data() + kFieldSize * (i + 1));
  return bytes;
}

bool DecodeOptions(std::span<const std::uint8_t> bytes, SOptions& options) {
  if (OverlayWord(0, WordAt(bytes, 0)) != kOptionsSignature) return false;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    std::int32_t& field = options.*kFields[i];
    field = static_cast<std::int32_t>(
        OverlayWord(static_cast<std::uint32_t>(field), WordAt(bytes, kFieldSize * (i + 1))));
  }
  return true;
}

}  // namespace solvane
