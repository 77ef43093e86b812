#pragma once

#include "engine/scene/Node.h"

namespace tandorel {

// Takes `node` from its parent and adds it to `newParent` at local z `z`,
// keeping its tag and where, how large and how turned it shows on the screen:
// its position, scale and turn are converted into the new parent's space, so
// that from then on it moves, grows and turns with its new parent. The box is
// kept exactly unless a turned node goes under a parent stretched unevenly,
// which would shear it. With `cleanup` its actions and timers stop, as when a
// node is removed.
void reparentInPlace(engine::Node& node, engine::Node& newParent, int z, bool cleanup);

}  // namespace tandorel
