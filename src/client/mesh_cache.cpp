/*
 * Keeps one entry per mesh, found by the mesh's address, and decides in get whether its buffers
 * are current, refreshed now or left for a later frame. begin_frame zeroes the counts that get
 * then adds to, and end_frame drops the entries whose mesh has died.
 */
#include "client/mesh_cache.h"

namespace client {

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) uploader_.release(entry.gpu);
}

std::size_t MeshCache::upload_bytes(const engine::Mesh& mesh) {
    return mesh.vertex_count() * (sizeof(engine::Vec3) * 2 + sizeof(engine::Rgba8)) +
           mesh.indices().size() * sizeof(std::uint32_t);
}

void MeshCache::begin_frame() {
    spent_ = 0;
    uploads_ = 0;
    deferred_ = 0;
}

const GpuMesh* MeshCache::get(const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh || mesh->empty()) return nullptr;
    Entry& entry = entries_[mesh.get()];
    if (entry.mesh.expired()) {
        // A new mesh, or a new one made where a freed one lived: its buffers are reused, its
        // old contents are not.
        entry.mesh = mesh;
        entry.uploaded = false;
    }
    bool current = entry.uploaded && entry.version == mesh->version();
    if (!current) {
        std::size_t bytes = upload_bytes(*mesh);
        // With the default budget of 4194304 bytes, a first upload of 6 MB still goes, and further
        // ones then wait until begin_frame.
        if (uploads_ == 0 || spent_ + bytes <= bytes_per_frame_) {
            uploader_.upload(*mesh, entry.gpu);
            entry.version = mesh->version();
            entry.uploaded = true;
            spent_ += bytes;
            ++uploads_;
        } else {
            ++deferred_;
        }
    }
    // A changed mesh that was put off passes here and gets its old buffers.
    if (!entry.uploaded) return nullptr;
    return &entry.gpu;
}

void MeshCache::end_frame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            uploader_.release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace client
