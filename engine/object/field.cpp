#include "engine/object/field.h"

namespace engine {

std::string FieldReadContext::fieldPath() const {
  std::string path;
  for (const std::string& step : path_) {
    if (!path.empty() && step.front() != '[') path += '.';
    path += step;
  }
  return path;
}

std::shared_ptr<void> FieldReadContext::sharedRecord(
    const std::string& name, const std::type_info& type,
    const std::function<std::shared_ptr<void>()>& make,
    const std::function<void(void*, const nlohmann::json&)>& fill) {
  const std::string typeName = detail::shortTypeName(type);
  auto found = made_.find(name);
  if (found != made_.end()) {
    if (found->second.type != std::type_index(type)) {
      fail("the shared record \"" + name + "\" is not a " + typeName);
    }
    return found->second.record;
  }
  const nlohmann::json* declaration = nullptr;
  if (records_ && records_->is_object()) {
    auto at = records_->find(name);
    if (at != records_->end()) declaration = &*at;
  }
  if (!declaration) fail("no shared record \"" + name + "\" is declared");
  if (!declaration->is_object()) fail("the shared record \"" + name + "\" is not an object");
  // Kept before its fields are read, so records that name each other find one another.
  std::shared_ptr<void> record = make();
  made_.emplace(name, MadeRecord{std::type_index(type), record});
  Step step(*this, "(record \"" + name + "\")");
  fill(record.get(), *declaration);
  return record;
}

std::string FieldWriteContext::declareRecord(const void* identity, const std::string& preferred,
                                             const std::function<void(nlohmann::json&)>& write) {
  auto known = names_.find(identity);
  if (known != names_.end()) return known->second;
  std::string name = preferred;
  for (int n = 2; records_.contains(name); ++n) name = preferred + " " + std::to_string(n);
  names_.emplace(identity, name);
  records_[name] = nlohmann::json::object();  // the name is taken from here on
  nlohmann::json fields = nlohmann::json::object();
  write(fields);  // may declare further records, so the slot is filled only afterwards
  records_[name] = std::move(fields);
  return name;
}

}  // namespace engine
