/*
 * Interleaves a mesh's separate attribute arrays in a CPU staging buffer, regroups its indices by
 * place, and sends both to buffer objects tied to one vertex array. The first upload into a
 * GpuMesh creates those objects and fixes the attribute layout; later uploads only replace the
 * buffers' contents. Releasing resets the GpuMesh, so it can be uploaded into again from scratch.
 */
#include "client/gl_mesh_uploader.h"

#include <epoxy/gl.h>

#include <cstring>

namespace client {
namespace {

struct Vertex {
    engine::Vec3 position;
    engine::Vec3 normal;
    engine::Rgba8 color;
    engine::Vec2 uv;
};
// 12 bytes of position, 12 of normal, 4 of colour and 8 of uv; padding would change the stride.
static_assert(sizeof(Vertex) == 36, "vertices are packed for the attribute layout below");

}  // namespace

void GlMeshUploader::upload(const engine::Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.vertex_array) {
        glGenVertexArrays(1, &gpu.vertex_array);
        glGenBuffers(1, &gpu.vertex_buffer);
        glGenBuffers(1, &gpu.index_buffer);
        glBindVertexArray(gpu.vertex_array);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
        // The vertex array remembers this index buffer binding, while each attribute pointer below
        // captures the vertex buffer bound at the time of its call.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        // Normalized: a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }
    const auto& positions = mesh.positions();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    const auto& uvs = mesh.uvs();
    staging_.resize(positions.size() * sizeof(Vertex));
    auto* out = reinterpret_cast<Vertex*>(staging_.data());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out[i].position = positions[i];
        // An attribute array that is not empty must have an entry for every position.
        out[i].normal = normals.empty() ? engine::kUp : normals[i];
        out[i].color = colors.empty() ? engine::Rgba8{} : colors[i];
        out[i].uv = uvs.empty() ? engine::Vec2(0) : uvs[i];
    }
    // Bound before the index upload, which goes to whichever index buffer the current vertex array
    // holds.
    glBindVertexArray(gpu.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size()), staging_.data(), GL_STATIC_DRAW);
    gpu.blocks = group_into_blocks(positions, mesh.indices(), indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Counts the regrouped indices, which can be fewer than the mesh's own.
    gpu.index_count = int(indices_.size());
}

void GlMeshUploader::release(GpuMesh& gpu) {
    if (!gpu.vertex_array) return;
    glDeleteVertexArrays(1, &gpu.vertex_array);
    glDeleteBuffers(1, &gpu.vertex_buffer);
    glDeleteBuffers(1, &gpu.index_buffer);
    gpu = GpuMesh{};
}

}  // namespace client
