/*
 * Draws a model's pieces, each moved by its bone, and keeps child objects on the model's sockets.
 * `OnCreate` pairs children with sockets by name. `Posed` works a bone out when it is first asked
 * for and caches it until `PoseChanged` or `SetPoser` clears the cache, so a poser whose answers
 * change must have `PoseChanged` called.
 */
#include "engine/model/model_renderer.h"

#include "engine/model/model.h"
#include "engine/render/draw_list.h"
#include "engine/scene/object.h"

namespace engine {

REGISTER_TYPE(ModelRenderer, MeshRenderer)

void ModelRenderer::OnCreate() {
    if (!model) return;
    const std::vector<Socket>& sockets = model->GetSkeleton().sockets;
    for (int i = 0; i < std::ssize(sockets); ++i) {
        if (const Ref<Transform> child = GetTransform()->Find(sockets[i].name)) followers_.push_back({child, i});
    }
    PoseChanged();
}

void ModelRenderer::Submit(DrawList& list) {
    if (!model || IsBatched()) return;
    Material seeThrough = material;
    // Lit is the only shading swapped; under any other, a see-through piece is drawn with the
    // material as it is.
    if (seeThrough.shading == Shading::Lit) seeThrough.shading = Shading::Transparent;
    const Mat4& toWorld = GetTransform()->LocalToWorld();
    for (const Model::Piece& piece : model->Pieces()) {
        list.AddMesh(piece.mesh, toWorld * Posed(piece.bone).matrix, piece.seeThrough ? seeThrough : material);
    }
    if (castShadow) SubmitShadow(list, material.planeHeight);
}

void ModelRenderer::SubmitCoat(DrawList& list, const Material& coat) const {
    if (!model) return;
    const Mat4& toWorld = GetTransform()->LocalToWorld();
    for (const Model::Piece& piece : model->Pieces())
        list.AddMesh(piece.mesh, toWorld * Posed(piece.bone).matrix, coat);
}

void ModelRenderer::SubmitShadow(DrawList& list, float planeHeight) const {
    if (!model) return;
    const Mat4& toWorld = GetTransform()->LocalToWorld();
    for (const Model::Piece& piece : model->Pieces()) {
        if (!piece.seeThrough) list.AddShadow(piece.mesh, toWorld * Posed(piece.bone).matrix, planeHeight);
    }
}

const std::shared_ptr<const Mesh>& ModelRenderer::GetMesh() const {
    return model ? model->RestMesh() : mesh;
}

bool ModelRenderer::CanBeBatched() const {
    return MeshRenderer::CanBeBatched() && model && model->IsRigidAndSolid();
}

void ModelRenderer::SetPoser(const Poser* poser) {
    poser_ = poser;
    // Drops what the old poser gave. The sockets' objects stay where they are until `PoseChanged`.
    bones_.clear();
}

void ModelRenderer::PoseChanged() {
    bones_.clear();
    for (const Follower& follower : followers_) {
        if (!follower.transform) continue;
        const Socket& socket = model->GetSkeleton().sockets[follower.socket];
        const PosedBone& bone = Posed(socket.bone);
        follower.transform->SetLocalPosition(bone.matrix.TransformPoint(socket.position));
        follower.transform->SetLocalRotation(bone.turn * socket.rotation);
    }
}

const ModelRenderer::PosedBone& ModelRenderer::Posed(int index) const {
    static constexpr PosedBone kAtRest;
    // The root's parent is -1, which ends the recursion here.
    if (!poser_ || index < 0) return kAtRest;
    const std::vector<Bone>& skeleton = model->GetSkeleton().bones;
    // Sizes the cache after a clear and otherwise changes nothing, so the reference to the parent
    // below stays valid.
    bones_.resize(skeleton.size());
    if (bones_[index].isCurrent) return bones_[index];

    const Bone& bone = skeleton[index];
    const BonePose pose = poser_->PoseOf(index);
    // Turns and scales about the pivot, not the origin. With the pivot at (0, 2, 0) and a quarter
    // turn about z, the turn takes it to (-2, 0, 0), and the offset (2, 2, 0) brings it back.
    const Vec3 offset = bone.pivot + pose.move * bone.unit - pose.turn * Scale(bone.pivot, pose.scale);
    const PosedBone& parent = Posed(bone.parent);
    return bones_[index] = {parent.matrix * Mat4::Compose(offset, pose.turn, pose.scale), parent.turn * pose.turn,
                            true};
}

}  // namespace engine
