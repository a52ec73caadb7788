#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/options.h"

namespace solvane {

// "options.dat": a 4-byte signature, then the five fields of SOptions in order, every value a
// little-endian 32-bit integer. No version, checksum or padding.
inline constexpr std::uint32_t kOptionsSignature = 0xCEFC0467;
inline constexpr std::size_t kOptionsFileSize = 24;

using OptionsBytes = std::array<std::uint8_t, kOptionsFileSize>;

// The file's bytes for a record; the same on every platform, whatever its byte order.
OptionsBytes EncodeOptions(const SOptions& options);

// Takes the leading bytes of a file into the record. The signature is read into a word that starts
// as 0, so a file shorter than 4 bytes cannot match; on a mismatch the record is left alone and the
// result is false. Bytes past the end of a short file are not there to be read: the fields, or the
// upper bytes of the field, they would have filled keep their previous values. Bytes past the 24th
// are ignored.
bool DecodeOptions(std::span<const std::uint8_t> bytes, SOptions& options);

}  // namespace solvane
