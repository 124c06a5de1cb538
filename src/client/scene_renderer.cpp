/*
 * Draws the world once per camera. Renderers that pass the mask and view tests are sorted into
 * lists by their material, and the lists are drawn in a fixed order, ground, opaque, figures,
 * blended, because each relies on the depth left by those before it. The mesh cache, the picture
 * textures and the particles are prepared once per frame, and the two caches are trimmed after the
 * last camera. The avatar's box steers both the opening in buildings and the measure of how hidden
 * it is.
 */
#include "client/scene_renderer.h"

#include "client/view_culling.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer_visibility.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace client {
namespace {

// What the screen shows where no camera draws: a quiet dusk blue.
constexpr engine::Color kNoCamera{0.12f, 0.14f, 0.18f, 1};

// The opening in buildings around the avatar, as a share of its largest side: a little over
// half, so every line of sight to the avatar runs inside it while the opening (and its glassy
// rim) stays narrow beside the map's figures. The shader's tube is widest at the camera (1.4
// times, and a rim of 1.3 times that) and reaches half the radius past the avatar.
constexpr float kFocusRadiusShare = 0.55f;
constexpr float kTubeWidest = 1.4f * 1.3f;
constexpr float kTubeBeyond = 0.5f;

// How strongly a figure that shows through walls shows where a wall hides it.
constexpr float kThroughAlpha = 0.5f;

// One mesh ready to draw. gpu points into the mesh cache's map, whose entries stay in place as
// others are added and are erased in end_frame, after the drawing.
struct Draw {
    const GpuMesh* gpu;
    engine::Mat4 model;
    engine::Color tint;
    // The squared distance from the eye to the middle of the box; sorting needs just the order, so
    // no root is taken.
    float distance2;
    // Zero or more puts the mesh among the ground layers; -1 means it is not one.
    int flat_order;
    SceneShader::Kind kind;
    unsigned picture = 0;  // the material's picture texture, 0 for vertex colours
    engine::Rect picture_uv;
};

// The player's avatar: its drawn meshes and the box around them.
struct Avatar {
    std::vector<const engine::MeshRenderer*> renderers;
    std::optional<engine::Bounds> bounds;

