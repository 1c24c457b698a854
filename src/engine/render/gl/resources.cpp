/*
 * Keeps GL copies of meshes and textures. A `MeshCopy` fills its `Geometry` once, while a
 * `TextureCopy` remembers the version it last uploaded and catches up in `Bind`, sending only the
 * span of rows that changed. Pixels are multiplied by their alpha on the way, which the painter's
 * blending relies on.
 */
#include "engine/render/gl/resources.h"

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <cstddef>

namespace engine::gl {
namespace {

std::vector<std::uint8_t> PremultipliedRgba(std::span<const std::uint8_t> pixels, Texture::Format format) {
    if (format == Texture::Format::Alpha) {
        std::vector<std::uint8_t> result(pixels.size() * 4);
        for (std::size_t i = 0; i < result.size(); ++i) {
            // A single alpha byte becomes white already multiplied by that alpha: 128 turns into
            // 128, 128, 128, 128.
            result[i] = pixels[i / 4];
        }
        return result;
    }
    std::vector<std::uint8_t> result(pixels.begin(), pixels.end());
    for (std::size_t i = 0; i < result.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Adding 127 rounds to the nearest value: 150 at alpha 100 gives 15127 / 255 = 59,
            // where plain division would give 58.
            result[i + channel] = (result[i + channel] * result[i + 3] + 127) / 255;
        }
    }
    return result;
}

}  // namespace

Geometry::Geometry() {
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    // The vertex array records the index buffer bound while it is current, so it has to be bound
    // first.
    Bind();
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
}

Geometry::~Geometry() {
    glDeleteVertexArrays(1, &array_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

void Geometry::DeclareFloats(GLuint location, int count, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // GL ties the attribute to the vertex buffer bound at this moment, so this geometry's array
    // and buffer must both be bound.
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

MeshCopy::MeshCopy(const Mesh& mesh) : indexCount_(mesh.indices.size()), bounds_(mesh.ComputeBounds()) {
    geometry_.DeclareFloats(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    geometry_.DeclareFloats(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    geometry_.DeclareFloats(2, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
    geometry_.DeclareFloats(3, 1, sizeof(MeshVertex), offsetof(MeshVertex, glow));
    geometry_.Fill(mesh.vertices, mesh.indices, GL_STATIC_DRAW);
}

void MeshCopy::Draw() const {
    geometry_.Bind();
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

TextureCopy::TextureCopy(const Texture& texture) : version_(texture.Version()) {
    if (texture.IsRenderTarget()) {
        GLint bound = 0;
        // A copy can be made in the middle of painting, so the framebuffer in use is put back
        // after the surface is created.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        target_.emplace(texture.Width(), texture.Height());
        glBindFramebuffer(GL_FRAMEBUFFER, bound);
        return;
    }
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // GL's default filter reads mipmaps, and a texture without them would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Only reserves the storage; `Upload` writes into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Upload(texture, 0, texture.Height());
}

TextureCopy::~TextureCopy() {
    glDeleteTextures(1, &name_);
}

void TextureCopy::Bind(const Texture& source) {
    glBindTexture(GL_TEXTURE_2D, target_ ? target_->ColorTexture() : name_);
    if (source.Version() == version_) {
        return;
    }
    // Narrows the upload from both ends. If rows 2 and 5 of 8 are newer, it sends rows 2 to 5,
    // unchanged ones between them included.
    int firstRow = 0;
    int endRow = source.Height();
    while (firstRow < endRow && source.RowVersion(firstRow) <= version_) {
        ++firstRow;
    }
    while (firstRow < endRow && source.RowVersion(endRow - 1) <= version_) {
        --endRow;
    }
    Upload(source, firstRow, endRow);
    version_ = source.Version();
}

void TextureCopy::Upload(const Texture& source, int firstRow, int endRow) {
    const std::size_t rowSize = static_cast<std::size_t>(source.Width()) * source.BytesPerPixel();
    const auto rows = source.Pixels().subspan(firstRow * rowSize, (endRow - firstRow) * rowSize);
    // Writes to whichever texture is bound, so callers bind theirs first.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, source.Width(), endRow - firstRow, GL_RGBA, GL_UNSIGNED_BYTE,
                    PremultipliedRgba(rows, source.PixelFormat()).data());
    if (source.mipmaps) {
        // The smaller levels derive from the full image, so even a partial upload has to rebuild
        // them.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

}  // namespace engine::gl
