#pragma once
// Extra passes that a camera runs while it renders, as records: a pass writes what it would do
// (temporary targets, blits with a material pass, global shader values) into a command buffer;
// the camera keeps the buffers of its last render and applies their global shader values.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"

namespace engine {

class Camera;

// The name a pass uses for the colour target of the camera that runs it.
inline constexpr const char* CAMERA_TARGET = "CameraTarget";

struct RenderCommand {
  enum class Kind { GetTemporary, ReleaseTemporary, Blit, SetGlobalFloat, BeginSample, EndSample };
  Kind kind = Kind::Blit;
  // Target names: the temporary's name, or a blit's source and destination; the sample's or
  // the property's name in `source`.
  std::string source;
  std::string destination;
  std::shared_ptr<Material> material;
  int pass = -1;
  float value = 0.0f;
};

class CommandBuffer {
 public:
  explicit CommandBuffer(std::string name = "") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::vector<RenderCommand>& commands() const { return commands_; }
  void clear() { commands_.clear(); }

  // A full-resolution temporary target named `name`, until released.
  void getTemporaryRT(const std::string& name);
  void releaseTemporaryRT(const std::string& name);
  // Copies `source` into `destination`, through the material's pass when one is given.
  void blit(const std::string& source, const std::string& destination,
            std::shared_ptr<Material> material = nullptr, int pass = -1);
  void setGlobalFloat(const std::string& name, float value);
  void beginSample(const std::string& name);
  void endSample(const std::string& name);

 private:
  std::string name_;
  std::vector<RenderCommand> commands_;
};

class RenderPass {
 public:
  virtual ~RenderPass() = default;
  // Records the pass's work; a pass with nothing to do records nothing.
  virtual void execute(CommandBuffer& commands) = 0;
};

// A component on a camera's object that hands the camera a pass to run after the transparent
// objects, each time it renders.
class RenderPassProvider {
 public:
  virtual ~RenderPassProvider() = default;
  virtual RenderPass* getPassToEnqueue(Camera& camera) = 0;
};

}  // namespace engine
