#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A message box as shown: its message and its title.
struct ShownMessageBox {
    std::string message;
    std::string title;

    bool operator==(const ShownMessageBox&) const = default;
};

// Shows a message box to the user. Headless, it only adds the box to the
// log below; a back end that can show one installs its own way. Safe from
// any thread.
void showMessageBox(const std::string& message, const std::string& title);

// Installs the way later message boxes are shown; an empty function restores
// the headless log.
void setMessageBoxHandler(
    std::function<void(const std::string& message, const std::string& title)> handler);

// The message boxes shown headless so far, oldest first, and forgetting them.
std::vector<ShownMessageBox> shownMessageBoxes();
void clearShownMessageBoxes();

}  // namespace engine
