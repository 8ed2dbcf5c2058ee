/*
 * Turns a laid-out UI, or a few debug lines, into OpenGL draw calls. Draw and DrawDebug each clear
 * the shared list_, let the painter fill it and pass it to Submit, which copies the vertices to
 * one buffer and issues a draw call per visible command. Textures are resolved only then, through
 * TextureFor and Upload, so what painting added to an atlas reaches GL before the command that
 * needs it. Init must succeed first: program_ stays zero until it does, and both Submit and
 * Shutdown return at once on zero. All GL work needs the context that Init ran in.
 */
#include "engine/ui_render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/gl_shader.h"
#include "engine/ui_render/font_locator.h"

namespace engine {
namespace {

// Two programs on one vertex layout: the plain one for colour, sprites and text (most of the
// screen's pixels, so it does no more than sample and tint), and the shape one for rounded
// rectangles, which works out each pixel's distance from the edge and samples nothing.
//
// Texture coordinates arrive in texels, so an atlas that grew since its quads were made still
// maps them right; the vertex shader divides by the texture's size, once a vertex.
const char* const kPlainVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform sampler2D uTexture;
out vec2 vTexel;
out vec4 vColor;
void main() {
    vTexel = aTexel / vec2(textureSize(uTexture, 0));
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPlainFragmentShader = R"(
in vec2 vTexel;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;  // 1: the texture's red channel is coverage; 0: it holds colours
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vTexel);
    fragColor = vColor * mix(texel, vec4(1.0, 1.0, 1.0, texel.r), uCoverage);
}
)";

// A rounded rectangle's vertex: vTexel is the pixel's place from its centre, vShape its half size,
// corner radius and outline width in pixels.
const char* const kShapeVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vTexel;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vOutline;
void main() {
    vTexel = aTexel;
    vColor = aColor;
    vShape = aShape;
    vOutline = aOutline;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Here edge is the signed distance to the rounded outline, negative inside. For half size 50 × 20,
// radius 8 and outline 2, the point (49.5, 0) gives corner (7.5, -12) and edge 7.5 - 8 = -0.5, so
// inside is 1 and fill is 0: pure outline. At (47, 0) edge is -3 and fill reaches 1: pure fill.
// The mix is premultiplied, and the last line divides by alpha again because Submit's blending
// multiplies by it; the test there avoids dividing by zero.
const char* const kShapeFragmentShader = R"(
in vec2 vTexel;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vOutline;
out vec4 fragColor;
void main() {
    float radius = vShape.z;
    vec2 corner = abs(vTexel) - vShape.xy + radius;
    float edge = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
    float inside = clamp(0.5 - edge, 0.0, 1.0);
    float fill = vShape.w > 0.0 ? clamp(0.5 - edge - vShape.w, 0.0, 1.0) : 1.0;
    vec4 colour = mix(vec4(vOutline.rgb * vOutline.a, vOutline.a),
                      vec4(vColor.rgb * vColor.a, vColor.a), fill) * inside;
    fragColor = colour.a > 0.0 ? vec4(colour.rgb / colour.a, colour.a) : vec4(0.0);
}
)";

// The enable flags Submit changes, as they were before it.
struct SavedState {
    GLboolean blend, depthTest, cullFace, scissorTest;

    // Reads the flags from GL, so it must be built before Submit changes any of them.
    SavedState()
        : blend(glIsEnabled(GL_BLEND)),
          depthTest(glIsEnabled(GL_DEPTH_TEST)),
          cullFace(glIsEnabled(GL_CULL_FACE)),
          scissorTest(glIsEnabled(GL_SCISSOR_TEST)) {}

    // Runs when Submit's scope ends. Only these four flags come back; the viewport, blend function
    // and scissor box stay as Submit set them.
    ~SavedState() {
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_CULL_FACE, cullFace);
        Set(GL_SCISSOR_TEST, scissorTest);
    }

    static void Set(GLenum flag, GLboolean on) { on ? glEnable(flag) : glDisable(flag); }
};

// Returns with the new texture still bound, which Init and Upload rely on when they fill it
// straight away. The linear minifying filter is needed because GL's default expects mipmaps, and
// none are made here.
GLuint MakeTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

// sprites_ reads the folder from settings_, not from the parameter, which has been moved from by
// then. This works because settings_ is declared before sprites_ in the class; keep that order.
UiRenderer::UiRenderer(UiRendererSettings settings)
    : settings_(std::move(settings)), sprites_(settings_.spriteFolder) {
    painter_.SetSprites(&sprites_);
}

