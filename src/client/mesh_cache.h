// MeshCache: the GPU copies of the scene's meshes, one vertex and index buffer per Mesh (so one
// per tile layer). A mesh is uploaded the first time it is drawn and again whenever its version
// changes, within a byte budget per frame so a burst of arriving tiles spreads over frames
// instead of stalling one; the first upload of a frame always goes, so progress never stops.
// Until a changed mesh is uploaded again its previous copy is drawn; a new mesh waiting for the
// budget is not drawn yet. Buffers of meshes nobody holds any more are freed at the end of the
// frame. Main thread (the GL context's thread); the uploader does the GL work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "client/mesh_blocks.h"
#include "engine/render/mesh.h"

namespace client {

struct GpuMesh {
    unsigned vertex_array = 0;
    unsigned vertex_buffer = 0;
    unsigned index_buffer = 0;
    int index_count = 0;
    std::vector<MeshBlock> blocks;  // the index buffer's parts by place; one for small meshes
};

class MeshUploader {
  public:
    virtual ~MeshUploader() = default;
    // Copies the mesh into `gpu`'s buffers, creating them when it has none.
    virtual void upload(const engine::Mesh& mesh, GpuMesh& gpu) = 0;
    virtual void release(GpuMesh& gpu) = 0;
};

class MeshCache {
  public:
    static constexpr std::size_t kDefaultBytesPerFrame = 4u << 20;

    explicit MeshCache(MeshUploader& uploader, std::size_t bytes_per_frame = kDefaultBytesPerFrame)
        : uploader_(uploader), bytes_per_frame_(bytes_per_frame) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    void begin_frame();
    // What to draw `mesh` with this frame; null while there is nothing uploaded to draw.
    const GpuMesh* get(const std::shared_ptr<engine::Mesh>& mesh);
    void end_frame();  // frees the buffers of meshes that are gone

    static std::size_t upload_bytes(const engine::Mesh& mesh);
    std::size_t size() const { return entries_.size(); }
    int uploads_this_frame() const { return uploads_; }
    int deferred_this_frame() const { return deferred_; }

  private:
    struct Entry {
        std::weak_ptr<engine::Mesh> mesh;
        std::uint64_t version = 0;
        bool uploaded = false;
        GpuMesh gpu;
    };
    MeshUploader& uploader_;
    std::size_t bytes_per_frame_;
    std::size_t spent_ = 0;
    int uploads_ = 0;
    int deferred_ = 0;
    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace client
