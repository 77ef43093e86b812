/*
 * Does its work in a single step: calls the stored function, if set, or detaches the target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

void CallFunc::perform() {
    if (function_)
        function_();
}

void RemoveSelf::perform() {
    if (target_)
        target_->removeFromParent(true);
}

}  // namespace engine
