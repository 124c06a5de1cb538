// The window's pictures: what the scene renderer and the interface painter put into the frame,
// read back pixel by pixel. Runs on a private Xvfb display (llvmpipe).
#include <gtest/gtest.h>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "client/frame_target.h"
#include "client/scene_renderer.h"
#include "client/ui_painter.h"
#include "client/window.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "xvfb_display.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
// As bytes this is (51, 102, 230). Its red of 51 stays below the 90 that the tests ask of a red
// box, so a red test alone tells box from sky.
constexpr engine::Color kSky{0.2f, 0.4f, 0.9f, 1};

struct Pixel {
    int r, g, b;
};

// The display and window are made once for the suite, while the world, renderer, painter and
// target are new for each test. Those members are destroyed at the end of their test, long before
// TearDownTestSuite deletes the window, so the GL context outlives what was made in it.
class GlRenderingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
#if defined(__SANITIZE_ADDRESS__)
        // D-Bus (through SDL) and the GL driver keep allocations until the process ends, from
        // libraries unloaded before the leak check can name them: not leaks of ours.
        __lsan_disable();
#endif
        display_ = new test_support::XvfbDisplay();
        // Leaves window_ null when there is no display; SetUp then skips every test before the
        // pointer is used.
        if (!display_->ok()) return;
        auto window = client::Window::open({"gl test", kWidth, kHeight});
        // Ownership passes to the raw static pointer, and TearDownTestSuite deletes it. If opening
        // fails the pointer stays null and SetUp reports it.
        if (window) window_ = std::move(window).value().release();
    }
    static void TearDownTestSuite() {
        // The window goes before the display it is shown on. Deleting a null window is harmless,
        // which covers a suite whose display never came up.
        delete window_;
        window_ = nullptr;
        delete display_;
        display_ = nullptr;
#if defined(__SANITIZE_ADDRESS__)
        // Pairs with the __lsan_disable() in SetUpTestSuite; the calls count up and down, so each
        // disable needs its enable.
        __lsan_enable();
#endif
    }

    void SetUp() override {
        // A machine without a display skips the tests, but a display without a window fails them.
        // Both leave SetUp early, and gtest then does not run the test's body.
        if (!display_->ok()) GTEST_SKIP() << display_->error();
        ASSERT_NE(window_, nullptr) << "no GL window on the test display";
        engine::Log::set_stderr_enabled(false);
        // The screen has to match the frame size that draw() binds and at() assumes, since the
        // camera's aspect follows the screen.
        world.screen().resize(kWidth, kHeight);
        auto scene = client::SceneRenderer::create();
        ASSERT_TRUE(scene) << scene.error();
        renderer = std::move(scene).value();
    }

    // Each call makes another camera object at the origin, looking along +z. The background is the
    // sky colour, so sky() is what a pixel shows wherever nothing is drawn.
    engine::Camera& camera(int depth = 0,
                           engine::CameraClear clear = engine::CameraClear::SolidColor) {
        auto& o = world.create_object("Camera");
        auto& c = o.add_component<engine::Camera>();
        c.background = kSky;
        c.clear = clear;
        c.depth = float(depth);
        return c;
    }
    // A 2 m box straight ahead of a camera at the origin.
    engine::MeshRenderer& box(engine::Rgba8 color, float z = 5, float size = 2) {
        auto& o = world.create_object("Box");
        o.transform().set_position({0, 0, z});
        auto& r = o.add_component<engine::MeshRenderer>();
        // Every box owns its mesh, so recolouring one through r.mesh leaves the others as they
        // are.
        r.mesh = std::make_shared<engine::Mesh>(engine::make_box({size, size, size}, color));
        return r;
    }
    // Runs one whole frame: step the world, bind the target, draw the scene, optionally paint the
    // interface over it, present, and read the pixels back. Each call moves the world's time on by
    // 1/60 s, which matters to tests of particles and of counts that arrive a frame late.
    engine::Picture draw(bool with_ui = false,
                         client::Smoothing smoothing = client::Smoothing::Multisample,
                         client::CoveredRows covered = {}) {
        world.step(1.0f / 60);
        // An EXPECT because ASSERT returns without a value and so cannot be used in a function
        // that returns a picture.
        EXPECT_TRUE(target.bind(kWidth, kHeight, smoothing));
        renderer->render(world, kWidth, kHeight, covered);
        target.end_scene();
        if (with_ui) {
            // The painter is made at the first frame that wants the interface and kept for the
            // rest of the test, so scene-only tests never build one.
            if (!painter)
                painter = client::UiPainter::create(window_->sdl(), window_->gl_context()).value();
            painter->paint(world, kWidth, kHeight);
        }
        target.present_to_window();
        return target.read();
    }
    // (x, y) in screen pixels from the bottom left, as the engine counts them.
    static Pixel at(const engine::Picture& p, int x, int y) {
        // Picture rows run from the top, so y is flipped: (2, 2) is row 117, and its red byte is
        // at (117 * 160 + 2) * 4 = 74888. This holds only for kWidth x kHeight pictures and checks
        // no bounds; frames of another size need their own indexing.
        std::size_t i = (std::size_t(kHeight - 1 - y) * kWidth + x) * 4;
        return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
    }
    // kSky times 255: 0.2 gives 51, 0.4 gives 102, and 0.9 gives 229.5, rounded to 230. The
    // tolerance of 1 in the callers takes in rounding the other way.
    static Pixel sky() {
        return {51, 102, 230};
    }
    static void expect_near(Pixel got, Pixel want, int tolerance, const char* what) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }

    static inline test_support::XvfbDisplay* display_ = nullptr;
    static inline client::Window* window_ = nullptr;
    engine::World world;
    std::unique_ptr<client::SceneRenderer> renderer;
    std::unique_ptr<client::UiPainter> painter;
    client::FrameTarget target;
};

