/*
 * Turns a navmesh and its walkable grid into one block of bytes on disk and back again. Writing
 * gathers the bytes in memory, appends a checksum over them and saves them in one go. Reading
 * takes the same fields in the same order, so the two functions must change together. It settles
 * the file's start, then its scenery hash, then its checksum, and only then believes any size or
 * count inside. The mesh and grid are filled last, once the whole file has been decoded.
 */
#include "packages/creature_ai/baked_navigation.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/walkable_grid.h"

namespace creature_ai {

namespace {

// Holds zero bytes, so it is copied and compared by its size, never as a C string.
constexpr char kMagic[8] = {'H', 'S', 'N', 'A', 'V', '\0', '\0', '\1'};
// The largest tile the reader accepts: a level's is some tens of kilobytes.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

// Appends values to the file's bytes as they lie in memory.
class Writer {
public:
    // Writes exactly sizeof(T) bytes, so callers cast to fixed-width types first; the reader must
    // ask for the same types.
    template <class T>
    void Put(const T& value) {
        const auto* bytes = reinterpret_cast<const char*>(&value);
        out.append(bytes, sizeof value);
    }
    // Chosen over the template for a vector, and writes three floats one by one, as the reader
    // takes them.
    void Put(const engine::Vector3& value) {
        Put(value.x);
        Put(value.y);
        Put(value.z);
    }
    std::string out;
};

// Takes values off the file's bytes; once one is missing every later one fails too.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        // at_ never passes the end, so the subtraction cannot wrap. With 10 bytes and at_ at 8, a
        // 4-byte value fails (2 < 4) and at_ stays at 8, which error messages can then report.
        if (!ok_ || bytes_.size() - at_ < sizeof value) return ok_ = false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool Get(engine::Vector3& value) { return Get(value.x) && Get(value.y) && Get(value.z); }
    // `size` bytes in place.
    const std::uint8_t* Take(std::size_t size) {
        // The pointer returned looks into the bytes given to the constructor and lives only as
        // long as they do.
        if (!ok_ || bytes_.size() - at_ < size) {
            ok_ = false;
            return nullptr;
        }
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes_.data() + at_);
        at_ += size;
        return p;
    }
    std::size_t At() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Compares bits rather than values: 0.0 and -0.0 differ, while a NaN matches an identical one, so
// merging cells into runs never alters a height.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Carries on from the current hash, so adding data in pieces gives the same result as adding it at
// once; the order of the bytes matters. The multiplication wraps at 64 bits by design.
void Fnv1a::Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;
    }
}

// "scenes/a.json" gives "scenes/a.nav"; a name without that exact, case-sensitive ending keeps all
// of itself, so "a.JSON" gives "a.JSON.nav". The length is checked first, as the subtraction would
// wrap on a shorter name.
std::string BakedNavigation::PathFor(const std::string& sceneFile) {
    constexpr std::string_view kJson = ".json";
    if (sceneFile.size() >= kJson.size() &&
        sceneFile.compare(sceneFile.size() - kJson.size(), kJson.size(), kJson) == 0) {
        return sceneFile.substr(0, sceneFile.size() - kJson.size()) + ".nav";
    }
    return sceneFile + ".nav";
}

// The order of these additions is part of the result: moving, adding or dropping one makes every
// file baked before read as stale.
std::uint64_t BakedNavigation::SceneryHash(std::uint64_t boxesHash,
                                           const NavMeshSettings& settings) {
    Fnv1a hash;
    hash.Add(&boxesHash, sizeof boxesHash);
    hash.Add(settings.agentRadius);
    hash.Add(settings.agentHeight);
    hash.Add(settings.maxClimb);
    hash.Add(settings.maxSlopeDegrees);
    hash.Add(settings.cellSize);
    hash.Add(settings.cellHeight);
    hash.Add(std::int32_t{kNavMeshBuildVersion});
    hash.Add(std::int32_t{kMaxGridCells});
    hash.Add(WalkableGrid::kCellSize);
    hash.Add(std::int32_t{WalkableGrid::kMaxCellsPerSide});
    hash.Add(std::int32_t{WalkableGrid::kBuildVersion});
    return hash.Value();
}

bool BakedNavigation::Write(const std::string& path, std::uint64_t sceneryHash, const NavMesh& mesh,
                            const WalkableGrid& grid, std::string& why) {
    const std::span<const std::uint8_t> tile = mesh.TileData();
    if (tile.empty() || grid.Empty()) {
        why = "there is no navmesh to write";
        return false;
    }
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.Put(sceneryHash);
    w.Put(static_cast<std::uint32_t>(tile.size()));
    w.out.append(reinterpret_cast<const char*>(tile.data()), tile.size());
    w.Put(grid.Origin());
    w.Put(grid.CellSize());
    w.Put(static_cast<std::int32_t>(grid.Width()));
    w.Put(static_cast<std::int32_t>(grid.Depth()));
    // Runs of cells alike: a level's floor is flat, so its grid comes to a few hundred runs.
    std::vector<std::pair<std::uint32_t, std::pair<std::uint8_t, float>>> runs;
    for (int cell = 0; cell < grid.CellCount(); ++cell) {
        const std::uint8_t walkable = grid.IsWalkable(cell) ? 1 : 0;
        // A blocked cell's height is written as 0, so that blocked neighbours fall into one run
        // whatever the grid holds for them. Cells (open, 1.5), (open, 1.5), (blocked) become the
        // runs 2 and 1.
        const float height = walkable ? grid.Height(cell) : 0.0f;
        if (!runs.empty() && runs.back().second.first == walkable &&
            SameBits(runs.back().second.second, height)) {
            ++runs.back().first;
        } else {
            runs.push_back({1u, {walkable, height}});
        }
    }
    w.Put(static_cast<std::uint32_t>(runs.size()));
    // Put field by field, 9 bytes a run (4 + 1 + 4), so no padding gets into the file.
    for (const auto& [count, cell] : runs) {
        w.Put(count);
        w.Put(cell.first);
        w.Put(cell.second);
    }
    Fnv1a checksum;
    checksum.Add(w.out.data(), w.out.size());
    w.Put(checksum.Value());

    // Checked once, after close: a failed open or write leaves the stream failed, and close
    // flushes what is still buffered and reports its own failure.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(w.out.data(), static_cast<std::streamsize>(w.out.size()));
    file.close();
    if (!file) {
        why = fmt::format("{}: could not be written", path);
        return false;
    }
    return true;
}

