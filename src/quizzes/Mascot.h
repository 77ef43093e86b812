#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The animated mascot of the picture quiz and the card game: its frames of
// the logic atlas played in a loop, 0.4 of the screen tall and facing right.
// It is added to `gameNode` (z 20, tagged GameFrame::kMascotTag) off the
// screen's bottom-left corner and walks to `stopAt` in a second; the
// animation goes on after it has stopped.
engine::Node& addMascot(engine::Node& gameNode, engine::Size visibleSize, engine::Vec2 stopAt);

}  // namespace tandorel