TEST_F(GlRenderingTest, TheCameraSeesALitBoxAgainstItsBackground) {
    camera();
    box({255, 0, 0, 255});
    auto picture = draw();
    Pixel centre = at(picture, kWidth / 2, kHeight / 2);
    // The bounds are loose because lighting dims the red by an amount this test does not fix. The
    // sky is not lit, so the corner can be compared almost exactly.
    EXPECT_GT(centre.r, 90);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    expect_near(at(picture, 2, 2), sky(), 1, "corner");
    EXPECT_EQ(renderer->stats().drawn, 1);
}

TEST_F(GlRenderingTest, EachSmoothingShowsTheSceneAndOnlyTheEdgePassSoftensItsEdges) {
    camera();
    box({255, 0, 0, 255});
    const int y = kHeight / 2;
    auto plain = draw(false, client::Smoothing::None);
    EXPECT_EQ(target.smoothing(), client::Smoothing::None);
    EXPECT_EQ(target.samples(), 0);
    // Scans from the left until red reaches 90. The sky's 51 never stops the scan, so edge is the
    // box's first column and edge - 1 still shows the background.
    int edge = 0;  // the first column of the box in the middle row
    while (edge < kWidth && at(plain, edge, y).r < 90) ++edge;
    // Keeps the later samples valid: the corner at column 2 must be sky and the middle column must
    // lie inside the box. It also catches a scan that found no box, which would end at kWidth.
    ASSERT_GT(edge, 5);
    ASSERT_LT(edge, kWidth / 2);
    for (auto smoothing : {client::Smoothing::Multisample, client::Smoothing::Edge}) {
        auto picture = draw(false, smoothing);
        EXPECT_EQ(target.smoothing(), smoothing);
        expect_near(at(picture, kWidth / 2, y), at(plain, kWidth / 2, y), 2, "inside the box");
        expect_near(at(picture, 2, 2), sky(), 2, "the sky");
    }
    // The edge pass leaves flat colour alone and blends the pixels on each side of the edge.
    auto soft = draw(false, client::Smoothing::Edge);
    const Pixel inside = at(plain, edge, y), outside = at(plain, edge - 1, y);
    // Compares the same two columns as in the plain picture. Mixing red with sky lowers the red
    // and raises the blue inside the edge, and raises the red just outside it.
    const Pixel softened = at(soft, edge, y);
    EXPECT_LT(softened.r, inside.r - 10);
    EXPECT_GT(softened.b, inside.b + 10);
    EXPECT_GT(at(soft, edge - 1, y).r, outside.r + 10);
}

