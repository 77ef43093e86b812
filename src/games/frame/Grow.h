#pragma once

#include "engine/scene/Node.h"

namespace tandorel {

// How the games bring a piece, a box or a row in: from nothing to `scale`
// over a second, overshooting a little before it settles.
void growTo(engine::Node& node, float scale);

}  // namespace tandorel
