#pragma once
// Settings of the scene's look that code switches at run time.
namespace engine {

class RenderSettings {
 public:
  static bool fog();
  static void setFog(bool fog);
};

}  // namespace engine