TEST_F(GlRenderingTest, RowsTheInterfaceCoversAreNotDrawnButTheOneBesideWhatShows) {
    camera();
    draw(false, client::Smoothing::None);  // the sky everywhere
    box({255, 0, 0, 255}, 1.5f, 3);        // fills the view
    // The bands are 20 rows at the top (y 100 to 119) and 10 at the bottom (y 0 to 9). Rows 115
    // and 3 must still show sky, while 100 and 9, the band rows that touch the open view, must
    // show the box.
    auto picture = draw(false, client::Smoothing::None, {20, 10});
    EXPECT_GT(at(picture, kWidth / 2, kHeight / 2).r, 90);
    expect_near(at(picture, kWidth / 2, kHeight - 5), sky(), 1, "under the top band");
    expect_near(at(picture, kWidth / 2, 3), sky(), 1, "under the bottom band");
    EXPECT_GT(at(picture, kWidth / 2, kHeight - 20).r, 90) << "the band's row next to the view";
    EXPECT_GT(at(picture, kWidth / 2, 9).r, 90);
}

TEST_F(GlRenderingTest, AFigureThatShowsThroughIsSeenFaintlyWhereAWallHidesIt) {
    camera();
    box({255, 255, 255, 255}, 3, 1);             // the wall, small and near
    // Half size over distance of the near faces gives 2 / 6 = 0.33 for the figure and 0.5 / 2.5 =
    // 0.2 for the wall. The figure therefore sticks out around the wall, which the sample 30
    // pixels to the right relies on.
    auto& figure = box({255, 0, 0, 255}, 8, 4);  // a larger figure behind it
    auto material = std::make_shared<engine::Material>();
    figure.set_shared_material(material);
    const Pixel wall = at(draw(), kWidth / 2, kHeight / 2);
    // The white wall has equal red and green under any white light, so a gap between them would
    // mean that the figure's red leaked through.
    EXPECT_NEAR(wall.r, wall.g, 15) << "a plain figure stays hidden";

    // The renderer shares this material, so setting the flag here is enough; nothing has to be
    // assigned again.
    material->shows_through = true;
    auto picture = draw();
    const Pixel faint = at(picture, kWidth / 2, kHeight / 2);
    EXPECT_GT(faint.r, faint.g + 30) << "the figure shows through the wall";
    EXPECT_GT(faint.g, 30) << "and the wall still shows";
    const Pixel open = at(picture, kWidth / 2 + 30, kHeight / 2);
    EXPECT_GT(open.r, 90);
    EXPECT_LT(open.g, 30) << "where nothing hides it the figure is itself";
}

TEST_F(GlRenderingTest, CullingMasksTintsAndBlendedMaterials) {
    auto& cam = camera();
    auto& hidden = box({255, 255, 255, 255});
    hidden.object().layer = 9;
    // Every layer but 9, so the box is left out although it stands straight ahead.
    cam.culling_mask = ~engine::LayerMask::of(9);
    expect_near(at(draw(), kWidth / 2, kHeight / 2), sky(), 1, "culled");

    cam.culling_mask = engine::LayerMask::everything();
    auto tinted = std::make_shared<engine::Material>();
    tinted->color = engine::Color::green();  // times the white vertex colours
    hidden.set_shared_material(tinted);
    // Green times the white vertex colour stays green, and the lack of red shows that the tint
    // replaced the white look instead of being added to it.
    Pixel green = at(draw(), kWidth / 2, kHeight / 2);
    EXPECT_GT(green.g, 90);
    EXPECT_LT(green.r, 30);

    auto glass = std::make_shared<engine::Material>();
    glass->color = {0, 0, 1, 0.5f};
    glass->transparent = true;
    // The glass at z = 3 is nearer than the green box at z = 5. Both colours must reach the pixel,
    // so neither an opaque glass nor a skipped one would pass.
    box({255, 255, 255, 255}, 3, 1).set_shared_material(glass);  // in front of the green box
    Pixel mixed = at(draw(), kWidth / 2, kHeight / 2);
    EXPECT_GT(mixed.g, 30);  // the green box shows through
    EXPECT_GT(mixed.b, 30);  // and the glass adds its blue
}

TEST_F(GlRenderingTest, AChangedMeshIsDrawnAnewAndAGoneOneIsNot) {
    camera();
    auto& r = box({255, 0, 0, 255});
    EXPECT_GT(at(draw(), kWidth / 2, kHeight / 2).r, 90);
    // Changes the mesh in place: the pointer stays the same, so the renderer has to notice new
    // contents and not just a new mesh.
    r.mesh->set_color({0, 0, 255, 255});
    Pixel blue = at(draw(), kWidth / 2, kHeight / 2);
    EXPECT_GT(blue.b, 90);
    EXPECT_LT(blue.r, 30);
    // From here on r must not be used. The next draw() steps the world before it renders, so the
    // picture is taken after the removal.
    world.destroy(r.object());
    expect_near(at(draw(), kWidth / 2, kHeight / 2), sky(), 1, "destroyed");
}

