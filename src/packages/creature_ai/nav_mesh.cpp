/*
 * Turns the boxes of a NavGeometry into a Detour navmesh of a single tile, or takes such a tile
 * ready-made as bytes, and answers nearest-point and path queries on it. Build sends the triangles
 * through Recast's stages (voxels, filters, erosion, regions, contours, polygons) and packs the
 * result for Detour; Load checks the bytes it is given and copies them. Both begin with Reset and
 * end with the same state, a mesh, a query bound to it and a polygon count, so after a failure the
 * object is empty and its queries return false. FindPath snaps both of its ends with FindNearest,
 * and every query shares the one filter made in the constructor.
 */
#include "packages/creature_ai/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "packages/creature_ai/nav_geometry.h"

namespace creature_ai {

namespace {

// Recast's intermediate results, freed with their own functions.
struct RecastDeleter {
    // One deleter serves all five Recast types: overload resolution picks the matching free
    // function from the pointer's type. An early return from Build thus releases whatever stages
    // were already done.
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Recast reports through a context; ours keeps its timers and log lines off.
class QuietContext : public rcContext {
public:
    QuietContext() : rcContext(false) {}
};

// The node pool of a path search. A search that uses it up gives a partial path towards the goal
// rather than none.
constexpr int kMaxQueryNodes = 2048;
// Bounds both the polygons and the corners of one path, so that FindPath can work in arrays on the
// stack.
constexpr int kMaxPathPolygons = 256;
constexpr int kVertsPerPolygon = 6;  // Detour's maximum

// Detour lays a tile out as its header and then its arrays, each padded to four bytes.
std::size_t Align4(std::size_t n) {
    // Rounds up to a multiple of four: 5 becomes (5 + 3) & ~3 = 8, while 8 stays 8. The offsets in
    // IsWholeTile match Detour's only if every array is padded this way.
    return (n + 3) & ~std::size_t{3};
}

// Whether `data` is one whole tile whose indices all point inside it: Detour reads a tile's
// arrays unchecked, so a file that lies about them must be refused before it gets them.
bool IsWholeTile(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Checked before the copy below, which reads a whole header's worth of bytes.
    if (!data || size < sizeof(dtMeshHeader)) {
        error = "the tile is shorter than its header";
        return false;
    }
    dtMeshHeader header;
    // Copied out rather than cast, because the bytes may start at any address; the polygons,
    // details and tree nodes below are read the same way.
    std::memcpy(&header, data, sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        error = fmt::format("the tile is not of this Detour's version {}", DT_NAVMESH_VERSION);
        return false;
    }
    // Every count is bounded before it is multiplied by an element size. A negative one has to be
    // refused here, since n() would turn it into a huge std::size_t.
    constexpr int kMaxCount = 1 << 24;
    for (int count : {header.vertCount, header.polyCount, header.maxLinkCount,
                      header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                      header.bvNodeCount, header.offMeshConCount}) {
        if (count < 0 || count > kMaxCount) {
            error = fmt::format("the tile's header holds a count of {}", count);
            return false;
        }
    }
    const auto n = [](int count) { return static_cast<std::size_t>(count); };
    // Each offset is the previous one plus the padded size of the array before it, in the order in
    // which Detour lays them out; changing the order would make the checks below read the wrong
    // arrays.
    const std::size_t vertsAt = Align4(sizeof(dtMeshHeader));
    const std::size_t polysAt = vertsAt + Align4(sizeof(float) * 3 * n(header.vertCount));
    const std::size_t linksAt = polysAt + Align4(sizeof(dtPoly) * n(header.polyCount));
    const std::size_t detailMeshesAt = linksAt + Align4(sizeof(dtLink) * n(header.maxLinkCount));
    const std::size_t detailVertsAt =
        detailMeshesAt + Align4(sizeof(dtPolyDetail) * n(header.detailMeshCount));
    const std::size_t detailTrisAt =
        detailVertsAt + Align4(sizeof(float) * 3 * n(header.detailVertCount));
    const std::size_t bvAt = detailTrisAt + Align4(4 * n(header.detailTriCount));
    const std::size_t offMeshAt = bvAt + Align4(sizeof(dtBVNode) * n(header.bvNodeCount));
    const std::size_t end =
        offMeshAt + Align4(sizeof(dtOffMeshConnection) * n(header.offMeshConCount));
    // The size must match exactly, not just suffice: from here on, any element numbered below its
    // header count lies within `data`.
    if (end != size) {
        error = fmt::format("the tile's header makes it {} bytes, not {}", end, size);
        return false;
    }
    // One detail per polygon is what lets the loop below read polygon i and detail i with the same
    // index.
    if (header.offMeshConCount != 0 || header.detailMeshCount != header.polyCount) {
        error = "the tile has off-mesh links or polygons without detail";
        return false;
    }
    for (int i = 0; i < header.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, data + polysAt + sizeof(dtPoly) * n(i), sizeof poly);
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) {
            error = fmt::format("polygon {} has {} corners", i, poly.vertCount);
            return false;
        }
        for (int v = 0; v < poly.vertCount; ++v) {
            // Vertices are numbered from 0 but neighbours from 1, with 0 for an edge without one.
            // In a tile of 10 polygons a neighbour of 10 is therefore the last polygon and passes,
            // while 11 is refused. Values with DT_EXT_LINK set stand for a side of the tile, not
            // for a polygon.
            const int neighbour = poly.neis[v];
            if (poly.verts[v] >= header.vertCount ||
                (neighbour != 0 && (neighbour & DT_EXT_LINK) == 0 &&
                 neighbour > header.polyCount)) {
                error = fmt::format("polygon {} points outside the tile", i);
                return false;
            }
        }
        dtPolyDetail detail;
        std::memcpy(&detail, data + detailMeshesAt + sizeof(dtPolyDetail) * n(i), sizeof detail);
        // The base is widened before the count is added, so that a base near the 32-bit limit
        // can't wrap round to a small sum and pass.
        if (std::size_t{detail.vertBase} + detail.vertCount > n(header.detailVertCount) ||
            std::size_t{detail.triBase} + detail.triCount > n(header.detailTriCount)) {
            error = fmt::format("the detail of polygon {} lies outside the tile", i);
            return false;
        }
        for (unsigned t = 0; t < detail.triCount; ++t) {
            // Four bytes per triangle, of which the first three are corners. A corner below the
            // polygon's vertCount is one of its own vertices and the rest count on into the detail
            // vertices: with 4 and 2 of them, 0 to 5 pass and 6 is refused.
            const std::uint8_t* tri = data + detailTrisAt + 4 * (std::size_t{detail.triBase} + t);
            for (int c = 0; c < 3; ++c) {
                if (tri[c] >= poly.vertCount + detail.vertCount) {
                    error = fmt::format("a detail triangle of polygon {} points outside it", i);
                    return false;
                }
            }
        }
    }
    for (int i = 0; i < header.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, data + bvAt + sizeof(dtBVNode) * n(i), sizeof node);
        // A leaf names its polygon; an inner node how many nodes to skip past its subtree.
        if (node.i >= header.polyCount || (node.i < 0 && i - node.i > header.bvNodeCount)) {
            error = fmt::format("node {} of the tile's tree points outside it", i);
            return false;
        }
    }
    return true;
}