UiRenderer::~UiRenderer() {
    Shutdown();
}

// Starts with Shutdown, so a second Init replaces the GL objects instead of leaking them. Each
// failure leaves program_ at zero, so IsReady is false and drawing does nothing.
bool UiRenderer::Init(std::string& error) {
    Shutdown();
    // glGetString gives null when no context is current, which makes it a cheap test before any
    // object is made.
    if (!glGetString(GL_VERSION)) {
        error = "the UI renderer needs a current OpenGL context";
        return false;
    }
    program_ = CompileProgram(kPlainVertexShader, kPlainFragmentShader, error);
    if (!program_) {
        error = "the UI's shader program: " + error;
        return false;
    }
    shapeProgram_ = CompileProgram(kShapeVertexShader, kShapeFragmentShader, error);
    if (!shapeProgram_) {
        error = "the UI's shape program: " + error;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    coverageUniform_ = glGetUniformLocation(program_, "uCoverage");
    shapeScreenUniform_ = glGetUniformLocation(shapeProgram_, "uScreen");
    // glUniform1i acts on the program in use, so the plain one is bound for it. The sampler stays
    // on unit 0 from here on, the unit Submit makes active.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // The vertex array remembers each attribute's layout together with the buffer bound at that
    // moment, so Submit only has to bind the array to draw. Growing the buffer later keeps its
    // name, and the layout stays valid.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    using Vertex = UiDrawList::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, texel)));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, outlineColor)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // A single full-coverage texel: under the coverage path it leaves the vertex colour as it is,
    // and edge clamping makes every texture coordinate read it.
    const std::uint8_t white = 255;
    whiteTexture_ = MakeTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    glBindTexture(GL_TEXTURE_2D, 0);

    // GL holds an error until it is read, so one check covers all the setup above.
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = fmt::format("setting up the UI renderer failed with GL error 0x{:x}", glError);
        Shutdown();
        return false;
    }

    // Shutdown leaves the font loaded, so a later Init skips this and only the GL side is rebuilt.
    if (!font_.IsLoaded()) {
        const std::filesystem::path file = FindFontFile(settings_.fontFile);
        std::string fontError = "no font file found";
        std::string fallbackError;
        if (!file.empty() && font_.Load(file, fontError)) {
            Log::Info(fmt::format("UI font: {}", file.string()));
        } else if (!file.empty() && file != kFallbackFontFile &&
                   font_.Load(kFallbackFontFile, fallbackError)) {
            // A setting that names a damaged or foreign file costs the player the line, not
            // the text.
            Log::Error(
                fmt::format("{}; the UI draws with {} instead", fontError, kFallbackFontFile));
        } else {
            // Reached when no file was found, when the file that failed was the fallback itself,
            // or when the fallback failed as well. The logged reason is the one for the first
            // file.
            Log::Error("the UI draws no text: " + fontError);
        }
    }
    return true;
}

// Calling it twice, or without Init, does nothing. The font and sprite pixels stay in memory;
// since the texture records are cleared, the next draw after a new Init uploads them again.
void UiRenderer::Shutdown() {
    if (!program_) return;
    for (const AtlasTexture& atlas : atlases_)
        glDeleteTextures(1, &atlas.texture);
    atlases_.clear();
    if (spriteTexture_.texture) glDeleteTextures(1, &spriteTexture_.texture);
    spriteTexture_ = {};
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
    glDeleteProgram(shapeProgram_);
    program_ = shapeProgram_ = 0;
    whiteTexture_ = vertexBuffer_ = vertexArray_ = 0;
    // Makes the next Submit allocate storage for the new buffer, which starts without any.
    bufferBytes_ = 0;
}

void UiRenderer::Draw(const UiLayout& layout) {
    stats_ = {};
    list_.Clear();
    painter_.Paint(layout, pointer_, font_.IsLoaded() ? &font_ : nullptr, list_);
    Submit(list_, layout.ScreenWidth(), layout.ScreenHeight());
}

// Leaves stats_ alone, so its counts add to those of the Draw before it. Reusing list_ is fine
// because Draw has already submitted its contents.
void UiRenderer::DrawDebug(std::span<const std::string> lines, int screenWidth, int screenHeight) {
    list_.Clear();
    painter_.PaintDebug(lines, screenHeight, font_, list_);
    Submit(list_, screenWidth, screenHeight);
}