TEST_F(GlRenderingTest, CamerasDrawInDepthOrderAndFogFadesIntoItsColour) {
    camera(0);
    box({255, 0, 0, 255});
    // DepthOnly keeps the first camera's colours but clears its depth. Without that clearing the
    // green box at z = 20 would lose the depth test against the red one at z = 5.
    auto& overlay = camera(1, engine::CameraClear::DepthOnly);
    overlay.culling_mask = engine::LayerMask::of(10);
    auto& small = box({0, 255, 0, 255}, 20, 1);  // far behind the red box, but drawn later
    small.object().layer = 10;
    auto picture = draw();
    EXPECT_GT(at(picture, kWidth / 2, kHeight / 2).g, 90);
    // The small box spans about 0.5 / 19.5 = 0.03 to each side and the red one 1 / 4 = 0.25, so 20
    // pixels to the right only the red box is there.
    EXPECT_GT(at(picture, kWidth / 2 + 20, kHeight / 2).r, 90);

    auto& look = world.service<engine::RenderSettings>();
    look.fog = true;
    look.fog_mode = engine::FogMode::Linear;
    // Linear fog from 0 to 1 is complete at distance 1. The red box's face is about 4 away, so its
    // pixel must be pure fog colour.
    look.fog_start = 0;
    look.fog_end = 1;
    look.fog_color = {1, 1, 1, 1};
    expect_near(at(draw(), kWidth / 2 + 20, kHeight / 2), {255, 255, 255}, 1, "fogged");
}

TEST_F(GlRenderingTest, PortraitAndLandscapeFramesKeepASquareSquare) {
    // The same box drawn into a portrait and then a landscape frame: the aspect follows the
    // screen, so the square box stays square.
    camera();
    box({255, 0, 0, 255}, 6, 1);
    // Counts red pixels along the middle row or the middle column. It takes the size from the
    // picture because at() is tied to kWidth and kHeight; a flip of the rows would not change the
    // count.
    auto red_extent = [](const engine::Picture& p, bool across) {
        int n = 0;
        int w = p.width, h = p.height;
        for (int i = 0; i < (across ? w : h); ++i) {
            int x = across ? i : w / 2, y = across ? h / 2 : i;
            n += p.rgba[(std::size_t(y) * w + x) * 4] > 90;
        }
        return n;
    };
    for (auto [w, h] : {std::pair{90, 120}, std::pair{120, 90}}) {
        // The resize comes before the step and the render, so the camera's aspect already fits the
        // new frame. With the aspect of the other shape the box would come out wider or taller
        // than it should.
        world.screen().resize(w, h);
        world.step(1.0f / 60);
        ASSERT_TRUE(target.bind(w, h));
        renderer->render(world, w, h);
        target.present_to_window();
        auto picture = target.read();
        ASSERT_EQ(picture.width, w);
        ASSERT_EQ(picture.height, h);
        // Two pixels of slack allow for the edges falling differently on columns and rows.
        EXPECT_NEAR(red_extent(picture, true), red_extent(picture, false), 2) << w << "x" << h;
    }
}

TEST_F(GlRenderingTest, ParticlesShowWhileTheEffectLivesAndFadeAfter) {
    camera();
    auto& o = world.create_object("Sparkle");
    o.transform().set_position({0, -0.5f, 4});
    auto& sparkle = o.add_component<engine::ParticleEffect>();
    // The last particle is born by 0.5 s and lives 0.5 s, so all are gone by about 1.0 s. The 1.2
    // s run below passes that with room to spare.
    sparkle.duration = 0.5f;
    sparkle.particle_lifetime = 0.5f;
    sparkle.size = 0.6f;
    sparkle.color = {1, 1, 0, 1};
    auto yellow = [&](const engine::Picture& p) {
        int n = 0;
        // The sky fails every one of these bounds. Yellow mixed half and half with the sky is
        // about (153, 178, 115) and still counts, so soft particles are found too.
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            n += p.rgba[i] > 120 && p.rgba[i + 1] > 120 && p.rgba[i + 2] < 150;
        return n;
    };
    // Gives the effect one frame to start; the count is taken from the second frame.
    draw();
    EXPECT_GT(yellow(draw()), 20);
    EXPECT_GT(renderer->stats().particles, 0);
    world.run_for(1.2);  // emission and the last particles are over
    EXPECT_EQ(yellow(draw()), 0);
    EXPECT_EQ(renderer->stats().particles, 0);
}

