/*
 * Turns a replay into a flat byte block and back, and moves that block to and from disk. Save
 * encodes and hands the bytes to Files. Load reads them and passes them to Decode, which compares
 * magic, version, checksum, limits and exact length before it reads any frame or event. A failed
 * check writes a sentence into problem and returns nothing. Writer and Reader share one byte
 * order, so Encode and Decode must name the same fields in the same order and widths.
 */
#include "engine/input/ReplayFile.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Assert.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'P', 'N', 'C', 'L', 'R', 'P', 'L', 'Y'};
// Magic 8, version 2, zero 2, seed 8, clock 8 and two counts of 4 make 36. These sizes must change
// together with the fields written in Encode, because Decode computes the exact file length from
// them.
constexpr std::size_t kHeaderBytes = 36;
constexpr std::size_t kFrameBytes = 10;
constexpr std::size_t kEventBytes = 24;
constexpr std::size_t kChecksumBytes = 4;
constexpr int kMaxScreenSide = 65535;

// Table-driven, one byte per step with the lowest bit first. The table is built on the first call
// and holds the remainder of each byte value: 128 shifts down to 1 in seven steps, and the eighth
// makes entry 128 equal 0xEDB88320. Empty input gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int bit = 0; bit < 8; ++bit) {
        c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      entries[i] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  // Emits the lowest byte first whatever the host's byte order, and drops bits above the given
  // width: Unsigned(0x1234, 2) appends 0x34, then 0x12.
  void Unsigned(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  }
  void Float(float value) { Unsigned(std::bit_cast<std::uint32_t>(value), 4); }
  void Double(double value) { Unsigned(std::bit_cast<std::uint64_t>(value), 8); }

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads fields in order from bytes whose length has already been checked.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Unsigned(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      // Widened before the shift, because the eighth byte moves up by 56 bits, more than an int
      // holds. The index is not checked here; callers must have proved the length.
      value |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
    }
    return value;
  }
  std::int32_t Int32() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4)));
  }
  float Float() { return std::bit_cast<float>(static_cast<std::uint32_t>(Unsigned(4))); }
  double Double() { return std::bit_cast<double>(Unsigned(8)); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

bool Coordinate(float value) {
  return std::isfinite(value) && std::fabs(value) <= ReplayFile::kMaxCoordinate;
}

}  // namespace

std::vector<std::uint8_t> ReplayFile::Encode(const Replay& replay) {
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + replay.frames.size() * kFrameBytes +
              replay.events.size() * kEventBytes + kChecksumBytes);
  Writer write(out);
  out.insert(out.end(), kMagic.begin(), kMagic.end());
  write.Unsigned(kVersion, 2);
  write.Unsigned(0, 2);
  write.Unsigned(replay.seed, 8);
  write.Unsigned(static_cast<std::uint64_t>(replay.wallClockMicroseconds), 8);
  write.Unsigned(replay.frames.size(), 4);
  write.Unsigned(replay.events.size(), 4);
  for (const Replay::Frame& frame : replay.frames) {
    // Only the low two bytes are written, so 65536 would be stored as 0 and the sum of the counts
    // would no longer match the event total in Decode.
    ENGINE_ASSERT(frame.eventCount <= 0xFFFFu,
                  "ReplayFile::Encode: a frame holds more events than its 16-bit count");
    write.Double(frame.seconds);
    write.Unsigned(frame.eventCount, 2);
  }
  for (const InputEvent& event : replay.events) {
    write.Unsigned(static_cast<std::uint8_t>(event.type), 1);
    write.Unsigned(static_cast<std::uint8_t>(event.key), 1);
    write.Unsigned(0, 2);
    write.Unsigned(static_cast<std::uint32_t>(event.id), 4);
    write.Float(event.position.x);
    write.Float(event.position.y);
    write.Unsigned(static_cast<std::uint32_t>(event.width), 4);
    write.Unsigned(static_cast<std::uint32_t>(event.height), 4);
  }
  // The checksum is computed before its own four bytes are appended, so it covers exactly what
  // Decode hashes as the body.
  write.Unsigned(Crc32(out), 4);
  return out;
}

