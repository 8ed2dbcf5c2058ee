/*
 * Owns a depth texture and a framebuffer that has it as its only attachment. Create builds both or
 * leaves neither; Begin then redirects drawing to them and End restores the framebuffer saved in
 * previous_. That field holds one binding, so each Begin needs its End before the next Begin.
 */
#include "engine/render/gl_shadow_map.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

GlShadowMap::~GlShadowMap() {
    Release();
}

void GlShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    resolution_ = 0;
}

bool GlShadowMap::Create(int resolution, std::string& error) {
    // A second Create replaces the first map instead of leaking it.
    Release();
    resolution_ = std::max(resolution, 1);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution_, resolution_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear with comparison: each lookup is the lit share of the four texels around it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With no colour attachment, drawing and reading of colour are switched off; desktop GL may
    // otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        // The message is written before Release, which sets resolution_ back to 0.
        error = fmt::format("the {0}x{0} shadow map's framebuffer is incomplete (status 0x{1:x})",
                            resolution_, status);
        Release();
        return false;
    }
    return true;
}

void GlShadowMap::Begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    // glClear obeys the depth mask, so with depth writes off the old map would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlShadowMap::End(const glm::ivec2& size) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    // glViewport refuses negative sizes, hence the floor at 0.
    glViewport(0, 0, std::max(size.x, 0), std::max(size.y, 0));
}

}  // namespace engine
