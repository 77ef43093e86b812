#pragma once

#include <functional>

namespace engine {

// Hands a task to the main thread; safe from any thread. Tasks run in the
// order they were posted, once a frame, before the frame's updates.
void postToMainThread(std::function<void()> task);

// Runs the tasks posted so far. The director calls it once a frame; tasks
// posted while it runs wait for the next frame.
void runMainThreadTasks();

// Drops every waiting task (used when the engine is reset between tests).
void discardMainThreadTasks();

// Makes the calling thread the main thread from now on. The director (or the
// test harness) calls it when it starts. Until some thread is marked, the main
// thread is the one that loaded the engine, that is, ran its static
// initialisation: the process's first thread.
void markMainThread();

// True on the main thread; safe from any thread.
bool isMainThread();

}  // namespace engine
