#pragma once
// Draws the user interface over the 3D frame with OpenGL 3.3 core (GLES 3.0 on phones): every
// canvas of the world as UiLayout places it and UiPainter paints it (the ordinary canvases, then
// the overlay), and the debug layer above them: a frame-time box.
//
//   engine::UiRenderer ui;                       // with the window's context current:
//   if (!ui.Init(error)) ...;
//   ui.SetPointerInput(&pointer);                // hover and pressed looks, optional
//   // each frame, after the 3D renderer and before SwapBuffers, on the frame's one layout:
//   ui.Draw(interface.Layout());
//   ui.DrawDebug(lines, width, height);        // optional: fps, frame time, draw calls
//
// Backend checklist (what this file does with GL):
//   - GL entry points: called directly, as the 3D renderer does (engine/render/gl.h: linked
//     libOpenGL with GL_GLEXT_PROTOTYPES, libGLESv3 on phones); shaders in the GLES 3.0 subset
//     through CompileProgram, which puts the right #version in front (no texture swizzles, which
//     WebGL 2 lacks)
//   - two programs on one vertex layout. The plain one: positions in pixels, a colour per vertex
//     times the texture: coverage from a one-channel texture (a 1 × 1 white one for plain
//     colour, a font atlas for text) or colour from the RGBA sprite atlas, told apart by a
//     uniform set per draw call. The shape one, for rounded rectangles (kShapeTexture): a vertex
//     with a shape (UiDrawList::Vertex) is coloured by its signed distance from the rounded
//     outline, in pixels: coverage clamp(0.5 - distance) outside, the outline colour within
//     outlineWidth of the edge and the fill inside it, mixed with premultiplied alpha so a clear
//     fill leaves no dark seam; it samples nothing, so the plain program's pixels pay nothing for
//     it
//   - one vertex buffer, grown when a frame needs more and otherwise rewritten in place; one
//     draw call per run of the same texture and clip rect; clip rects as scissor rects
//   - font atlases and the sprite atlas uploaded when their Version changes, whole (they change
//     rarely: new glyphs, a sprite drawn for the first time); linear filtering, clamped edges
//   - state: viewport to the screen, alpha blending on, depth test, face culling off; the
//     enable flags it changes are put back as they were, and no program or vertex array is
//     left bound
//
// The font comes from FindFontFile (settings.fontFile first). When that file is no font or a
// damaged one, the system's DejaVu Sans (kFallbackFontFile) draws instead, with a logged line.
// Without any, Init still succeeds (logging the reason): images and buttons draw, text does not.
// Init fails only when GL does.
//
// Sprites come from settings.spriteFolder (the windowed runner gives the assets' sprites/), each
// read the first time an Image draws it (SpriteAtlas). Without a folder every sprite name other
// than the built-in shapes draws its Image's plain colour, with a warning per name.
//
// Destroy the renderer (or call Shutdown) while its context is still current.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/ui_render/font.h"
#include "engine/ui_render/sprite_atlas.h"
#include "engine/ui_render/ui_draw_list.h"
#include "engine/ui_render/ui_layout.h"
#include "engine/ui_render/ui_painter.h"

namespace engine {

class World;
class UiPointerInput;

struct UiRendererSettings {
    // The font file to use; empty: FindFontFile's search.
    std::filesystem::path fontFile;
    // Where Images' sprite names are looked up: "ui/pause" is spriteFolder/ui/pause.png.
    std::filesystem::path spriteFolder;
};

// What the last Draw, and any DrawDebug after it, did together.
struct UiDrawStats {
    int drawCalls = 0;
    int quads = 0;
    int uploads = 0;  // atlas textures sent to GL because they had changed
};

class UiRenderer {
public:
    explicit UiRenderer(UiRendererSettings settings = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Makes the GL objects in the current context and loads the font. False with `error` when
    // there is no usable context or the program does not build.
    bool Init(std::string& error);
    bool IsReady() const { return program_ != 0; }
    // Frees the GL objects; the context must be current. Init may be called again after.
    void Shutdown();

    // Where hover and pressed states come from; null for none. Not owned.
    void SetPointerInput(const UiPointerInput* pointer) { pointer_ = pointer; }

    // Draws every canvas of a layout, on a framebuffer of the layout's screen size.
    void Draw(const UiLayout& layout);
    // Draws `lines` in a box at the left edge, halfway up (clear of the coin label above).
    void DrawDebug(std::span<const std::string> lines, int screenWidth, int screenHeight);

    const UiDrawStats& Stats() const { return stats_; }
    Font& GetFont() { return font_; }

private:
    struct AtlasTexture {
        unsigned texture = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
    };

    void Submit(const UiDrawList& list, int screenWidth, int screenHeight);
    // The GL texture of a draw list's texture, uploaded first when it has changed.
    unsigned TextureFor(int texture);
    void Upload(AtlasTexture& t, std::uint32_t version, int width, int height, bool rgba,
                const void* pixels);

    UiRendererSettings settings_;
    Font font_;
    SpriteAtlas sprites_;
    UiPainter painter_;
    UiDrawList list_;
    const UiPointerInput* pointer_ = nullptr;
    UiDrawStats stats_;

    unsigned program_ = 0;       // colour, sprites, text
    unsigned shapeProgram_ = 0;  // rounded rectangles
    int screenUniform_ = -1;
    int shapeScreenUniform_ = -1;
    int coverageUniform_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    std::size_t bufferBytes_ = 0;
    unsigned whiteTexture_ = 0;
    std::vector<AtlasTexture> atlases_;
    AtlasTexture spriteTexture_;
};

}  // namespace engine