GLuint UiRenderer::TextureFor(int texture) {
    if (texture == UiDrawList::kWhiteTexture) return whiteTexture_;
    if (texture == UiDrawList::kSpriteTexture) {
        if (sprites_.Count() == 0) return whiteTexture_;
        Upload(spriteTexture_, sprites_.Version(), sprites_.Width(), sprites_.Height(), true,
               sprites_.Pixels().data());
        return spriteTexture_.texture;
    }
    // The cast turns a negative number into a huge index, but the test below catches negatives
    // before the index is used. New atlas records start with texture 0, which tells Upload to
    // create one.
    const std::size_t index = static_cast<std::size_t>(texture);
    if (texture < 0 || index >= font_.AtlasCount()) return whiteTexture_;
    if (atlases_.size() <= index) atlases_.resize(index + 1);
    const FontAtlas& atlas = font_.GetAtlas(index);
    Upload(atlases_[index], atlas.version, atlas.width, atlas.height, false, atlas.pixels.data());
    return atlases_[index].texture;
}

// Leaves the texture bound whether or not anything is sent. A matching version ends it early; a
// changed size allocates new storage, while the same size overwrites the old pixels in place.
void UiRenderer::Upload(AtlasTexture& t, std::uint32_t version, int width, int height, bool rgba,
                        const void* pixels) {
    if (!t.texture) {
        t.texture = MakeTexture();
        t.version = version + 1;  // anything but the atlas's own: upload it below
    } else {
        glBindTexture(GL_TEXTURE_2D, t.texture);
    }
    if (t.version == version) return;
    const GLenum format = rgba ? GL_RGBA : GL_RED;
    // Rows are tightly packed: a one-channel row 5 pixels wide is 5 bytes, where GL's default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.width != width || t.height != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, width, height, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        t.width = width;
        t.height = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    }
    t.version = version;
    ++stats_.uploads;
}

void UiRenderer::Submit(const UiDrawList& list, int screenWidth, int screenHeight) {
    if (!program_ || list.Commands().empty() || screenWidth <= 0 || screenHeight <= 0) return;
    const SavedState saved;

    const auto& vertices = list.Vertices();
    const std::size_t bytes = vertices.size() * sizeof(UiDrawList::Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // For example, 100,000 bytes allocate 150,000, and later frames up to that size reuse them;
    // 10,000 bytes get the minimum of 65,536.
    if (bytes > bufferBytes_) {
        // Room for growth, so a UI that gains a few quads does not reallocate every frame.
        bufferBytes_ = std::max(bytes + bytes / 2, std::size_t{64 * 1024});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1.0 gives 0.5 +
    // 0.5 = 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    const auto width = static_cast<float>(screenWidth);
    const auto height = static_cast<float>(screenHeight);
    // Uniforms belong to their program, so each needs the size set while it is in use. The plain
    // one goes last, to match inUse.
    glUseProgram(shapeProgram_);
    glUniform2f(shapeScreenUniform_, width, height);
    glUseProgram(program_);
    glUniform2f(screenUniform_, width, height);
    GLuint inUse = program_;
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);
    float coverage = -1.0f;  // what uCoverage holds: not yet set

    for (const UiDrawList::Command& command : list.Commands()) {
        // Whole pixels that cover the clip rect, no further than the screen.
        const UiRect& clip = command.clip;
        // A clip from 10.4 to 20.2 becomes pixels 10 to 21, a width of 11. Screen and scissor both
        // count from the bottom-left, so y needs no flip. An empty result is skipped below, as
        // glScissor rejects negative sizes.
        const int x0 = std::max(0, static_cast<int>(std::floor(clip.min.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(clip.min.y)));
        const int x1 = std::min(screenWidth, static_cast<int>(std::ceil(clip.max.x)));
        const int y1 = std::min(screenHeight, static_cast<int>(std::ceil(clip.max.y)));
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        const GLuint program =
            command.texture == UiDrawList::kShapeTexture ? shapeProgram_ : program_;
        if (program != inUse) glUseProgram(inUse = program);
        if (program == program_) {
            glBindTexture(GL_TEXTURE_2D, TextureFor(command.texture));
            const float wanted = command.texture == UiDrawList::kSpriteTexture ? 0.0f : 1.0f;
            if (wanted != coverage) glUniform1f(coverageUniform_, coverage = wanted);
        }
        // With depth testing off, later commands cover earlier ones, so the list's order is the
        // stacking order.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.first),
                     static_cast<GLsizei>(command.count));
        ++stats_.drawCalls;
    }
    // Counts the whole list, including quads of commands skipped by clipping, whereas drawCalls
    // counts only those issued.
    stats_.quads += static_cast<int>(list.QuadCount());

    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace engine