// Leaves problem untouched on success. The checks run from the cheapest and most general to single
// fields, and each one makes the reads after it possible.
std::optional<Replay> ReplayFile::Decode(std::span<const std::uint8_t> bytes,
                                         std::string& problem) {
  if (bytes.size() < kMagic.size() ||
      std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    problem = "not a replay file (it does not begin with PNCLRPLY)";
    return std::nullopt;
  }
  if (bytes.size() < kHeaderBytes + kChecksumBytes) {
    problem = "the replay is cut short: " + std::to_string(bytes.size()) +
              " bytes, fewer than its header needs";
    return std::nullopt;
  }
  // Starts at the version, just behind the magic. The length test above already covers every
  // header read.
  Reader read(bytes.subspan(kMagic.size()));
  const auto version = static_cast<std::uint16_t>(read.Unsigned(2));
  // Tested before the checksum, so a file of another version is reported as such even if the rest
  // of its layout differs.
  if (version != kVersion) {
    problem = "replay version " + std::to_string(version) +
              " is not one this game reads (it reads version " + std::to_string(kVersion) + ")";
    return std::nullopt;
  }
  const std::size_t body = bytes.size() - kChecksumBytes;
  const auto stored = static_cast<std::uint32_t>(Reader(bytes.subspan(body)).Unsigned(4));
  if (stored != Crc32(bytes.first(body))) {
    problem = "the replay is damaged: its checksum does not match its content";
    return std::nullopt;
  }
  // Reading the field also moves the reader on to the seed, so this cannot be dropped without
  // skipping two bytes.
  if (read.Unsigned(2) != 0) {
    problem = "the replay's reserved field is not zero";
    return std::nullopt;
  }
  Replay replay;
  replay.seed = read.Unsigned(8);
  replay.wallClockMicroseconds = static_cast<std::int64_t>(read.Unsigned(8));
  const auto frameCount = static_cast<std::uint32_t>(read.Unsigned(4));
  const auto eventCount = static_cast<std::uint32_t>(read.Unsigned(4));
  // Bounds both counts before anything is sized by them, which caps the memory a file can ask for.
  if (frameCount > kMaxFrames || eventCount > kMaxEvents) {
    problem = "the replay claims " + std::to_string(frameCount) + " frames and " +
              std::to_string(eventCount) + " events, more than a replay holds";
    return std::nullopt;
  }
  // Two frames and three events take 36 + 20 + 72 + 4 = 132 bytes. Once the size matches, the
  // loops below stay within the bytes without checks of their own.
  const std::size_t expected = kHeaderBytes + std::size_t{frameCount} * kFrameBytes +
                               std::size_t{eventCount} * kEventBytes + kChecksumBytes;
  if (bytes.size() != expected) {
    problem = "the replay is " + std::to_string(bytes.size()) + " bytes long where its " +
              std::to_string(frameCount) + " frames and " + std::to_string(eventCount) +
              " events take " + std::to_string(expected);
    return std::nullopt;
  }

  replay.frames.resize(frameCount);
  // 64 bits wide, since 2^24 frames of up to 65535 events would overflow a 32-bit sum.
  std::uint64_t counted = 0;
  for (std::uint32_t i = 0; i < frameCount; ++i) {
    Replay::Frame& frame = replay.frames[i];
    frame.seconds = read.Double();
    frame.eventCount = static_cast<std::uint32_t>(read.Unsigned(2));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(frame.seconds >= 0.0 && frame.seconds <= kMaxFrameSeconds)) {
      problem = "frame " + std::to_string(i) + " of the replay has a real time outside 0 to " +
                std::to_string(static_cast<int>(kMaxFrameSeconds)) + " seconds";
      return std::nullopt;
    }
    counted += frame.eventCount;
  }
  // ReplayInput advances through the events by these counts without checking, so a larger sum
  // would carry it past the end of the list.
  if (counted != eventCount) {
    problem = "the replay's frames hold " + std::to_string(counted) + " events, not the " +
              std::to_string(eventCount) + " it lists";
    return std::nullopt;
  }

  replay.events.resize(eventCount);
  for (std::uint32_t i = 0; i < eventCount; ++i) {
    InputEvent& event = replay.events[i];
    const auto type = static_cast<std::uint8_t>(read.Unsigned(1));
    const auto key = static_cast<std::uint8_t>(read.Unsigned(1));
    const auto padding = read.Unsigned(2);
    event.id = read.Int32();
    event.position.x = read.Float();
    event.position.y = read.Float();
    event.width = read.Int32();
    event.height = read.Int32();
    const std::string which = "event " + std::to_string(i) + " of the replay ";
    // ScreenSize is the last enumerator, with value 9, so 10 and above are refused before the
    // number is cast to the enum.
    if (type > static_cast<std::uint8_t>(InputEvent::Type::ScreenSize)) {
      problem = which + "has an unknown type " + std::to_string(type);
      return std::nullopt;
    }
    if (key >= static_cast<std::uint8_t>(Key::Count) || padding != 0) {
      problem = which + "names no key the game knows";
      return std::nullopt;
    }
    if (!Coordinate(event.position.x) || !Coordinate(event.position.y)) {
      problem = which + "lies outside any screen";
      return std::nullopt;
    }
    if (event.width < 0 || event.width > kMaxScreenSide || event.height < 0 ||
        event.height > kMaxScreenSide) {
      problem = which + "has a screen size outside 0 to 65535 pixels";
      return std::nullopt;
    }
    event.type = static_cast<InputEvent::Type>(type);
    event.key = static_cast<Key>(key);
  }
  return replay;
}

bool ReplayFile::Save(const std::filesystem::path& path, const Replay& replay) {
  return Files::WriteAllBytes(path, Encode(replay));
}

std::optional<Replay> ReplayFile::Load(const std::filesystem::path& path, std::string& problem) {
  const auto bytes = Files::ReadAllBytes(path);
  if (!bytes) {
    problem = "the replay " + path.string() + " cannot be read";
    return std::nullopt;
  }
  auto replay = Decode(*bytes, problem);
  if (!replay) {
    // Puts the path in front of Decode's sentence, which knows only the bytes.
    problem = path.string() + ": " + problem;
  }
  return replay;
}

}  // namespace engine
