#pragma once
// The UI's triangles for one frame, on the CPU: coloured, textured vertices in screen pixels and
// the commands that draw them, one per run of the same texture and clip rect. The painter fills
// it, a GL backend uploads and draws it; tests read it directly.
//
//   list.Clear();
//   list.AddRect(rect, {1, 0, 0, 1}, clip);
//   for (const UiDrawList::Command& c : list.Commands()) Draw(c.texture, c.clip, c.first, c.count);
//
// Textures: kWhiteTexture for plain colour, kSpriteTexture for the SpriteAtlas (colour texels,
// RGBA), kShapeTexture for rounded rectangles (no texture: a program of their own draws them),
// otherwise the index of a Font atlas (coverage texels). Texture coordinates are in texels
// of that texture (the backend divides by its size), so an atlas may grow between the moment a
// quad is added and the moment it is drawn.
//
// Rounded rectangles are one quad each whose every vertex carries the shape (half size, corner
// radius, outline width, outline colour) and, in `texel`, its place relative to the rectangle's
// centre: the backend's shape program turns that into a distance from the outline and an
// antialiased coverage. Every other vertex has a zero shape.
//
// Shapes that are entirely clipped away, have no area or are fully transparent add nothing.
// Clear keeps the storage, so a frame like the last allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui_render/font.h"
#include "engine/ui_render/ui_rect.h"

namespace engine {

class UiDrawList {
public:
    static constexpr int kWhiteTexture = -1;
    static constexpr int kSpriteTexture = -2;
    // Rounded rectangles: drawn by a program of their own from their vertices' shape, with no
    // texture.
    static constexpr int kShapeTexture = -3;

    struct Vertex {
        Vector2 position{0.0f};   // pixels from the bottom-left
        Vector2 texel{0.0f};      // a rounded rectangle's: pixels from its centre
        std::uint32_t color = 0;  // RGBA8, red in the lowest byte (the bytes in memory: r g b a)
        // A rounded rectangle's half width, half height, corner radius and outline width, in
        // pixels; all zero for other shapes.
        Vector4 shape{0.0f};
        std::uint32_t outlineColor = 0;  // RGBA8 as `color`
    };
    static_assert(sizeof(Vertex) == 40, "the GL vertex layout assumes a packed vertex");

    // A rectangle with rounded corners and an outline drawn inside its edge.
    struct RoundedRect {
        UiRect rect;
        float radius = 0.0f;        // pixels; at most half the shorter side
        float outlineWidth = 0.0f;  // pixels; 0: none
        Color fill{1.0f};
        Color outline{0.0f, 0.0f, 0.0f, 1.0f};
        // Nothing right of this x is drawn (a fill amount cuts the shape, it does not squeeze
        // it).
        float cutRight = 1e30f;
    };

    // Pixels that rounded rectangles spread beyond their rect, for the antialiased edge.
    static constexpr float kFeather = 1.0f;

    struct Command {
        int texture = kWhiteTexture;
        UiRect clip;
        std::uint32_t first = 0;  // vertex index; every three vertices are a triangle
        std::uint32_t count = 0;
    };

    void Clear();

    // A rectangle of plain colour.
    void AddRect(const UiRect& rect, const Color& color, const UiRect& clip);
    // A convex quadrilateral of plain colour, corners in order around it.
    void AddQuad(const Vector2 (&corners)[4], const Color& color, const UiRect& clip);
    // A glyph of a font atlas, tinted by `color`.
    void AddGlyph(const GlyphQuad& glyph, const Color& color, const UiRect& clip);
    // Part of the sprite atlas over `rect`, tinted by `color`: texMin is the texel at the
    // rect's top-left corner, texMax the one at its bottom-right (atlas rows run top-down).
    void AddSprite(const UiRect& rect, Vector2 texMin, Vector2 texMax, const Color& color,
                   const UiRect& clip);
    void AddRoundedRect(const RoundedRect& shape, const UiRect& clip);

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<Command>& Commands() const { return commands_; }
    // Triangle pairs added so far.
    std::size_t QuadCount() const { return vertices_.size() / 6; }

    static std::uint32_t PackColor(const Color& color);

    // Multiplies the alpha of every vertex from `firstVertex` on by `alpha` (0..1).
    void MultiplyAlpha(std::size_t firstVertex, float alpha);
    // Fades whatever is added to the list while it lives by `alpha`: the painter holds one while
    // it paints an element, for the element's CanvasGroup alpha, so that every shape it draws
    // fades alike.
    class FadeScope {
    public:
        FadeScope(UiDrawList& list, float alpha)
            : list_(list), first_(list.vertices_.size()), alpha_(alpha) {}
        ~FadeScope() {
            if (alpha_ < 1.0f) list_.MultiplyAlpha(first_, alpha_);
        }
        FadeScope(const FadeScope&) = delete;
        FadeScope& operator=(const FadeScope&) = delete;

    private:
        UiDrawList& list_;
        std::size_t first_;
        float alpha_;
    };

private:
    void AddTextured(int texture, const UiRect& rect, Vector2 texMin, Vector2 texMax,
                     const Color& color, const UiRect& clip);
    void Append(int texture, const UiRect& clip, const Vertex (&corners)[4]);

    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
};

}  // namespace engine
