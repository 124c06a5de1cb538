/*
 * Runs a full-screen shader that reads a scene texture texel by texel and writes into whatever
 * framebuffer is bound. create() builds the shader program first and makes the object only when
 * that worked, so a pass that exists has a linked program. apply() sets the viewport and switches
 * off depth test, blending, scissor and culling by itself, and does not switch them back on.
 */
#include "client/edge_smoothing_pass.h"

namespace client {
namespace {

// One triangle that covers the screen, made from the vertex number alone.
const char* kVertexSource = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The min and max keep reads inside the texture at its borders. With contrast up to 0.05 the pixel
// stays as it is, from 0.3 on it is half blended: a white pixel with black below and white
// elsewhere has across = 0.5 and becomes 0.75.
const char* kFragmentSource = R"(#version 330 core
uniform sampler2D u_scene;
out vec4 frag_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_scene, 0) - 1;
    vec3 c = texelFetch(u_scene, p, 0).rgb;
    vec3 n = texelFetch(u_scene, min(p + ivec2(0, 1), last), 0).rgb;
    vec3 s = texelFetch(u_scene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(u_scene, min(p + ivec2(1, 0), last), 0).rgb;
    vec3 w = texelFetch(u_scene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lc = luma(c), ln = luma(n), ls = luma(s), le = luma(e), lw = luma(w);
    float contrast = max(lc, max(max(ln, ls), max(le, lw))) - min(lc, min(min(ln, ls), min(le, lw)));
    // An edge that runs along the rows changes the brightness from row to row: blend with the
    // pixels above and below; one along the columns with those left and right.
    bool along_rows = abs(ln + ls - 2.0 * lc) >= abs(le + lw - 2.0 * lc);
    vec3 across = along_rows ? 0.5 * (n + s) : 0.5 * (e + w);
    frag_color = vec4(mix(c, across, 0.5 * smoothstep(0.05, 0.3, contrast)), 1.0);
}
)";

}  // namespace

engine::Result<std::unique_ptr<EdgeSmoothingPass>> EdgeSmoothingPass::create() {
    auto program = GlProgram::build(kVertexSource, kFragmentSource);
    if (!program) return engine::make_error(program.error());
    return std::unique_ptr<EdgeSmoothingPass>(new EdgeSmoothingPass(std::move(program).value()));
}

EdgeSmoothingPass::EdgeSmoothingPass(GlProgram program) : program_(std::move(program)) {
    // The triangle reads no attributes, but the core profile still refuses to draw without a
    // vertex array bound.
    glGenVertexArrays(1, &vertex_array_);
}

EdgeSmoothingPass::~EdgeSmoothingPass() {
    glDeleteVertexArrays(1, &vertex_array_);
}

void EdgeSmoothingPass::apply(unsigned scene, int width, int height) const {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glUniform1i(program_.uniform("u_scene"), 0);
    glBindVertexArray(vertex_array_);
    // Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which encloses the whole screen
    // square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace client
