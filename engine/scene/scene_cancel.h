#pragma once
// Dropping a scene load that has not activated yet.
#include <memory>

namespace engine {

class AsyncOperation;

// Drops the load, so that a load held at 0.9 no longer holds those asked for after it.
void cancelSceneLoad(const std::shared_ptr<AsyncOperation>& operation);

}  // namespace engine
