#pragma once
// Textures as records: nothing holds pixels. A render texture remembers whether its memory was
// created or released, how it was last cleared, how often cameras rendered into it and what the
// last render drew.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/asset.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class Texture : public Asset {
 public:
  Texture() = default;
  Texture(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void setFilterMode(FilterMode mode) { filterMode_ = mode; }

  template <class V>
  void fields(V& v) {
    v("width", width_);
    v("height", height_);
    v("filterMode", filterMode_);
  }

 protected:
  int width_ = 0;
  int height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
};

class Material;

// A renderer that a render into a texture drew: its object's name and copies of its materials as
// they were then.
struct DrawnRenderer {
  std::string object;
  std::vector<std::shared_ptr<Material>> materials;
};

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7 };

class RenderTexture : public Texture {
 public:
  RenderTexture() = default;
  // `depth`: bits of the depth buffer (0, 16, 24 or 32).
  RenderTexture(int width, int height, int depth,
                RenderTextureFormat format = RenderTextureFormat::Default)
      : Texture(width, height), depth_(depth), format_(format) {}

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }

  // Memory comes into being on create (or on the first render into the texture) and goes on
  // release; a released texture can be created again.
  void create();
  void release();
  bool isCreated() const { return created_; }
  int releaseCount() const { return releaseCount_; }

  // The record of a clear of this texture as the active target.
  void clear(bool clearDepth, bool clearColor, const Color& backgroundColor);
  int clearCount() const { return clearCount_; }
  Color lastClearColor() const { return lastClearColor_; }
  bool lastClearDepth() const { return lastClearDepth_; }

  // Camera renders into this texture so far, and what the last one drew.
  int renderCount() const { return renderCount_; }
  void recordRender(std::vector<DrawnRenderer> drawn = {});
  const std::vector<DrawnRenderer>& lastDrawn() const { return lastDrawn_; }

  // A texture from the temporary pool: a free pooled texture of the same size, depth and
  // format, or a new one. It stays the caller's until releaseTemporary.
  static std::shared_ptr<RenderTexture> getTemporary(
      int width, int height, int depth = 0,
      RenderTextureFormat format = RenderTextureFormat::Default);
  // Hands a temporary texture back to the pool; other textures are left alone.
  static void releaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Temporary textures handed out and not yet given back.
  static int temporariesInUse();
  bool isTemporary() const { return temporary_; }

  template <class V>
  void fields(V& v) {
    Texture::fields(v);
    v("depth", depth_);
    v("format", format_);
  }

 private:
  int depth_ = 24;
  RenderTextureFormat format_ = RenderTextureFormat::Default;
  bool created_ = false;
  int releaseCount_ = 0;
  int clearCount_ = 0;
  Color lastClearColor_;
  bool lastClearDepth_ = false;
  int renderCount_ = 0;
  std::vector<DrawnRenderer> lastDrawn_;
  bool temporary_ = false;
  bool temporaryInUse_ = false;
};

}  // namespace engine
