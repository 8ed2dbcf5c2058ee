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

const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vTexel;
out vec4 vColor;
void main() {
    vTexel = aTexel;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture coordinates arrive in texels, so an atlas that grew since its glyphs were laid out
// still maps them right.
const char* const kFragmentShader = R"(
in vec2 vTexel;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float coverage = texture(uTexture, vTexel / vec2(textureSize(uTexture, 0))).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The enable flags Submit changes, as they were before it.
struct SavedState {
    GLboolean blend, depthTest, cullFace, scissorTest;

    SavedState()
        : blend(glIsEnabled(GL_BLEND)),
          depthTest(glIsEnabled(GL_DEPTH_TEST)),
          cullFace(glIsEnabled(GL_CULL_FACE)),
          scissorTest(glIsEnabled(GL_SCISSOR_TEST)) {}

    ~SavedState() {
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_CULL_FACE, cullFace);
        Set(GL_SCISSOR_TEST, scissorTest);
    }

    static void Set(GLenum flag, GLboolean on) { on ? glEnable(flag) : glDisable(flag); }
};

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

UiRenderer::UiRenderer(UiRendererSettings settings) : settings_(std::move(settings)) {}

UiRenderer::~UiRenderer() {
    Shutdown();
}

bool UiRenderer::Init(std::string& error) {
    Shutdown();
    if (!glGetString(GL_VERSION)) {
        error = "the UI renderer needs a current OpenGL context";
        return false;
    }
    program_ = CompileProgram(kVertexShader, kFragmentShader, error);
    if (!program_) {
        error = "the UI's shader program: " + error;
        return false;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    using Vertex = UiDrawList::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, texel)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const std::uint8_t white = 255;
    whiteTexture_ = MakeTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    glBindTexture(GL_TEXTURE_2D, 0);

    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = fmt::format("setting up the UI renderer failed with GL error 0x{:x}", glError);
        Shutdown();
        return false;
    }

    if (!font_.IsLoaded()) {
        const std::filesystem::path file = FindFontFile(settings_.fontFile);
        std::string fontError = "no font file found";
        if (file.empty() || !font_.Load(file, fontError)) {
            Log::Error("the UI draws no text: " + fontError);
        } else {
            Log::Info(fmt::format("UI font: {}", file.string()));
        }
    }
    return true;
}

void UiRenderer::Shutdown() {
    if (!program_) return;
    for (const AtlasTexture& atlas : atlases_)
        glDeleteTextures(1, &atlas.texture);
    atlases_.clear();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
    program_ = 0;
    whiteTexture_ = vertexBuffer_ = vertexArray_ = 0;
    bufferBytes_ = 0;
}

void UiRenderer::Draw(const UiLayout& layout) {
    stats_ = {};
    list_.Clear();
    painter_.Paint(layout, pointer_, font_.IsLoaded() ? &font_ : nullptr, list_);
    Submit(list_, layout.ScreenWidth(), layout.ScreenHeight());
}

void UiRenderer::DrawDebug(std::span<const std::string> lines, int screenWidth, int screenHeight) {
    list_.Clear();
    painter_.PaintDebug(lines, screenHeight, font_, list_);
    Submit(list_, screenWidth, screenHeight);
}

GLuint UiRenderer::TextureFor(int texture) {
    if (texture == UiDrawList::kWhiteTexture) return whiteTexture_;
    const std::size_t index = static_cast<std::size_t>(texture);
    if (index >= font_.AtlasCount()) return whiteTexture_;
    if (atlases_.size() <= index) atlases_.resize(index + 1);
    AtlasTexture& t = atlases_[index];
    const FontAtlas& atlas = font_.GetAtlas(index);
    if (!t.texture) {
        t.texture = MakeTexture();
        t.version = atlas.version + 1;  // anything but the atlas's own: upload it below
    } else {
        glBindTexture(GL_TEXTURE_2D, t.texture);
    }
    if (t.version != atlas.version) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (t.width != atlas.width || t.height != atlas.height) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED,
                         GL_UNSIGNED_BYTE, atlas.pixels.data());
            t.width = atlas.width;
            t.height = atlas.height;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED,
                            GL_UNSIGNED_BYTE, atlas.pixels.data());
        }
        t.version = atlas.version;
    }
    return t.texture;
}

void UiRenderer::Submit(const UiDrawList& list, int screenWidth, int screenHeight) {
    if (!program_ || list.Commands().empty() || screenWidth <= 0 || screenHeight <= 0) return;
    const SavedState saved;

    const auto& vertices = list.Vertices();
    const std::size_t bytes = vertices.size() * sizeof(UiDrawList::Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);

    for (const UiDrawList::Command& command : list.Commands()) {
        // Whole pixels that cover the clip rect, no further than the screen.
        const UiRect& clip = command.clip;
        const int x0 = std::max(0, static_cast<int>(std::floor(clip.min.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(clip.min.y)));
        const int x1 = std::min(screenWidth, static_cast<int>(std::ceil(clip.max.x)));
        const int y1 = std::min(screenHeight, static_cast<int>(std::ceil(clip.max.y)));
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(command.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.first),
                     static_cast<GLsizei>(command.count));
        ++stats_.drawCalls;
    }
    stats_.quads += static_cast<int>(list.QuadCount());

    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace engine
