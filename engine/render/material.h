#pragma once
// Materials as property bags: named colours, floats, vectors and textures (with offset and
// scale) and shader keywords, read back by code and tests. Nothing is shaded. A property that
// was never set reads as zero (black, 0, no texture, offset 0, scale 1).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/object/object.h"
#include "engine/render/asset.h"
#include "engine/render/texture.h"

namespace engine {

class Shader : public Asset {
 public:
  // Every shader name stands for a shader record; the same name gives the same record.
  static std::shared_ptr<Shader> find(std::string_view name);

  // Shader properties shared by all materials ("_BlurStrength", "_LightDir").
  static void setGlobalFloat(std::string_view name, float value);
  static float getGlobalFloat(std::string_view name);
  static void setGlobalVector(std::string_view name, const Vector4& value);
  static Vector4 getGlobalVector(std::string_view name);

  template <class V>
  void fields(V&) {}
};

// A property name's number, the same in every material: code that sets one property every frame
// looks its name up once (Material::propertyToId) and then passes the number.
using PropertyId = int;

struct MaterialColor {
  std::string name;
  Color value;
  // The name's number once a lookup by number has needed it; -1 until then.
  mutable PropertyId id = -1;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("value", value);
    id = -1;  // the visitor may have changed the name
  }
};

struct MaterialFloat {
  std::string name;
  float value = 0.0f;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

struct MaterialVector {
  std::string name;
  Vector4 value;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

struct MaterialTexture {
  std::string name;
  std::shared_ptr<Texture> texture;
  Vector2 offset;
  Vector2 scale = Vector2::one;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("texture", texture);
    v("offset", offset);
    v("scale", scale);
  }
};

class Material : public Asset {
 public:
  static constexpr const char* MAIN_COLOR = "_Color";
  static constexpr const char* MAIN_TEXTURE = "_MainTex";

  Material() = default;
  explicit Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}
  // A copy with the same name, shader and properties, changed independently from then on.
  Material(const Material& source) = default;
  Material& operator=(const Material& source) = default;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  // The number of a property name; the same name always gives the same number.
  static PropertyId propertyToId(std::string_view name);
  static PropertyId mainColorId() {
    static const PropertyId id = propertyToId(MAIN_COLOR);
    return id;
  }

  bool hasProperty(std::string_view name) const;

  Color color() const { return getColor(mainColorId()); }
  void setColor(const Color& color) { setColor(mainColorId(), color); }
  Color getColor(std::string_view name) const;
  void setColor(std::string_view name, const Color& color);
  Color getColor(PropertyId id) const;
  void setColor(PropertyId id, const Color& color);

  float getFloat(std::string_view name) const;
  void setFloat(std::string_view name, float value);

  Vector4 getVector(std::string_view name) const;
  void setVector(std::string_view name, const Vector4& value);

  std::shared_ptr<Texture> mainTexture() const { return getTexture(MAIN_TEXTURE); }
  void setMainTexture(std::shared_ptr<Texture> texture) {
    setTexture(MAIN_TEXTURE, std::move(texture));
  }
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  void setTexture(std::string_view name, std::shared_ptr<Texture> texture);

  Vector2 mainTextureOffset() const { return getTextureOffset(MAIN_TEXTURE); }
  void setMainTextureOffset(const Vector2& offset) { setTextureOffset(MAIN_TEXTURE, offset); }
  Vector2 mainTextureScale() const { return getTextureScale(MAIN_TEXTURE); }
  void setMainTextureScale(const Vector2& scale) { setTextureScale(MAIN_TEXTURE, scale); }
  Vector2 getTextureOffset(std::string_view name) const;
  void setTextureOffset(std::string_view name, const Vector2& offset);
  Vector2 getTextureScale(std::string_view name) const;
  void setTextureScale(std::string_view name, const Vector2& scale);

  void enableKeyword(std::string_view keyword);
  void disableKeyword(std::string_view keyword);
  bool isKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  // The object whose own copy this material is (a renderer's, see Renderer::materials): once that
  // object is destroyed the copy counts as gone too, for code that kept it (tweens). A copy of the
  // material has no owner.
  void setOwner(const Object* owner) { owner_.life = owner ? owner->life() : nullptr; }
  bool ownerDestroyed() const { return owner_.life && !owner_.life->object; }

  template <class V>
  void fields(V& v) {
    v("shader", shader_);
    v("colors", colors_);
    v("floats", floats_);
    v("vectors", vectors_);
    v("textures", textures_);
    v("keywords", keywords_);
  }

 private:
  MaterialTexture* findTexture(std::string_view name);
  const MaterialTexture* findTexture(std::string_view name) const;
  MaterialTexture& textureSlot(std::string_view name);

  std::shared_ptr<Shader> shader_;
  std::vector<MaterialColor> colors_;
  std::vector<MaterialFloat> floats_;
  std::vector<MaterialVector> vectors_;
  std::vector<MaterialTexture> textures_;
  std::vector<std::string> keywords_;

  // Not copied with the material's properties.
  struct OwnerLink {
    OwnerLink() = default;
    OwnerLink(const OwnerLink&) {}
    OwnerLink& operator=(const OwnerLink&) { return *this; }
    std::shared_ptr<detail::Life> life;
  } owner_;
};

}  // namespace engine
