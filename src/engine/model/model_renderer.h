#pragma once

#include <vector>

#include "engine/math/matrix.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class Model;
class Poser;

/// Shows a `Model`, at rest or as an `Animator` poses it. A child object that is named like one of the model's sockets
/// follows that socket, whether or not anything is drawn.
class ModelRenderer : public MeshRenderer {
public:
    void Submit(DrawList& list) override;
    void SubmitCoat(DrawList& list, const Material& coat) const override;
    void SubmitShadow(DrawList& list, float planeHeight) const override;
    /// The whole model at rest.
    const std::shared_ptr<const Mesh>& GetMesh() const override;
    bool CanBeBatched() const override;

    /// Null puts the model at rest. The poser must take itself away before it is destroyed.
    void SetPoser(const Poser* poser);
    /// Moves the sockets' objects. The other bones wait until they are drawn.
    void PoseChanged();

    /// Set it before the object is first active.
    Ref<Model> model;
    FIELDS(model)

private:
    struct Follower {
        Ref<Transform> transform;
        int socket = 0;
    };
    /// From the model at rest to the model posed.
    struct PosedBone {
        Mat4 matrix;
        Quat turn;
        bool isCurrent = false;
    };

    void OnCreate() override;
    const PosedBone& Posed(int bone) const;

    const Poser* poser_ = nullptr;
    std::vector<Follower> followers_;
    mutable std::vector<PosedBone> bones_;
};

}  // namespace engine