BakedNavigation::ReadResult BakedNavigation::Read(const std::string& path,
                                                  std::uint64_t sceneryHash,
                                                  const NavMeshSettings& settings, NavMesh& mesh,
                                                  WalkableGrid& grid, std::string& why) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return ReadResult::Missing;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const auto broken = [&why, &path](const std::string& what) {
        why = fmt::format("{}: {}", path, what);
        return ReadResult::Broken;
    };
    // At least 24 bytes: the 8 of the magic, the scenery hash and the checksum. The unchecked
    // reads and subtractions below rely on this.
    if (bytes.size() < sizeof kMagic + 2 * sizeof(std::uint64_t) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return broken("not a baked navigation file of this version");
    }
    // The reader's view stops before the checksum, so no field can be read out of it.
    Reader r(std::string_view(bytes).substr(0, bytes.size() - sizeof(std::uint64_t)));
    r.Take(sizeof kMagic);
    std::uint64_t bakedFrom = 0;
    r.Get(bakedFrom);
    // Compared before the checksum, so a file with a different hash counts as Stale even if it is
    // damaged too.
    if (bakedFrom != sceneryHash) {
        why = fmt::format("{} was baked from other scenery than the scene has now", path);
        return ReadResult::Stale;
    }
    Fnv1a checksum;
    checksum.Add(bytes.data(), bytes.size() - sizeof(std::uint64_t));
    std::uint64_t written = 0;
    // Copied out, since the checksum may lie at an unaligned offset.
    std::memcpy(&written, bytes.data() + bytes.size() - sizeof written, sizeof written);
    if (written != checksum.Value()) return broken("its checksum does not match its contents");

    std::uint32_t tileSize = 0;
    if (!r.Get(tileSize) || tileSize > kMaxTileBytes) {
        return broken(fmt::format("byte {}: the navmesh's size is cut off or too large", r.At()));
    }
    const std::size_t tileAt = r.At();
    const std::uint8_t* tile = r.Take(tileSize);
    if (!tile) return broken(fmt::format("byte {}: the navmesh is cut off", tileAt));
    engine::Vector3 origin{0.0f};
    float cellSize = 0.0f;
    std::int32_t width = 0, depth = 0;
    std::uint32_t runCount = 0;
    const std::size_t gridAt = r.At();
    if (!r.Get(origin) || !r.Get(cellSize) || !r.Get(width) || !r.Get(depth) || !r.Get(runCount)) {
        return broken(fmt::format("byte {}: the walkable grid is cut off", gridAt));
    }
    // Checked before the multiplication and the reserves: a negative side would turn into a huge
    // size_t.
    if (width <= 0 || depth <= 0 || width > WalkableGrid::kMaxCellsPerSide ||
        depth > WalkableGrid::kMaxCellsPerSide) {
        return broken(fmt::format("byte {}: a grid of {} by {} cells", gridAt, width, depth));
    }
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(depth);
    std::vector<std::uint8_t> walkable;
    std::vector<float> heights;
    walkable.reserve(cells);
    heights.reserve(cells);
    // A huge runCount cannot keep this going: each run takes 9 bytes, and the loop returns once
    // they run out.
    for (std::uint32_t i = 0; i < runCount; ++i) {
        std::uint32_t count = 0;
        std::uint8_t open = 0;
        float height = 0.0f;
        const std::size_t runAt = r.At();
        if (!r.Get(count) || !r.Get(open) || !r.Get(height)) {
            return broken(fmt::format("byte {}: the grid's cells are cut off", runAt));
        }
        // Keeps walkable.size() at or below cells, so the subtraction cannot wrap. In a 4 by 3
        // grid with 10 cells filled, a run of 3 is refused because only 2 are left.
        if (count > cells - walkable.size()) {
            return broken(fmt::format("byte {}: more cells than the grid's {}", runAt, cells));
        }
        walkable.insert(walkable.end(), count, open);
        heights.insert(heights.end(), count, height);
    }
    if (walkable.size() != cells) {
        return broken(fmt::format("the grid's runs hold {} cells, not {}", walkable.size(), cells));
    }
    std::string problem;
    // Every failure above leaves mesh and grid untouched. Should Assign fail below, mesh has
    // already been loaded, so the caller must discard both.
    if (!mesh.Load(tile, tileSize, settings, problem)) {
        return broken(fmt::format("byte {}: the navmesh: {}", tileAt, problem));
    }
    if (!grid.Assign(origin, cellSize, width, depth, std::move(walkable), std::move(heights))) {
        return broken(fmt::format("byte {}: the walkable grid does not hold together", gridAt));
    }
    return ReadResult::Read;
}

}  // namespace creature_ai
