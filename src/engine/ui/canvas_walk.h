#pragma once

#include "engine/ui/canvas_item.h"

#include <functional>

namespace engine {

class ParticleSystem;

/// Visits the enabled items of one canvas from back to front, each with what it inherits. Nested canvases are left out.
void WalkCanvas(const Canvas& canvas, const std::function<void(CanvasItem&, const CanvasState&)>& visit,
                const std::function<void(ParticleSystem&, const CanvasState&)>& visitParticles = {});

}  // namespace engine