TEST_F(GlRenderingTest, AMaterialPictureShowsUnlitThroughTheUvsAndItsPart) {
    camera();
    // A wall facing the camera whose uvs span the picture: (0, 0) top left.
    auto& o = world.create_object("Wall");
    o.transform().set_position({0, 0, 2});
    auto& wall = o.add_component<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    ASSERT_TRUE(
        mesh->assign({{-3, 3, 0}, {3, 3, 0}, {3, -3, 0}, {-3, -3, 0}}, {0, 1, 2, 0, 2, 3}).ok());
    // The uvs follow the order of the vertices: top left, top right, bottom right, bottom left.
    // The picture then stands upright on the wall.
    ASSERT_TRUE(mesh->set_uvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).ok());
    wall.mesh = mesh;
    // Red on the left half, blue on the right (seen from the camera, +x is right).
    auto picture = std::make_shared<engine::Picture>();
    // Four texels in one row, two red and then two blue, make 4 * 1 * 4 = 16 bytes.
    picture->width = 4;
    picture->height = 1;
    picture->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    wall.material().picture = picture;
    Pixel left = at(draw(), kWidth / 4, kHeight / 2);
    Pixel right = at(draw(), kWidth * 3 / 4, kHeight / 2);
    // Full 255 within 2 shows that no light is applied; a lit wall would be dimmed.
    expect_near(left, {255, 0, 0}, 2, "left half, unlit at full strength");
    expect_near(right, {0, 0, 255}, 2, "right half");

    // Only the picture's right half, then the pixels changed under a new version.
    wall.material().picture_uv = {0.75f, 0, 0, 1};
    // This spot was red while the whole picture was shown, so blue here proves that the chosen
    // part is used.
    expect_near(at(draw(), kWidth / 4, kHeight / 2), {0, 0, 255}, 2, "part shown");
    // Fills every byte with 255 and then clears red and blue, which leaves opaque green. The
    // picture keeps its address and size, so the version is what tells the renderer that the
    // pixels are new.
    picture->rgba.assign(picture->rgba.size(), 255);
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4)
        picture->rgba[i] = picture->rgba[i + 2] = 0;
    ++wall.material().picture_version;
    expect_near(at(draw(), kWidth / 4, kHeight / 2), {0, 255, 0}, 2, "new pixels");
}

TEST_F(GlRenderingTest, NoCameraShowsAQuietBackground) {
    box({255, 0, 0, 255});
    Pixel p = at(draw(), kWidth / 2, kHeight / 2);
    // The box is in the world but no camera sees it, so its red must not appear.
    EXPECT_LT(p.r, 60);
    EXPECT_EQ(renderer->stats().cameras, 0);
}

TEST_F(GlRenderingTest, TheInterfaceIsPaintedOverTheSceneAtTheModelsRectangles) {
    camera();
    auto& canvas_object = world.create_object("Canvas");
    canvas_object.add_component<engine::RectTransform>();
    auto& canvas = canvas_object.add_component<engine::Canvas>();
    // The same size as the frame, so one canvas unit is one pixel.
    canvas.reference_resolution = {kWidth, kHeight};
    auto& panel = world.create_object("Panel", &canvas_object);
    auto& rt = panel.add_component<engine::RectTransform>();
    rt.anchor_min = {0, 0};
    rt.anchor_max = {0.5f, 0.5f};  // the lower-left quarter
    // A zero delta makes the rectangle exactly the area between its anchors: x 0 to 80 and y 0 to
    // 60. So (20, 20) is on the panel and (100, 20) is beside it.
    rt.size_delta = {0, 0};
    panel.add_component<engine::Image>().color = {1, 0.5f, 0, 1};
    auto& label_object = world.create_object("Label", &canvas_object);
    auto& label_rect = label_object.add_component<engine::RectTransform>();
    label_rect.anchor_min = {0.5f, 0.5f};
    label_rect.anchor_max = {1, 1};  // the upper-right quarter
    label_rect.size_delta = {0, 0};
    auto& label = label_object.add_component<engine::Text>();
    label.text = "Dinoroam";
    label.font_size = 20;
    label.color = engine::Color::white();

    auto picture = draw(/*with_ui=*/true);
    expect_near(at(picture, 20, 20), {255, 128, 0}, 2, "panel");
    expect_near(at(picture, 100, 20), sky(), 1, "beside the panel");
    // In this quarter there are only sky, with a red of 51, and white glyphs, so a red above 200
    // means text.
    int lit = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = kWidth / 2; x < kWidth; ++x) lit += at(picture, x, y).r > 200;
    EXPECT_GT(lit, 40) << "the label's glyphs";
}

}  // namespace

