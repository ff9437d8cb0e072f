#include "engine/render/texture.h"

#include <vector>

namespace engine {

namespace {

std::vector<std::shared_ptr<RenderTexture>>& temporaryPool() {
  static std::vector<std::shared_ptr<RenderTexture>> pool;
  return pool;
}

}  // namespace

void RenderTexture::create() { created_ = true; }

void RenderTexture::release() {
  if (!created_) return;
  created_ = false;
  ++releaseCount_;
}

void RenderTexture::clear(bool clearDepth, bool clearColor, const Color& backgroundColor) {
  create();
  ++clearCount_;
  lastClearDepth_ = clearDepth;
  if (clearColor) lastClearColor_ = backgroundColor;
}

void RenderTexture::recordRender(std::vector<DrawnRenderer> drawn) {
  create();
  ++renderCount_;
  lastDrawn_ = std::move(drawn);
}

std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
  for (const auto& pooled : temporaryPool()) {
    if (!pooled->temporaryInUse_ && pooled->width_ == width && pooled->height_ == height &&
        pooled->depth_ == depth && pooled->format_ == format) {
      pooled->temporaryInUse_ = true;
      return pooled;
    }
  }
  auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
  texture->setName("TempBuffer " + std::to_string(temporaryPool().size()));
  texture->temporary_ = true;
  texture->temporaryInUse_ = true;
  texture->create();
  temporaryPool().push_back(texture);
  return texture;
}

void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (texture && texture->temporary_) texture->temporaryInUse_ = false;
}

int RenderTexture::temporariesInUse() {
  int count = 0;
  for (const auto& pooled : temporaryPool()) count += pooled->temporaryInUse_ ? 1 : 0;
  return count;
}

}  // namespace engine
