/*
 * Keeps a binary copy of the level database so that a later load can skip parsing the JSON. The
 * JSON bytes, the block size and the format number are hashed into a key; the copy is used only if
 * its header carries that key and its payload matches the stored length and hash. Otherwise the
 * JSON is parsed and the copy written anew. Writer and Reader must agree field by field, in order
 * and width, so a change to one needs the same change in the other and a raised kFormat.
 */
#include "content/LevelDatabaseCache.h"

#include <bit>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "content/AtomicFile.h"
#include "content/LevelDatabaseFile.h"
#include "engine/platform/DataFolder.h"

namespace salvo {

namespace {

// Raised whenever the layout below changes; a copy of another format is only a miss.
constexpr std::uint32_t kFormat = 1;
constexpr char kMagic[8] = {'S', 'L', 'V', 'L', 'V', 'D', 'B', '\n'};

// A field added to the stored records must be added to the copy too (and kFormat raised).
static_assert(sizeof(BrickInStorage) == 80, "BrickInStorage changed: update the level cache");
static_assert(sizeof(DynamicInStorage) == 40, "DynamicInStorage changed: update the level cache");
// With 8-byte pointers this is typically 8 for the id and its padding, 24 for the vector and 32
// for the optional vector.
static_assert(sizeof(LevelBricksInStorage) == 64,
              "LevelBricksInStorage changed: update the level cache");
// Numbers are copied to and from the file in the machine's own byte order, with no swapping.
static_assert(std::endian::native == std::endian::little, "the copy is little-endian");

// Passing an earlier result as `hash` continues it, as if the pieces were one string. The loop
// variable is unsigned so that bytes from 128 up aren't sign-extended before the xor; the
// multiplication wraps at 64 bits.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Appends values to `out` back to back, without padding or field names, so the reader depends
// entirely on the order of the calls.
class Writer {
 public:
  // The argument's type decides how many bytes are written, which is why callers cast counts,
  // enums and flags to fixed-width types first.
  template <class T>
  void Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
  }
  void Put(Vec3 v) { Put(v.x), Put(v.y), Put(v.z); }
  void Put(Quat q) { Put(q.x), Put(q.y), Put(q.z), Put(q.w); }
  void Put(const LevelBricksInStorage& level) {
    Put(static_cast<std::int32_t>(level.levelId));
    Put(static_cast<std::uint32_t>(level.bricks.size()));
    for (const BrickInStorage& b : level.bricks) {
      Put(static_cast<std::int32_t>(b.brickType));
      Put(b.position), Put(b.rotation);
      Put(static_cast<std::int32_t>(b.toughness));
      // The flag byte keeps an absent path apart from a path that is present but has no points.
      Put(static_cast<std::uint8_t>(b.waypoints.has_value()));
      if (b.waypoints) {
        Put(static_cast<std::uint32_t>(b.waypoints->size()));
        for (const Vec3& p : *b.waypoints)
          Put(p);
      }
      Put(b.moveSpeed);
      // One bit per axis: X and Z locked with Y free gives 1 + 4 = 5.
      Put(static_cast<std::uint8_t>(b.freezeX | (b.freezeY << 1) | (b.freezeZ << 2)));
    }
    Put(static_cast<std::uint8_t>(level.dynamicObjects.has_value()));
    if (level.dynamicObjects) {
      Put(static_cast<std::uint32_t>(level.dynamicObjects->size()));
      for (const DynamicInStorage& d : *level.dynamicObjects) {
        Put(static_cast<std::int32_t>(d.dynamicType));
        Put(d.position), Put(d.rotation);
        Put(d.speed);
        Put(static_cast<std::uint8_t>(d.right));
      }
    }
  }
  std::string out;
};

// Failure is sticky: after one bad read, each later Get returns a zero value and moves nothing.
// Callers can therefore read a whole record and test the state afterwards.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == in_.size(); }

