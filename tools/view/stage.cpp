/*
 * Builds the view that a request describes, all within the Stage constructor. Scenes come first,
 * then Place sorts the other subjects into models, unplaced models and interface panels, and notes
 * whether there is scenery. LineUp, SetUpSky and SetUpCamera read those results to choose the
 * layout, the sky and the viewpoint. Reveal comes last, so that it acts on the finished stage.
 */
#include "view/stage.h"

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/model/model.h"
#include "engine/model/model_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "engine/services/device.h"
#include "engine/sky/sky.h"
#include "engine/ui/ui_element.h"
#include "game/gamedata/game_data_manager.h"
#include "game/gamedata/table_file.h"

#include <algorithm>

namespace view {

using namespace engine;

namespace {

// This viewpoint and focus serve where the request names none and the models are not framed.
constexpr Vec3 kBattleCamera{-1.5f, 4.5f, -11.0f};
constexpr Vec3 kBattleFocus{0.0f, 1.0f, 0.0f};
constexpr int kFramesToLoadScene = 3;

bool IsScene(const Subject& subject) {
    return subject.path.starts_with(Content::kScenePrefix);
}

bool IsInterface(const Subject& subject) {
    return App().GetContent().GetDocuments().Expanded(subject.path).Find("rect") != nullptr;
}

// Copies the shipped tables into the cache, since that is where the game loads them from. An empty
// language means English, as when an interface template alone caused the loading. copy_file throws
// if a table is already there, so the cache must not hold these names yet.
void LoadTables(const std::string& language) {
    App().Service<Device>().systemLanguage = language.empty() ? SystemLanguage::English : LanguageFromName(language);
    std::filesystem::create_directories(game::TableCacheFolder());
    for (const auto& shipped : std::filesystem::directory_iterator(App().Options().contentFolder / "tables")) {
        std::filesystem::copy_file(shipped, game::CachedTablePath(shipped.path().filename().string()));
    }
    if (const auto result = game::GameDataManager::Instance().LoadFromCache(); !result) throw Error(result.error);
}

Ref<Object> Spawn(const std::string& path, Ref<Transform> parent = nullptr) {
    return Instantiate(App().GetContent().Load<Object>(path), parent);
}

Ref<Object> ShowModel(const std::string& path) {
    const Ref<Object> object = Object::Create(path);
    object->AddComponent<ModelRenderer>([&](ModelRenderer& renderer) {
        renderer.model = App().GetContent().Load<Model>(path);
        renderer.castShadow = true;
    });
    return object;
}

/// Something with no mesh, such as an effect, is given the room of a character.
Bounds BoundsOf(Ref<Object> object) {
    const Vec3 origin = object->GetTransform()->Position();
    // Starts as a point at the object's own position, so the box includes that point even when the
    // meshes lie elsewhere.
    Bounds bounds{origin, origin};
    for (const Ref<MeshRenderer> renderer : object->GetComponentsInChildren<MeshRenderer>()) {
        const Bounds part = renderer->WorldBounds();
        bounds.Include(part.min);
        bounds.Include(part.max);
    }
    // A box that is still a single point found no mesh with any extent. It becomes 3 wide and 3
    // high, from 0.5 below the origin to 2.5 above.
    return bounds.min == bounds.max ? Bounds{origin - Vec3{1.5f, 0.5f, 0}, origin + Vec3{1.5f, 2.5f, 0}} : bounds;
}

void ActivateByName(const Transform& node, const std::string& name) {
    if (node.GetObject()->Name() == name) node.GetObject()->SetActive(true);
    // Walks a copy of the list, so the loop stays valid if activating a child changes its parent's
    // children.
    for (const Transform* child : std::vector(node.Children())) ActivateByName(*child, name);
}

}  // namespace

// Keeps a reference to the request, which must outlive the stage.
Stage::Stage(const Request& request) : request_(request) {
    // Comes before anything is spawned, so that the tables are there when interface objects first
    // run.
    if (!request.language.empty() || std::ranges::any_of(request.subjects, IsInterface)) LoadTables(request.language);
    LoadScenes();
    for (const Subject& subject : request.subjects) {
        if (!IsScene(subject)) Place(subject);
    }
    // Lets the new objects run for a frame before LineUp measures them.
    App().RunFrame();
    LineUp();
    SetUpSky();
    SetUpCamera();
    Reveal();
}

void Stage::LoadScenes() {
    for (const Subject& subject : request_.subjects) {
        if (!IsScene(subject)) continue;
        // Additive loading keeps the scenes loaded before, so several can be combined. The path is
        // passed on without its prefix.
        App().GetScenes().Load(subject.path.substr(std::string_view(Content::kScenePrefix).size()),
                               SceneMode::Additive);
        for (int frame = 0; frame < kFramesToLoadScene; ++frame) App().RunFrame();
        hasScenery_ = true;
    }
}

void Stage::Place(const Subject& subject) {
    const Value document = App().GetContent().GetDocuments().Expanded(subject.path);
    // Tested before "rect": a template that brings its own canvas must not be put under the shared
    // one.
    if (document.Find("Canvas")) {
        panels_.push_back(Spawn(subject.path));
    } else if (document.Find("rect")) {
        // Made for the first interface template that needs it and reused by the rest.
        if (!canvas_) canvas_ = Spawn("/view/canvas");
        panels_.emplace_back(Spawn(subject.path, canvas_->GetTransform()))->SetActive(true);
    } else if (document.Find("SkyZone")) {
        Spawn(subject.path);
        hasScenery_ = true;
    } else {
        // A document with an "asset" is a bare model and gets a renderer of its own; the others
        // are spawned as templates.
        const Ref<Object> model =
            models_.emplace_back(document.Find("asset") ? ShowModel(subject.path) : Spawn(subject.path));
        model->SetActive(true);
        if (!subject.position) {
            // A template whose document states a position keeps it. The rest wait for LineUp.
            if (!document.Find("position")) unplaced_.push_back(model);
            return;
        }
        model->GetTransform()->SetPosition(*subject.position);
        model->GetTransform()->SetEulerAngles({0, subject.yaw, 0});
    }
}

/// In scenery they stand in one row on the path; elsewhere the rows are stacked like shelves.
void Stage::LineUp() {
    Vec2 cell;
    for (const Ref<Object> model : unplaced_) {
        // Turned before it is measured, because turning changes the width. The cell is the largest
        // width and the largest height plus a tenth: models of 2x1 and 1x3 share a cell of
        // 2.2x3.3.
        model->GetTransform()->SetEulerAngles({0, 180 - request_.turn, 0});
        const Vec3 size = BoundsOf(model).Size() * 1.1f;
        cell = {std::max(cell.x, size.x), std::max(cell.y, size.y)};
    }
    const int count = unplaced_.size();
    // Chooses columns so that the whole grid is about 1.8 times as wide as high. Twelve models in
    // square cells give the root of 21.6, about 4.65, so 5 columns.
    const int fitting = hasScenery_ || count <= 4 ? count : CeilToInt(std::sqrt(count * 1.8f * cell.y / cell.x));
    // With no models this is 0, but the loop that divides by it does not run then.
    const int columns = std::min(request_.columns > 0 ? request_.columns : fitting, count);
    for (int i = 0; i < count; ++i) {
        // The first models go on the top shelf. With 12 models in 5 columns, model 0 is in row 2
        // and model 11 in row 0, and x runs from -2 to 2 cells around the middle.
        const int row = (count - 1) / columns - i / columns;
        unplaced_[i]->GetTransform()->SetPosition({(i % columns - (columns - 1) / 2.0f) * cell.x, row * cell.y, 0});
    }
}

void Stage::SetUpSky() {
    const bool outdoors = hasScenery_ || request_.hour || request_.weather;
    if (!Sky::Current() && outdoors) Spawn("/sky/sky");
    // Asks again, since the line above may just have spawned the sky. Plain models with no hour or
    // weather get none.
    if (const Ref<Sky> sky = Sky::Current()) {
        if (request_.hour) sky->SetTime(*request_.hour);
        if (request_.weather) sky->ChangeWeather(*request_.weather);
        sky->Settle();
    }
}

void Stage::SetUpCamera() {
    // A main camera that came with the subjects is kept unless the request places one, and then
    // the requested look and field of view are not applied.
    const bool ownCamera = !Camera::Main() || request_.camera;
    if (!ownCamera) return;
    if (Camera::Main()) Camera::Main()->SetEnabled(false);

    Camera& camera = *Spawn("/view/camera")->GetComponent<Camera>();
    if (Sky::Current()) camera.clear = CameraClear::Sky;
    camera.fieldOfView = request_.fieldOfView.value_or(camera.fieldOfView);
    // The test for empty models also protects Frame, which starts from the first one.
    if (request_.camera || hasScenery_ || models_.empty()) {
        camera.GetTransform()->SetPosition(request_.camera.value_or(kBattleCamera));
        camera.GetTransform()->LookAt(request_.look.value_or(kBattleFocus));
    } else {
        Frame(camera);
    }
}

void Stage::Frame(Camera& camera) const {
    Bounds all = BoundsOf(models_.front());
    for (const Ref<Object> model : models_) {
        all.Include(BoundsOf(model).min);
        all.Include(BoundsOf(model).max);
    }
    const Vec3 size = all.Size();
    // The picture must hold the height, plus some depth because the camera looks slightly down, or
    // the width converted by the aspect. 0.56 in place of a half leaves a margin. A size of 4x2x1
    // at aspect 2 gives max(2.2, 2) * 0.56 = 1.232.
    const float halfHeight = std::max(size.y + 0.2f * size.z, size.x / camera.Aspect()) * 0.56f;
    // Half the depth is added because the distance is measured from the centre, while the front
    // face is nearer.
    const float distance = halfHeight / std::tan(camera.fieldOfView * kDegreesToRadians / 2) + size.z / 2;
    // The direction has a length of almost exactly 1, so the computed distance holds.
    camera.GetTransform()->SetPosition(all.Center() + Vec3{0, 0.2f, -0.98f} * distance);
    camera.GetTransform()->LookAt(request_.look.value_or(all.Center()));
}

void Stage::Reveal() const {
    for (const Ref<Object> root : RootObjects()) {
        // Comes before the searches below, so that what it switches on can be shown and played
        // too.
        for (const std::string& name : request_.activated) ActivateByName(*root->GetTransform(), name);
        for (const Ref<UIElement> element : root->GetComponentsInChildren<UIElement>(true)) {
            const bool isSubject = std::ranges::count(panels_, element->GetObject()) > 0;
            // An element without a name of its own goes by that of its object.
            const std::string& name = element->name.empty() ? element->GetObject()->Name() : element->name;
            if (isSubject || std::ranges::count(request_.shown, name) > 0) element->Show(/*instant=*/true);
        }
        for (const Ref<Animator> animator : root->GetComponentsInChildren<Animator>()) {
            // Animators without that state are left as they are, so one name can serve a mixed
            // stage.
            if (animator->HasState(request_.animation)) animator->Play(request_.animation);
        }
    }
}

}  // namespace view
