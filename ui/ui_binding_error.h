#pragma once
// The error of a screen binding that cannot be made: a root that no loaded scene holds, a path
// part that names no child, an object without the component a field needs. It names the path so
// that the scene or the binding can be mended; it ends the binding step that met it.
#include <stdexcept>
#include <string>

namespace ui {

class UIBindingError : public std::runtime_error {
 public:
  explicit UIBindingError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ui
