#pragma once

#include "engine/math/shapes.h"
#include "engine/render/gl/target.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {
struct Mesh;
class Texture;
}  // namespace engine

namespace engine::gl {

/// A vertex array with its vertex and index buffers. It is bound when made.
class Geometry {
public:
    Geometry();
    ~Geometry();
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    void Bind() const { glBindVertexArray(array_); }
    void DeclareFloats(GLuint location, int count, std::size_t stride, std::size_t offset);

    template <class Vertices, class Indices>
    void Fill(const Vertices& vertices, const Indices& indices, GLenum usage) {
        Bind();
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof vertices[0], vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof indices[0], indices.data(), usage);
    }

private:
    GLuint array_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
};

class MeshCopy {
public:
    explicit MeshCopy(const Mesh& mesh);
    void Draw() const;
    const Bounds& LocalBounds() const { return bounds_; }

private:
    Geometry geometry_;
    GLsizei indexCount_;
    Bounds bounds_;
};

/// Holds premultiplied colour, whatever the source's format.
class TextureCopy {
public:
    explicit TextureCopy(const Texture& texture);
    ~TextureCopy();

    /// Fetches the rows of `source` that changed since the last call.
    void Bind(const Texture& source);
    /// Only for the copy of a render texture.
    const Surface& AsSurface() const { return target_->AsSurface(); }

private:
    void Upload(const Texture& source, int firstRow, int endRow);

    GLuint name_ = 0;
    std::uint64_t version_ = 0;
    std::optional<Target> target_;
};

/// The driver's copies of shared objects: each is made on first use and dropped after its source has gone.
template <class Source, class Copy>
class CopyCache {
public:
    Copy& operator[](const std::shared_ptr<const Source>& source) {
        Entry& entry = entries_[source.get()];
        // An expired entry belonged to an earlier object at the same address.
        if (entry.source.expired()) {
            entry = {source, std::make_unique<Copy>(*source)};
        }
        return *entry.copy;
    }

    void DropUnused() {
        std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
    }

private:
    struct Entry {
        std::weak_ptr<const Source> source;
        std::unique_ptr<Copy> copy;
    };
    std::unordered_map<const Source*, Entry> entries_;
};

using MeshCache = CopyCache<Mesh, MeshCopy>;
using TextureCache = CopyCache<Texture, TextureCopy>;

}  // namespace engine::gl
