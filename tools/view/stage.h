#pragma once

#include "engine/scene/object.h"
#include "view/request.h"

namespace engine {
class Camera;
}

namespace view {

/// Sets up what a request names in the running application, and adds the camera, sky and canvas that it lacks.
class Stage {
public:
    explicit Stage(const Request& request);

private:
    void LoadScenes();
    void Place(const Subject& subject);
    void LineUp();
    void SetUpSky();
    void SetUpCamera();
    void Frame(engine::Camera& camera) const;
    void Reveal() const;

    const Request& request_;
    std::vector<engine::Ref<engine::Object>> models_;
    std::vector<engine::Ref<engine::Object>> unplaced_;
    std::vector<engine::Ref<engine::Object>> panels_;
    engine::Ref<engine::Object> canvas_;
    bool hasScenery_ = false;
};

}  // namespace view