    // With no tagged object or no drawable mesh, bounds stays empty, and render then makes no
    // opening and no avatar box.
    explicit Avatar(const engine::World& world) {
        const engine::SceneObject* root = world.find_with_tag("Player");
        if (!root) return;
        for (const engine::MeshRenderer* r :
             root->get_components_in_children<engine::MeshRenderer>()) {
            if (!r->active_and_enabled() || !r->mesh) continue;
            auto b = r->world_bounds();
            if (!b) continue;
            renderers.push_back(r);
            if (bounds)
                bounds->encapsulate(*b);
            else
                bounds = b;
        }
    }
    bool has(const engine::MeshRenderer* r) const {
        return std::find(renderers.begin(), renderers.end(), r) != renderers.end();
    }
};

engine::Color tint_of(const engine::MeshRenderer& renderer) {
    const auto& material = renderer.shared_material();
    if (!material) return engine::Color::white();
    engine::Color tint = material->color;
    // The two colours are multiplied, alpha included, so white leaves the material's colour as it
    // is.
    if (material->has_color("_TintColor")) {
        engine::Color extra = material->get_color("_TintColor");
        tint = {tint.r * extra.r, tint.g * extra.g, tint.b * extra.b, tint.a * extra.a};
    }
    return tint;
}

// Clears reach just the scissor box, and depth is cleared only while depth writes are on, so
// render must set both before calling this.
void clear_for(const engine::Camera& camera, const engine::RenderSettings& look) {
    engine::Color sky = camera.background;
    switch (camera.clear) {
        case engine::CameraClear::Skybox:
            if (look.skybox) sky = look.skybox->color;
            [[fallthrough]];
        case engine::CameraClear::SolidColor:
            glClearColor(sky.r, sky.g, sky.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::Nothing:
            break;
    }
}

}  // namespace

engine::Result<std::unique_ptr<SceneRenderer>> SceneRenderer::create() {
    auto shader = SceneShader::build();
    if (!shader) return engine::make_error(shader.error());
    auto particles = ParticleRenderer::create();
    if (!particles) return engine::make_error(particles.error());
    return std::unique_ptr<SceneRenderer>(
        new SceneRenderer(std::move(shader).value(), std::move(particles).value()));
}

void SceneRenderer::render(engine::World& world, int width, int height, CoveredRows covered) {
    stats_ = {};
    // Read before this frame's measure is made, so the answer comes from an earlier one.
    stats_.avatar_hidden = occlusion_.collect();
    cache_.begin_frame();
    pictures_.begin_frame();
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    // Rows the interface covers edge to edge are left alone, but for one next to what shows
    // (a smoothing pass reads its neighbours).
    const int bottom = std::max(covered.bottom - 1, 0);
    const int top = std::max(covered.top - 1, 0);
    glEnable(GL_SCISSOR_TEST);
    // With a height of 1080 and 100 rows covered below and 200 above, drawing starts at row 99 and
    // spans 1080 - 199 - 99 = 782 rows.
    glScissor(0, bottom, width, std::max(height - top - bottom, 0));
    glDepthMask(GL_TRUE);

    auto cameras = engine::Camera::all(world);
    if (cameras.empty()) {
        glClearColor(kNoCamera.r, kNoCamera.g, kNoCamera.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const engine::RenderSettings defaults;
    const auto* settings = world.find_service<engine::RenderSettings>();
    const engine::RenderSettings& look = settings ? *settings : defaults;
    const auto* visibility = world.find_service<engine::RendererVisibility>();
    particles_->collect(world);

    const Avatar avatar(world);
    bool avatar_measured = false;

    auto draw_all = [this](const std::vector<Draw>& draws) {
        for (const Draw& d : draws) {
            shader_.use(d.kind);
            shader_.set_object(d.model, d.tint);
            if (d.picture) shader_.set_picture(d.picture, d.picture_uv);
            glBindVertexArray(d.gpu->vertex_array);
            // The vertex array remembers its index buffer, so the null pointer means an offset of
            // 0 into it.
            glDrawElements(GL_TRIANGLES, d.gpu->index_count, GL_UNSIGNED_INT, nullptr);
        }
    };
    // Declared outside the camera loop so the lists keep their memory from one camera to the next.
    std::vector<Draw> flat, opaque, figures, blended, avatar_draws;
    for (const engine::Camera* camera : cameras) {
        ++stats_.cameras;
        const engine::Mat4 view = camera->view_matrix();
        const engine::Mat4 projection = camera->projection_matrix();
        std::optional<PixelBox> avatar_box;
        if (avatar_box_only_ && avatar.bounds) {
            const PixelBox box = screen_box(*avatar.bounds, projection * view, width, height);
            // The avatar's box is cut to the uncovered rows: from y 50 with height 300 and bottom
            // 99, it becomes y 99 with height 251. A box wholly under the interface gets height 0.
            const int y0 = std::max(box.y, bottom);
            const int y1 = std::min(box.y + box.height, height - top);
            avatar_box = PixelBox{box.x, y0, box.width, std::max(y1 - y0, 0)};
            glScissor(avatar_box->x, avatar_box->y, avatar_box->width, avatar_box->height);
        }
        clear_for(*camera, look);
        const engine::Frustum frustum(projection * view);
        const engine::Vec3 eye = camera->transform().position();
        shader_.set_camera(view, projection, eye, look);
        const engine::Vec3 focus = avatar.bounds ? avatar.bounds->center() : eye;
        // Stays 0 without an avatar, which also keeps meshes from becoming ClearsView below.
        float focus_radius = 0;
        if (avatar.bounds) {
            const engine::Vec3 size = avatar.bounds->size();
            focus_radius = kFocusRadiusShare * std::max({size.x, size.y, size.z});
        }
        shader_.set_focus(focus, focus_radius);

        flat.clear();
        opaque.clear();
        figures.clear();
        blended.clear();
        avatar_draws.clear();
        // Without the visibility service there is nothing to go through, so the camera clears and
        // draws no meshes.
        const std::vector<engine::MeshRenderer*> none;
        for (const engine::MeshRenderer* renderer : visibility ? visibility->renderers() : none) {
            if (!renderer->active_and_enabled() || !renderer->mesh) continue;
            if (!camera->culling_mask.contains(renderer->object().layer)) continue;
            auto bounds = renderer->world_bounds();
            if (!bounds || !frustum.intersects(*bounds)) continue;
            // Drawing for the avatar's measure, what cannot cover its box cannot hide it.
            if (avatar_box && !avatar.has(renderer) &&
                !overlap(screen_box(*bounds, projection * view, width, height), *avatar_box))
                continue;
            // Asked for after the culling tests, so meshes out of view spend none of the frame's
            // upload budget.
            const GpuMesh* gpu = cache_.get(renderer->mesh);
            if (!gpu) continue;
            engine::Vec3 to_eye = bounds->center() - eye;
            const auto& material = renderer->shared_material();
            Draw draw{gpu,
                      renderer->transform().local_to_world(),
                      tint_of(*renderer),
                      glm::dot(to_eye, to_eye),
                      material ? material->flat_order : -1,
                      SceneShader::Kind::Plain,
                      0,
                      {}};
            if (material && material->clears_view && focus_radius > 0 &&
                near_sight_line(*bounds, eye, focus, kTubeWidest * focus_radius,
                                kTubeBeyond * focus_radius))
                draw.kind = SceneShader::Kind::ClearsView;
            if (material && material->picture) {
                draw.picture = pictures_.texture_for(material.get(), material->picture,
                                                     material->picture_version);
                draw.picture_uv = material->picture_uv;
                // A picture takes precedence over ClearsView. When texture_for returns 0 the kind
                // chosen above stands.
                if (draw.picture) draw.kind = SceneShader::Kind::Picture;
            }
            // The order of the tests settles overlaps: a transparent material is blended even if
            // it has a flat order, and a flat order wins over shows_through.
            if (material && material->transparent)
                blended.push_back(draw);
            else if (draw.flat_order >= 0)
                flat.push_back(draw);
            else if (material && material->shows_through)
                figures.push_back(draw);
            else
                opaque.push_back(draw);
            // An extra entry beside the one in the normal lists, collected until one camera has
            // made the measure.
            if (!avatar_measured && avatar.has(renderer)) avatar_draws.push_back(draw);
        }
        // Far first, since blending needs what lies behind to be there already.
        std::sort(blended.begin(), blended.end(),
                  [](const Draw& a, const Draw& b) { return a.distance2 > b.distance2; });
        // Near first: what stands behind fails the depth test before it is shaded.
        std::sort(opaque.begin(), opaque.end(),
                  [](const Draw& a, const Draw& b) { return a.distance2 < b.distance2; });
        // Stable, so layers with equal order keep the sequence they were found in and do not trade
        // places where they overlap.
        std::stable_sort(flat.begin(), flat.end(),
                         [](const Draw& a, const Draw& b) { return a.flat_order < b.flat_order; });

        // The ground's layers first, painted in their order; the rest stands on them.
        glDisable(GL_BLEND);
        // The ground neither tests nor writes depth: later layers paint over earlier ones, and
        // meshes drawn afterwards cover the ground even where they touch or dip below it.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        draw_all(flat);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        draw_all(opaque);
        if (!figures.empty()) {
            // Where a wall stands before a figure, a faint copy of it shows; then the figure
            // itself where nothing hides it.
            std::vector<Draw> through = figures;
            // Plain replaces ClearsView in the copy alone; the figure drawn after it keeps its own
            // kind.
            for (Draw& d : through) {
                d.tint.a *= kThroughAlpha;
                if (d.kind == SceneShader::Kind::ClearsView) d.kind = SceneShader::Kind::Plain;
            }
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            // Passes where something nearer has already written depth. Copies write none and come
            // before all the figures, so walls bring them out but other figures do not, and
            // neither does the ground or the cleared background.
            glDepthFunc(GL_GREATER);
            draw_all(through);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            draw_all(figures);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended meshes are hidden by what stands before them but write no depth, so they do not
        // block one another or the particles.
        glDepthMask(GL_FALSE);
        draw_all(blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (!avatar_draws.empty()) {
            // Must follow the opaque meshes and figures, whose depth is what can hide the avatar.
            // The avatar's own depth is there too, and GL_LEQUAL lets the same surface pass again.
            occlusion_.measure([&] { draw_all(avatar_draws); });
            avatar_measured = true;
        }
        // Counts each listed mesh once per camera; the faint copies and the avatar's second
        // drawing are left out.
        stats_.drawn += int(flat.size() + opaque.size() + figures.size() + blended.size());
        particles_->draw(view, projection, camera->culling_mask);
        stats_.particles += particles_->particles_drawn();
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    stats_.uploads = cache_.uploads_this_frame();
    stats_.deferred = cache_.deferred_this_frame();
    // Waits until the last camera is done, because the draw lists point at buffers that this may
    // free.
    cache_.end_frame();
    pictures_.end_frame();
}

}  // namespace client
