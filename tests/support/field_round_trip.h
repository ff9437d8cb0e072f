#pragma once
// A record through the scene-data form of its fields and back, without objects around it: for
// records that are scene data and binary data at once (their one declaration serves both).
#include <nlohmann/json.hpp>

#include "engine/object/field.h"

namespace testing_support {

struct NoObjectsToRead : engine::FieldReadContext {
  void resolveLater(const nlohmann::json&, std::function<bool(engine::Object*)>) override {}
};

struct NoObjectsToWrite : engine::FieldWriteContext {
  nlohmann::json pathOf(const engine::GameObject*) const override { return nullptr; }
};

template <class T>
nlohmann::json toFieldData(T value) {
  NoObjectsToWrite context;
  nlohmann::json data;
  engine::FieldTraits<T>::write(data, value, context);
  return data;
}

template <class T>
T fromFieldData(const nlohmann::json& data) {
  NoObjectsToRead context;
  T value{};
  engine::FieldTraits<T>::read(data, value, context);
  return value;
}

}  // namespace testing_support
