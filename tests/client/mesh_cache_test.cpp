// GPU copies of meshes: uploaded once per version, spread over frames by the byte budget,
// never starved, the old copy drawn while a change waits, and freed with their mesh.
#include <gtest/gtest.h>

#include <map>

#include "client/mesh_cache.h"
#include "engine/render/mesh_primitives.h"

namespace {

// Records uploads; each mesh's "GPU copy" remembers the version it was made from.
class FakeUploader : public client::MeshUploader {
  public:
    void upload(const engine::Mesh& mesh, client::GpuMesh& gpu) override {
        if (!gpu.vertex_array) gpu.vertex_array = next_++;
        gpu.index_count = int(mesh.indices().size());
        versions[gpu.vertex_array] = mesh.version();
        ++uploads;
    }
    void release(client::GpuMesh& gpu) override {
        if (gpu.vertex_array) released.push_back(gpu.vertex_array);
        gpu = {};
    }
    std::map<unsigned, std::uint64_t> versions;
    std::vector<unsigned> released;
    int uploads = 0;

  private:
    unsigned next_ = 1;
};

std::shared_ptr<engine::Mesh> box() {
    return std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
}

TEST(MeshCache, UploadsOncePerVersion) {
    FakeUploader uploader;
    client::MeshCache cache(uploader);
    auto mesh = box();
    for (int frame = 0; frame < 3; ++frame) {
        cache.begin_frame();
        ASSERT_NE(cache.get(mesh), nullptr);
        cache.end_frame();
    }
    EXPECT_EQ(uploader.uploads, 1);

    mesh->set_color({255, 0, 0, 255});
    cache.begin_frame();
    const client::GpuMesh* gpu = cache.get(mesh);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(uploader.uploads, 2);
    EXPECT_EQ(uploader.versions[gpu->vertex_array], mesh->version());
}

TEST(MeshCache, BudgetSpreadsUploadsButTheFirstOfAFrameAlwaysGoes) {
    FakeUploader uploader;
    auto a = box(), b = box(), c = box();
    const std::size_t one = client::MeshCache::upload_bytes(*a);
    client::MeshCache cache(uploader, one * 2 + one / 2);

    cache.begin_frame();
    EXPECT_NE(cache.get(a), nullptr);
    EXPECT_NE(cache.get(b), nullptr);
    EXPECT_EQ(cache.get(c), nullptr);  // over the budget: not drawn yet
    EXPECT_EQ(cache.deferred_this_frame(), 1);
    cache.end_frame();

    cache.begin_frame();
    EXPECT_NE(cache.get(c), nullptr);
    EXPECT_EQ(uploader.uploads, 3);

    // A mesh bigger than the whole budget still goes up as the first of its frame.
    client::MeshCache tiny(uploader, 1);
    tiny.begin_frame();
    EXPECT_NE(tiny.get(a), nullptr);
    EXPECT_EQ(tiny.get(b), nullptr);
}

TEST(MeshCache, AChangedMeshWaitingForTheBudgetDrawsItsOldCopy) {
    FakeUploader uploader;
    auto first = box(), changed = box();
    client::MeshCache cache(uploader, client::MeshCache::upload_bytes(*first));
    cache.begin_frame();
    cache.get(changed);
    cache.end_frame();
    const std::uint64_t old_version = changed->version();

    changed->set_color({0, 255, 0, 255});
    cache.begin_frame();
    cache.get(first);  // takes the frame's budget
    const client::GpuMesh* gpu = cache.get(changed);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(uploader.versions[gpu->vertex_array], old_version);
}

TEST(MeshCache, BuffersGoWithTheirMeshAndEmptyMeshesDrawNothing) {
    FakeUploader uploader;
    client::MeshCache cache(uploader);
    auto mesh = box();
    auto empty = std::make_shared<engine::Mesh>();
    cache.begin_frame();
    unsigned id = cache.get(mesh)->vertex_array;
    EXPECT_EQ(cache.get(empty), nullptr);
    EXPECT_EQ(cache.get(nullptr), nullptr);
    cache.end_frame();
    EXPECT_TRUE(uploader.released.empty());

    mesh.reset();
    cache.begin_frame();
    cache.end_frame();
    EXPECT_EQ(uploader.released, std::vector<unsigned>{id});
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