  template <class T>
  T Get() {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    // at_ never passes the end, so the subtraction can't wrap.
    if (!ok_ || in_.size() - at_ < sizeof(T)) {
      ok_ = false;
      return value;
    }
    std::memcpy(&value, in_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  Vec3 GetVec3() {
    // Declarators are initialised from left to right, so the floats are taken in the order they
    // were written.
    float x = Get<float>(), y = Get<float>(), z = Get<float>();
    return {x, y, z};
  }
  Quat GetQuat() {
    float x = Get<float>(), y = Get<float>(), z = Get<float>(), w = Get<float>();
    return {x, y, z, w};
  }
  // A count no larger than what is left could hold (each item at least `itemBytes`).
  std::uint32_t Count(size_t itemBytes) {
    const std::uint32_t n = Get<std::uint32_t>();
    // With 100 bytes left and items of 12, at most 8 fit, so a count of 9 fails. This bounds the
    // reserve calls by the size of the input.
    if (ok_ && n > (in_.size() - at_) / itemBytes) ok_ = false;
    return ok_ ? n : 0;
  }
  template <class Record>
  void Fill(Record& level) {
    // The smallest brick, one without a path: kind 4, position 12, rotation 16, toughness 4, path
    // flag 1, speed 4, locks 1.
    const std::uint32_t bricks = Count(42);
    level.bricks.reserve(bricks);
    for (std::uint32_t i = 0; i < bricks && ok_; ++i) {
      const std::int32_t type = Get<std::int32_t>();
      // An unknown kind doesn't leave the loop at once: the rest of the body runs on zero values,
      // then the loop condition stops it and Decode rejects the copy. A kind added after
      // EXPLOSION_CIRCLE_R1 needs this bound moved.
      if (type < 0 || type > static_cast<std::int32_t>(EBrickType::EXPLOSION_CIRCLE_R1))
        ok_ = false;
      const Vec3 position = GetVec3();
      const Quat rotation = GetQuat();
      BrickInStorage brick(static_cast<EBrickType>(type), position, rotation, Get<std::int32_t>());
      if (Get<std::uint8_t>()) {
        const std::uint32_t points = Count(12);
        std::vector<Vec3> path;
        path.reserve(points);
        for (std::uint32_t p = 0; p < points && ok_; ++p)
          path.push_back(GetVec3());
        brick.waypoints = std::move(path);
      }
      brick.moveSpeed = Get<float>();
      const std::uint8_t freeze = Get<std::uint8_t>();
      brick.freezeX = freeze & 1, brick.freezeY = (freeze >> 1) & 1,
      brick.freezeZ = (freeze >> 2) & 1;
      level.bricks.push_back(std::move(brick));
    }
    if (Get<std::uint8_t>()) {
      // One obstacle is always 37 bytes: kind 4, position 12, rotation 16, speed 4, direction 1.
      const std::uint32_t count = Count(37);
      level.dynamicObjects.emplace();
      level.dynamicObjects->reserve(count);
      for (std::uint32_t i = 0; i < count && ok_; ++i) {
        const std::int32_t type = Get<std::int32_t>();
        // Unlike brick kinds, obstacle kinds start at 1 here, so a stored 0 is refused.
        if (type < 1 || type > static_cast<std::int32_t>(EDynamicType::SMALL_PHYSIC_SPINNER))
          ok_ = false;
        const Vec3 position = GetVec3();
        const Quat rotation = GetQuat();
        const float speed = Get<float>();
        const bool right = Get<std::uint8_t>() != 0;
        level.dynamicObjects->emplace_back(static_cast<EDynamicType>(type), speed, right, position,
                                           rotation);
      }
    }
  }

 private:
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

// The header: magic, format, key, payload length, payload hash.
constexpr size_t kHeaderBytes = sizeof kMagic + 4 + 8 + 8 + 8;

// The payload is built first because the header holds its length and hash.
std::string Encode(const LevelsBricksDatabase& database, std::uint64_t key) {
  Writer payload;
  payload.Put(static_cast<std::uint32_t>(database.Levels().size()));
  for (const LevelBricksInStorage& level : database.Levels())
    payload.Put(level);
  payload.Put(static_cast<std::uint32_t>(database.LevelsVariants().size()));
  for (const LevelVariantBricksInStorage& variant : database.LevelsVariants()) {
    payload.Put(static_cast<std::int32_t>(variant.variant));
    // Without the cast the Put template would be the better match for a variant, and its
    // trivially-copyable assertion would stop the build.
    payload.Put(static_cast<const LevelBricksInStorage&>(variant));
  }
  Writer header;
  header.out.assign(kMagic, sizeof kMagic);
  header.Put(kFormat);
  header.Put(key);
  header.Put(static_cast<std::uint64_t>(payload.out.size()));
  header.Put(Fnv(payload.out));
  return header.out + payload.out;
}

// The levels of a copy made under `key`; false for anything else.
bool Decode(std::string_view bytes, std::uint64_t key, LevelsBricksDatabase& database) {
  // The size test comes first so that memcmp and the substr calls below stay inside the bytes.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return false;
  Reader header(bytes.substr(sizeof kMagic, kHeaderBytes - sizeof kMagic));
  if (header.Get<std::uint32_t>() != kFormat || header.Get<std::uint64_t>() != key) return false;
  const std::uint64_t length = header.Get<std::uint64_t>();
  const std::uint64_t hash = header.Get<std::uint64_t>();
  const std::string_view payload = bytes.substr(kHeaderBytes);
  if (!header.Ok() || payload.size() != length || Fnv(payload) != hash) return false;

  Reader in(payload);
  std::vector<LevelBricksInStorage> levels;
  // A level takes at least 9 bytes: id 4, brick count 4, obstacle flag 1. A variant adds 4 for its
  // number, hence 13 below.
  const std::uint32_t levelCount = in.Count(9);
  levels.reserve(levelCount);
  for (std::uint32_t i = 0; i < levelCount && in.Ok(); ++i) {
    LevelBricksInStorage level(in.Get<std::int32_t>(), {});
    in.Fill(level);
    levels.push_back(std::move(level));
  }
  std::vector<LevelVariantBricksInStorage> variants;
  const std::uint32_t variantCount = in.Count(13);
  variants.reserve(variantCount);
  for (std::uint32_t i = 0; i < variantCount && in.Ok(); ++i) {
    // Read on its own line because the number is stored ahead of the level id, while the
    // constructor takes the id first and argument evaluation order isn't fixed.
    const std::int32_t number = in.Get<std::int32_t>();
    LevelVariantBricksInStorage variant(in.Get<std::int32_t>(), number, {});
    in.Fill(variant);
    variants.push_back(std::move(variant));
  }
  // Leftover bytes count as failure, just like missing ones. The database is set only after this
  // test, so a rejected copy leaves it as it was.
  if (!in.AtEnd()) return false;
  database.SetLevels(std::move(levels), std::move(variants));
  return true;
}

}  // namespace

// Chains three hashes, so a change to the JSON bytes, the block size or the format gives, in
// practice, a different key and the old copy no longer matches.
std::uint64_t LevelDatabaseCache::Key(std::string_view fileBytes, float blockSize) {
  std::uint64_t hash = Fnv(fileBytes);
  const std::uint32_t size = std::bit_cast<std::uint32_t>(blockSize);
  hash = Fnv(std::string_view(reinterpret_cast<const char*>(&size), sizeof size), hash);
  return Fnv(std::string_view(reinterpret_cast<const char*>(&kFormat), sizeof kFormat), hash);
}

// Even when the copy is used, the JSON file is read in full, since its bytes make the key; only
// the parsing is saved.
engine::Result<void> LevelDatabaseCache::Load(const std::filesystem::path& file, float blockSize,
                                              LevelsBricksDatabase& database,
                                              const std::filesystem::path& folder) {
  if (folder.empty()) return LevelDatabaseFile::Load(file, blockSize, database);
  engine::Result<std::string> bytes = AtomicFile::Read(file);
  // The file's own errors are the file's reader's to tell.
  if (!bytes.Ok()) return LevelDatabaseFile::Load(file, blockSize, database);
  const std::uint64_t key = Key(bytes.Value(), blockSize);
  const std::filesystem::path copy = folder / FILE_NAME;
  // A copy that can't be read or doesn't decode is no error: control falls through to the parse,
  // which replaces it.
  if (engine::Result<std::string> kept = AtomicFile::Read(copy); kept.Ok()) {
    if (Decode(kept.Value(), key, database)) return {};
  }
  engine::Result<void> loaded = LevelDatabaseFile::Load(file, blockSize, database);
  // Returning here means a database that failed to load is never written as a copy.
  if (!loaded.Ok()) return loaded;
  // Best effort: a folder that cannot be written parses the file next time too.
  std::string why;
  if (engine::DataFolder::Ensure(folder, why)) (void)AtomicFile::Write(copy, Encode(database, key));
  return {};
}

}  // namespace salvo
