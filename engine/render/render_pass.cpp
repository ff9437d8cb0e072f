#include "engine/render/render_pass.h"

namespace engine {

void CommandBuffer::getTemporaryRT(const std::string& name) {
  commands_.push_back({RenderCommand::Kind::GetTemporary, name, "", nullptr, -1, 0.0f});
}

void CommandBuffer::releaseTemporaryRT(const std::string& name) {
  commands_.push_back({RenderCommand::Kind::ReleaseTemporary, name, "", nullptr, -1, 0.0f});
}

void CommandBuffer::blit(const std::string& source, const std::string& destination,
                         std::shared_ptr<Material> material, int pass) {
  commands_.push_back(
      {RenderCommand::Kind::Blit, source, destination, std::move(material), pass, 0.0f});
}

void CommandBuffer::setGlobalFloat(const std::string& name, float value) {
  commands_.push_back({RenderCommand::Kind::SetGlobalFloat, name, "", nullptr, -1, value});
}

void CommandBuffer::beginSample(const std::string& name) {
  commands_.push_back({RenderCommand::Kind::BeginSample, name, "", nullptr, -1, 0.0f});
}

void CommandBuffer::endSample(const std::string& name) {
  commands_.push_back({RenderCommand::Kind::EndSample, name, "", nullptr, -1, 0.0f});
}

}  // namespace engine
