/*
 * Turns two GPU sample counts into one share: measure() fills both queries and sets pending_, and
 * the next collect() divides them and clears it, so each measurement is answered once.
 */
#include "client/avatar_occlusion.h"

#include <epoxy/gl.h>

namespace client {

AvatarOcclusion::~AvatarOcclusion() {
    if (queries_[0]) glDeleteQueries(2, queries_);
}

float AvatarOcclusion::collect() {
    if (!pending_) return -1;
    pending_ = false;
    GLuint seen = 0, covered = 0;
    // GL_QUERY_RESULT waits for the GPU when a count is not ready, which is why the read comes a
    // frame later. Seen 300 of 400 covered gives 1 - 0.75 = 0.25 hidden.
    glGetQueryObjectuiv(queries_[0], GL_QUERY_RESULT, &seen);
    glGetQueryObjectuiv(queries_[1], GL_QUERY_RESULT, &covered);
    if (covered == 0) return 1;
    return seen >= covered ? 0.0f : 1.0f - float(seen) / float(covered);
}

void AvatarOcclusion::measure(const std::function<void()>& draw_avatar) {
    if (!queries_[0]) glGenQueries(2, queries_);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // Each pass marks the pixels it counted with its own bit, so overlapping parts of the
    // figure count once.
    const GLenum depth_tests[2] = {GL_LEQUAL, GL_ALWAYS};
    for (int pass = 0; pass < 2; ++pass) {
        const GLuint bit = 1u << pass;
        // A sample passes only while this pass's bit is unset, and GL_REPLACE sets it once the
        // depth test passes too. Pass 0 uses bit 1 and pass 1 bit 2, so one clear serves both.
        glStencilFunc(GL_NOTEQUAL, GLint(bit), bit);
        glStencilMask(bit);
        glDepthFunc(depth_tests[pass]);
        glBeginQuery(GL_SAMPLES_PASSED, queries_[pass]);
        draw_avatar();
        glEndQuery(GL_SAMPLES_PASSED);
    }
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    pending_ = true;
}

}  // namespace client