// Recast voxelises a box's faces, not its inside: a wall thicker than two agents' width and
// taller than an agent holds a hollow room of floor, the ground's top under the wall, which the
// mesh would take for walkable. Every upright box (turned about y at most, as walls, props and
// the ground are) marks the spans whose floor lies within it, from its bottom up to just below
// its top, as solid. NavGeometry holds its boxes as runs of eight corners, x from bit 0, y from
// bit 1 and z from bit 2 of the corner's number.
void MarkInsidesOfBoxes(rcContext& ctx, const NavGeometry& geometry, float cellHeight,
                        rcCompactHeightfield& compact) {
    const std::vector<float>& v = geometry.Vertices();
    constexpr std::size_t kCorners = 8;
    for (std::size_t first = 0; first + kCorners * 3 <= v.size(); first += kCorners * 3) {
        const auto corner = [&](int i, int axis) {
            return v[first + static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(axis)];
        };
        // Upright: each top corner stands straight above its bottom one.
        bool upright = true;
        // The corners with bit 1 clear are the four at one end of the box's y axis, and i | 2 is
        // the partner of each at the other end. A tilted box moves the partners apart in x or z by
        // more than the millimetre allowed, and is left out.
        for (int i : {0, 1, 4, 5}) {
            upright = upright && std::abs(corner(i, 0) - corner(i | 2, 0)) < 1e-3f &&
                      std::abs(corner(i, 2) - corner(i | 2, 2)) < 1e-3f;
        }
        // A transform that flips y puts corner 2 below corner 0, hence the min and max.
        const float bottom = std::min(corner(0, 1), corner(2, 1));
        const float top = std::max(corner(0, 1), corner(2, 1));
        if (!upright || top - bottom < cellHeight) continue;
        // The footprint, corner by corner round it.
        float footprint[4 * 3];
        int n = 0;
        // In this order the corners go round the rectangle: (-x, -z), (+x, -z), (+x, +z), (-x,
        // +z). Taken as 0, 1, 4, 5 the outline would cross itself.
        for (int i : {0, 1, 5, 4}) {
            footprint[n * 3 + 0] = corner(i, 0);
            footprint[n * 3 + 1] = bottom;
            footprint[n * 3 + 2] = corner(i, 2);
            ++n;
        }
        // The floor a box stands on counts as inside it (its top is a voxel above the box's
        // bottom at most); the box's own top, which may be walked on, does not.
        rcMarkConvexPolyArea(&ctx, footprint, 4, bottom - cellHeight, top - 0.5f * cellHeight,
                             RC_NULL_AREA, compact);
    }
}

}  // namespace

