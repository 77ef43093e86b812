/*
 * Keeps the most recently constructed Application as the process-wide instance until that same
 * object is destroyed.
 */
#include "engine/scene/Application.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this)
        current = nullptr;
}

Application* Application::instance() {
    return current;
}

}  // namespace engine
