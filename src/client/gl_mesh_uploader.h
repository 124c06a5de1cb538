// GlMeshUploader: puts a Mesh into an OpenGL vertex array with one interleaved vertex buffer
// (position, normal, RGBA8 colour, uv: attributes 0, 1, 2, 3) and a uint32 index buffer whose
// triangles are grouped into MeshBlocks by place. A mesh without normals gets up-facing ones, one
// without colours white, one without uvs (0, 0). Main thread (GL context).
#pragma once

#include <cstdint>
#include <vector>

#include "client/mesh_cache.h"

namespace client {

class GlMeshUploader final : public MeshUploader {
  public:
    void upload(const engine::Mesh& mesh, GpuMesh& gpu) override;
    void release(GpuMesh& gpu) override;

  private:
    std::vector<unsigned char> staging_;  // reused between uploads
    std::vector<std::uint32_t> indices_;
};

}  // namespace client