// Queries consider only polygons that carry kWalkableFlag, which Build sets on the walkable ones.
// The filter outlives Reset, so it serves every mesh this object holds in turn.
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkableFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    Reset();
}

void NavMesh::Reset() {
    // The query goes first because it refers to the mesh. Both functions accept null, so Reset can
    // be called on an empty object, and the nulls it leaves behind let it be called again.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    polygonCount_ = 0;
}

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    // The old mesh goes before anything can fail, so a failed build never leaves the previous
    // scene's mesh in use.
    Reset();
    settings_ = settings;
    if (geometry.Empty()) {
        engine::Log::Warning("navmesh: the scene has no static boxes to walk on");
        return false;
    }
    QuietContext ctx;

    engine::Vector3 bmin, bmax;
    geometry.Bounds(bmin, bmax);
    // Room above the highest surface for an agent to stand on it.
    bmax.y += settings.agentHeight;

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    const float widest = std::max(bmax.x - bmin.x, bmax.z - bmin.z);
    // Recast's time and memory grow with the number of columns, so a wide scene gets coarser cells
    // instead of more of them. Only cfg.cs changes, and everything below that depends on the cell
    // size must use it and not settings.cellSize.
    if (widest / cfg.cs > static_cast<float>(kMaxGridCells)) {
        cfg.cs = widest / static_cast<float>(kMaxGridCells);
        engine::Log::Info(fmt::format(
            "navmesh: the scene is {:.0f} m wide; building with {:.2f} m cells instead of {:.2f}",
            widest, cfg.cs, settings.cellSize));
    }
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Sizes become whole voxels, each rounded to the cautious side: height and radius up, climb
    // down. A radius of 0.3 m on 0.25 m cells gives 1.2 and so 2 cells; a climb of 0.5 m on 0.2 m
    // voxels gives 2.5 and so 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Edge length and region areas are counted in cells, the detail distances in metres. With 0.25
    // m cells, 12 m is 48 cells, the smallest region kept of 64 cells covers 4 square metres, and
    // the detail mesh is sampled every 1.5 m.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPolygon;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    const float* verts = geometry.Vertices().data();
    const int vertCount = static_cast<int>(geometry.VertexCount());
    const int* tris = geometry.Indices().data();
    const int triCount = static_cast<int>(geometry.TriangleCount());

    // Returns false so that a step can log and leave in one statement.
    auto fail = [](const char* step) {
        engine::Log::Warning(fmt::format("navmesh: the build failed at {}", step));
        return false;
    };

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return fail("the heightfield");
    }
    // Every triangle starts as not walkable and only those flat enough are marked. The steep ones
    // are rasterised all the same, as they are the walls that block the way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *solid,
                              cfg.walkableClimb)) {
        return fail("rasterising");
    }
    // This filter makes low obstacles walkable where they can be stepped onto from walkable floor,
    // so it comes first: run later, it could bring back spans that the ledge and headroom filters
    // had taken out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return fail("the compact heightfield");
    }
    solid.reset();
    // Has to come before erosion and the region stages, which work from the areas it clears;
    // afterwards the hollow rooms would already be part of the regions.
    MarkInsidesOfBoxes(ctx, geometry, cfg.ch, *compact);
    // Takes the agent's radius off the edge of the walkable area, so that the mesh is where an
    // agent's centre may be and queries can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return fail("erosion");
    // rcBuildRegions grows its regions from these distances, so the field has to exist first.
    if (!rcBuildDistanceField(&ctx, *compact)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("regions");
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("contours");
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return fail("polygons");
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return fail("the detail mesh");
    }
    if (polys->npolys == 0) {
        engine::Log::Warning("navmesh: no surface of the scene is wide and flat enough to walk on");
        return false;
    }
    // Polygons hold their vertex numbers in 16 bits, and 0xffff is not available as a number.
    if (polys->nverts >= 0xffff) {
        engine::Log::Warning("navmesh: the mesh has more vertices than Detour can address");
        return false;
    }
    // Recast leaves the flags at zero. Without this step the filter would turn down every polygon
    // and no query would find anything.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    dtNavMeshCreateParams params{};
    // The vertices are still in voxels counted from bmin, so cs and ch below must be the sizes the
    // grid was really built with. The agent's sizes, by contrast, go in as metres, not as the
    // voxel counts in cfg.
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the Detour data");
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh owns the data only once its tile was added
        Reset();
        return fail("the Detour mesh");
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) {
        Reset();
        return fail("the Detour query");
    }
    polygonCount_ = polys->npolys;
    return true;
}

