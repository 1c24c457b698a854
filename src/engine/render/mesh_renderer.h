#pragma once

#include "engine/render/drawable.h"
#include "engine/render/material.h"

#include <memory>

namespace engine {

class StaticBatch;
struct Mesh;

/// Shows a mesh at its object's transform.
class MeshRenderer : public Drawable {
public:
    void Submit(DrawList& list) override;
    /// Draws the mesh once more, as it stands, in another material.
    virtual void SubmitCoat(DrawList& list, const Material& coat) const;
    virtual void SubmitShadow(DrawList& list, float planeHeight) const;
    /// Whether a `StaticBatch` may draw `GetMesh` in this renderer's stead.
    virtual bool CanBeBatched() const { return material.IsSolid(); }
    /// The box round the mesh in the world; a point at the object when there is no mesh.
    Bounds WorldBounds() const;

    /// What is drawn: `mesh`, unless a subclass makes its own on first use. May be null.
    virtual const std::shared_ptr<const Mesh>& GetMesh() const { return mesh; }

    /// Not a field: a copy of the object starts without it.
    std::shared_ptr<const Mesh> mesh;
    Material material;
    /// For props. A character has a `ShadowRenderer` instead, which can be switched by itself.
    bool castShadow = false;
    FIELDS(material, castShadow)

protected:
    bool IsBatched() const;

private:
    friend class StaticBatch;

    Ref<StaticBatch> batch_;
};

/// The planar shadow of every solid mesh under this object's parent, on the plane at `material.planeHeight`.
/// It has no mesh of its own.
class ShadowRenderer : public MeshRenderer {
public:
    void Submit(DrawList& list) override;
};

}  // namespace engine
