#include "client/scene_renderer.h"

#include "client/view_culling.h"

#include <algorithm>
#include <cstdint>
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

struct Draw {
    const GpuMesh* gpu;
    engine::Mat4 model;
    engine::Color tint;
    float distance2;  // to the nearest of its blocks
    int flat_order;
    SceneShader::Kind kind;
    unsigned picture = 0;  // the material's picture texture, 0 for vertex colours
    engine::Rect picture_uv;
    int first_range = 0;  // its runs of indices in the camera's list of runs
    int ranges = 0;
};

// A block of a mesh the camera sees, and how far it is.
struct SeenBlock {
    const MeshBlock* block;
    float distance2;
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
            glMultiDrawElements(GL_TRIANGLES, range_counts_.data() + d.first_range, GL_UNSIGNED_INT,
                                range_offsets_.data() + d.first_range, d.ranges);
        }
    };
    // The blocks in `seen` as one draw like `draw`, nearest first, neighbouring runs joined.
    auto add_ranges = [this](std::vector<SeenBlock>& seen, Draw draw) {
        std::sort(seen.begin(), seen.end(),
                  [](const SeenBlock& a, const SeenBlock& b) { return a.distance2 < b.distance2; });
        draw.distance2 = seen.front().distance2;
        draw.first_range = int(range_counts_.size());
        int end = -1;  // where the last run's indices end
        for (const SeenBlock& s : seen) {
            if (s.block->first == end) {
                range_counts_.back() += s.block->count;
            } else {
                range_counts_.push_back(s.block->count);
                range_offsets_.push_back(
                    reinterpret_cast<const void*>(std::uintptr_t(s.block->first) * 4));
            }
            end = s.block->first + s.block->count;
        }
        draw.ranges = int(range_counts_.size()) - draw.first_range;
        return draw;
    };
    std::vector<SeenBlock> plain_blocks, opening_blocks;
    std::vector<Draw> flat, opaque, figures, blended, avatar_draws;
    for (const engine::Camera* camera : cameras) {
        ++stats_.cameras;
        const engine::Mat4 view = camera->view_matrix();
        const engine::Mat4 projection = camera->projection_matrix();
        std::optional<PixelBox> avatar_box;
        if (avatar_box_only_ && avatar.bounds) {
            const PixelBox box = screen_box(*avatar.bounds, projection * view, width, height);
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
        range_counts_.clear();
        range_offsets_.clear();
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
            const GpuMesh* gpu = cache_.get(renderer->mesh);
            if (!gpu) continue;
            const auto& material = renderer->shared_material();
            const bool opens = material && material->clears_view && focus_radius > 0;
            const bool is_avatar = avatar.has(renderer);
            const engine::Mat4 model = renderer->transform().local_to_world();
            // Each block of a large mesh is judged on its own: whether the camera sees it and
            // whether it stands near enough to the line of sight to need the opening.
            plain_blocks.clear();
            opening_blocks.clear();
            const bool split = gpu->blocks.size() > 1;
            for (const MeshBlock& block : gpu->blocks) {
                const engine::Bounds box = split ? transformed(block.bounds, model) : *bounds;
                if (split && !frustum.intersects(box)) continue;
                if (split && avatar_box && !is_avatar &&
                    !overlap(screen_box(box, projection * view, width, height), *avatar_box))
                    continue;
                const engine::Vec3 to_eye = box.center() - eye;
                const bool near =
                    opens && near_sight_line(box, eye, focus, kTubeWidest * focus_radius,
                                             kTubeBeyond * focus_radius);
                (near ? opening_blocks : plain_blocks)
                    .push_back({&block, glm::dot(to_eye, to_eye)});
            }
            if (plain_blocks.empty() && opening_blocks.empty()) continue;
            ++stats_.drawn;
            Draw draw{gpu,
                      model,
                      tint_of(*renderer),
                      0,
                      material ? material->flat_order : -1,
                      SceneShader::Kind::Plain,
                      0,
                      {},
                      0,
                      0};
            if (material && material->picture) {
                draw.picture = pictures_.texture_for(material.get(), material->picture,
                                                     material->picture_version);
                draw.picture_uv = material->picture_uv;
                if (draw.picture) draw.kind = SceneShader::Kind::Picture;
            }
            std::vector<Draw>& list = material && material->transparent     ? blended
                                      : draw.flat_order >= 0                ? flat
                                      : material && material->shows_through ? figures
                                                                            : opaque;
            for (auto* blocks : {&plain_blocks, &opening_blocks}) {
                if (blocks->empty()) continue;
                Draw part = add_ranges(*blocks, draw);
                if (blocks == &opening_blocks && !part.picture)
                    part.kind = SceneShader::Kind::ClearsView;
                list.push_back(part);
                if (!avatar_measured && is_avatar) avatar_draws.push_back(part);
            }
        }
        std::sort(blended.begin(), blended.end(),
                  [](const Draw& a, const Draw& b) { return a.distance2 > b.distance2; });
        // Near first: what stands behind fails the depth test before it is shaded.
        std::sort(opaque.begin(), opaque.end(),
                  [](const Draw& a, const Draw& b) { return a.distance2 < b.distance2; });
        std::stable_sort(flat.begin(), flat.end(),
                         [](const Draw& a, const Draw& b) { return a.flat_order < b.flat_order; });

        // The ground's layers first, painted in their order; the rest stands on them.
        glDisable(GL_BLEND);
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
            for (Draw& d : through) {
                d.tint.a *= kThroughAlpha;
                if (d.kind == SceneShader::Kind::ClearsView) d.kind = SceneShader::Kind::Plain;
            }
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_GREATER);
            draw_all(through);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            draw_all(figures);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        draw_all(blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (!avatar_draws.empty()) {
            occlusion_.measure([&] { draw_all(avatar_draws); });
            avatar_measured = true;
        }
        particles_->draw(view, projection, camera->culling_mask);
        stats_.particles += particles_->particles_drawn();
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    stats_.uploads = cache_.uploads_this_frame();
    stats_.deferred = cache_.deferred_this_frame();
    cache_.end_frame();
    pictures_.end_frame();
}

}  // namespace client