bool NavMesh::Load(const std::uint8_t* data, std::size_t size, const NavMeshSettings& settings,
                   std::string& error) {
    // `data` must not be a view that TileData gave of this same mesh, since the bytes behind it
    // are freed here.
    Reset();
    settings_ = settings;
    if (!IsWholeTile(data, size, error)) return false;
    // Detour frees the tile's bytes with its own allocator once they are its own.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
    if (!copy) {
        error = "no memory for the tile";
        return false;
    }
    std::memcpy(copy, data, size);
    mesh_ = dtAllocNavMesh();
    // As in Build, the tile's bytes pass to the mesh only when init succeeds, so on failure the
    // mesh and the copy are freed separately.
    if (!mesh_ || dtStatusFailed(mesh_->init(copy, static_cast<int>(size), DT_TILE_FREE_DATA))) {
        if (mesh_) dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
        dtFree(copy);
        error = "Detour did not take the tile";
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) {
        Reset();
        error = "no Detour query for the tile";
        return false;
    }
    // The mesh owns `copy` by now but has not moved it, and a tile starts with its header.
    polygonCount_ = reinterpret_cast<const dtMeshHeader*>(copy)->polyCount;
    return true;
}

std::span<const std::uint8_t> NavMesh::TileData() const {
    if (!mesh_) return {};
    // The cast picks the const overload of getTile, the public one. Slot 0 holds the only tile.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    if (!tile || !tile->data) return {};
    // A view and not a copy: it is valid until the next Build or Load or the end of this object.
    // The bytes are in the layout that Load takes.
    return {tile->data, static_cast<std::size_t>(tile->dataSize)};
}

bool NavMesh::FindNearest(const engine::Vector3& point, engine::Vector3& onMesh,
                          const engine::Vector3& searchHalfExtents, std::uint32_t* polygon) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing within the search box still counts as success for Detour and shows only as a
    // zero reference, so both are tested. On false, onMesh and polygon are left as they were.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &searchHalfExtents.x, filter_.get(), &ref,
                                               nearest)) ||
        ref == 0) {
        return false;
    }
    onMesh = {nearest[0], nearest[1], nearest[2]};
    if (polygon) *polygon = ref;
    return true;
}

bool NavMesh::FindPath(const engine::Vector3& from, const engine::Vector3& to,
                       std::vector<engine::Vector3>& corners) const {
    // Cleared before anything can fail, so the caller never keeps the corners of an earlier path.
    corners.clear();
    engine::Vector3 start, end;
    std::uint32_t startRef = 0, endRef = 0;
    if (!FindNearest(from, start, kDefaultSearchHalfExtents, &startRef) ||
        !FindNearest(to, end, kDefaultSearchHalfExtents, &endRef)) {
        return false;
    }
    std::array<dtPolyRef, kMaxPathPolygons> path{};
    int pathCount = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(),
                                        path.data(), &pathCount, kMaxPathPolygons)) ||
        pathCount == 0) {
        return false;
    }
    // A partial path ends in the polygon closest to the goal; aim at the closest point in it.
    if (path[static_cast<std::size_t>(pathCount - 1)] != endRef) {
        query_->closestPointOnPoly(path[static_cast<std::size_t>(pathCount - 1)], &to.x, &end.x,
                                   nullptr);
    }
    std::array<float, kMaxPathPolygons * 3> straight{};
    int straightCount = 0;
    // Pulls the route tight through the polygons like a string: the result begins at start, turns
    // only at corners of the mesh and finishes at end. The two null arguments decline the flags
    // and polygon of each corner.
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, path.data(), pathCount,
                                                straight.data(), nullptr, nullptr, &straightCount,
                                                kMaxPathPolygons))) {
        return false;
    }
    for (int i = 0; i < straightCount; ++i) {
        const float* p = &straight[static_cast<std::size_t>(i) * 3];
        corners.emplace_back(p[0], p[1], p[2]);
    }
    return true;
}

}  // namespace creature_ai