namespace {

std::shared_ptr<engine::Material> flat(int order) {
    auto m = std::make_shared<engine::Material>();
    m->flat_order = order;
    return m;
}

}  // namespace

// Flat layers lie on one height here, the worst case for a depth test: the later layer must
// cover the earlier one in every frame, whichever renderer came first, as the camera moves.
TEST_F(GlRenderingTest, FlatLayersOnOneHeightKeepTheirOrderAsTheCameraMoves) {
    auto& cam = camera();
    auto plane = [this](engine::Rgba8 color, float side, int order) {
        auto& o = world.create_object("Flat");
        o.transform().set_position({0, -2, 8});
        auto& r = o.add_component<engine::MeshRenderer>();
        r.mesh = std::make_shared<engine::Mesh>(engine::make_plane({side, side}, color));
        r.set_shared_material(flat(order));
    };
    // The park is created first although it lies on top. Drawing in order of creation would let
    // the ground cover it, so flat_order has to decide.
    plane({255, 0, 0, 255}, 6, 1);   // the park, over
    plane({0, 255, 0, 255}, 40, 0);  // the ground, under
    for (float step : {0.0f, 1.0f}) {
        // The camera and its target move sideways by the same step, so the view direction stays
        // while the depths behind each pixel change. The position is set first because look_at
        // turns the camera from where it stands.
        cam.transform().set_position({step, 0, 0});
        cam.transform().look_at({step, -2, 8});
        auto picture = draw();
        for (int dx = -6; dx <= 6; dx += 3)
            for (int dy = -4; dy <= 4; dy += 2) {
                // Samples 5 x 5 points around the centre, since a depth conflict shows as
                // scattered patches that a single pixel could miss.
                Pixel p = at(picture, kWidth / 2 + dx, kHeight / 2 + dy);
                EXPECT_GT(p.r, 90) << "step " << step << " at " << dx << "," << dy;
                EXPECT_LT(p.g, 30) << "step " << step << " at " << dx << "," << dy;
            }
        // Far enough to the side to be past the park but still on the larger ground.
        Pixel outside = at(picture, kWidth / 2 + 60, kHeight / 2);
        EXPECT_GT(outside.g, 90);
    }
}

// The share of the avatar hidden, counted a frame late: in the open, behind a plain wall and
// behind a wall that clears the view.
TEST_F(GlRenderingTest, TheHiddenShareOfTheAvatarIsCountedAndAnOpeningWallHidesLittle) {
    camera();
    box({255, 0, 0, 255}, 10, 1).object().tag = "Player";
    // The count comes a frame late, so the second draw reports what the first one rendered. A
    // single draw would return the share from before the latest change to the world.
    auto measured = [this] {
        draw();
        draw();
        return renderer->stats().avatar_hidden;
    };
    EXPECT_NEAR(measured(), 0.0f, 0.01f);

    // The wall spans about 1.5 / 3.5 = 0.43 to each side and the avatar 0.5 / 9.5 = 0.05, so the
    // avatar is hidden entirely and the share is 1.
    auto& wall = box({200, 200, 200, 255}, 5, 3);
    EXPECT_NEAR(measured(), 1.0f, 0.01f);

    auto opening = std::make_shared<engine::Material>();
    opening->clears_view = true;
    wall.set_shared_material(opening);
    // A bound and not zero: an opening wall may still hide a little of the avatar.
    EXPECT_LT(measured(), 0.2f);
    EXPECT_GT(at(draw(), kWidth / 2, kHeight / 2).r, 90) << "the avatar shows through";
}
