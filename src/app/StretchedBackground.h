#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace tandorel {

// Adds the picture to the layer, centred and stretched on each axis to the
// visible size, and answers its x and y scales.
engine::Vec2 addStretchedBackground(engine::Node* layer, const std::string& picture,
                                    engine::Size visibleSize, int z,
                                    int tag = engine::Node::kNoTag);

}  // namespace tandorel
