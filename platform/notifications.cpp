/*
 * Keeps channels and notifications in one JSON document that is read anew for each query and read,
 * changed and written back whole for each change. Nothing from the document is cached between
 * calls; only the API level and the opened-from id live in memory, for the length of the process.
 * `load` checks the document's shape first, which lets the other methods index its arrays without
 * testing for them. Delivery is not an event here: `status` works it out from the fire time
 * whenever it is asked.
 */
#include "platform/notifications.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/time.h"

namespace engine {

namespace {

struct Settings {
  int apiLevel = 33;
  std::optional<int32_t> openedFrom;
};

Settings& settings() {
  static Settings instance;
  return instance;
}

std::filesystem::path filePath() { return Storage::dataDirectory() / Notifications::FILE_NAME; }

nlohmann::json emptyFile() {
  return {{"nextId", 1}, {"channels", nlohmann::json::array()}, {"notifications", nlohmann::json::array()}};
}

// An absent key takes the default given here, but a value of the wrong type, or an entry that is
// no object, throws. `load` relies on that throw to find bad entries.
LocalNotification fromJson(const nlohmann::json& entry) {
  LocalNotification n;
  n.id = entry.value("id", 0);
  n.title = entry.value("title", "");
  n.text = entry.value("text", "");
  n.group = entry.value("group", "");
  n.fireLocalTicks = entry.value("fireLocalTicks", int64_t{0});
  n.smallIcon = entry.value("smallIcon", "");
  n.intentData = entry.value("intentData", "");
  n.channel = entry.value("channel", "");
  return n;
}

// The kept records; a file that cannot be read is kept aside and logged, and a fresh one starts.
nlohmann::json load() {
  std::optional<std::string> text = Storage::readFile(filePath());
  if (!text) return emptyFile();
  // With exceptions switched off, text that is not JSON gives a discarded value, which fails the
  // `is_object` test below instead of throwing.
  nlohmann::json file = nlohmann::json::parse(*text, nullptr, false);
  bool usable = file.is_object() && file.contains("nextId") && file["nextId"].is_number_integer() &&
                file.contains("channels") && file["channels"].is_array() && file.contains("notifications") &&
                file["notifications"].is_array();
  try {
    // The conversion is run only for its exceptions. An id or state that is absent makes `at`
    // throw, one of the wrong type clears `usable`, and either way the whole document is refused,
    // not just the entry.
    for (const nlohmann::json& entry : usable ? file["notifications"] : nlohmann::json::array()) {
      (void)fromJson(entry);
      usable = usable && entry.at("id").is_number_integer() && entry.at("state").is_string();
    }
    for (const nlohmann::json& entry : usable ? file["channels"] : nlohmann::json::array()) {
      usable = usable && entry.at("id").is_string();
    }
  } catch (const nlohmann::json::exception&) {
    usable = false;
  }
  if (usable) return file;
  logError("The notifications file is corrupt; kept aside as " + std::string(Notifications::BAD_FILE_NAME));
  std::error_code error;
  // The error_code overload reports a failed rename without throwing, so the caller gets an empty
  // document in either case.
  std::filesystem::rename(filePath(), filePath().parent_path() / Notifications::BAD_FILE_NAME, error);
  return emptyFile();
}

void save(const nlohmann::json& file) { Storage::writeFile(filePath(), file.dump(1) + "\n"); }

}  // namespace

int Notifications::apiLevel() { return settings().apiLevel; }
void Notifications::setApiLevel(int level) { settings().apiLevel = level; }

std::vector<NotificationChannel> Notifications::channels() {
  std::vector<NotificationChannel> list;
  // The document needs a name of its own: looping over an element of the temporary that `load`
  // returns could leave the loop reading a destroyed object.
  const nlohmann::json file = load();
  for (const nlohmann::json& entry : file["channels"]) {
    list.push_back({entry.value("id", ""), entry.value("name", ""), entry.value("importance", ""),
                    entry.value("description", "")});
  }
  return list;
}

void Notifications::registerChannel(const NotificationChannel& channel) {
  nlohmann::json file = load();
  // A known id is overwritten where it stands, so registering a channel twice updates its texts
  // and keeps its place in the list.
  for (nlohmann::json& entry : file["channels"]) {
    if (entry.value("id", "") == channel.id) {
      entry = {{"id", channel.id}, {"name", channel.name}, {"importance", channel.importance},
               {"description", channel.description}};
      save(file);
      return;
    }
  }
  file["channels"].push_back({{"id", channel.id}, {"name", channel.name}, {"importance", channel.importance},
                              {"description", channel.description}});
  save(file);
}

int32_t Notifications::schedule(LocalNotification notification) {
  nlohmann::json file = load();
  // Any id the caller filled in is replaced. In a fresh document the first notification gets 1 and
  // `nextId` becomes 2; the counter and the entry go out in the same write, so a stored id and its
  // counter stay in step.
  notification.id = file["nextId"].get<int32_t>();
  file["nextId"] = notification.id + 1;
  file["notifications"].push_back({{"id", notification.id},
                                   {"title", notification.title},
                                   {"text", notification.text},
                                   {"group", notification.group},
                                   {"fireLocalTicks", notification.fireLocalTicks},
                                   {"smallIcon", notification.smallIcon},
                                   {"intentData", notification.intentData},
                                   {"channel", notification.channel},
                                   {"state", "scheduled"}});
  save(file);
  return notification.id;
}

NotificationStatus Notifications::status(int32_t id) {
  const nlohmann::json file = load();
  for (const nlohmann::json& entry : file["notifications"]) {
    if (entry.value("id", 0) != id) continue;
    // A cancelled notification reports Unknown, the same answer as an id that was not found.
    if (entry.value("state", "") != "scheduled") return NotificationStatus::Unknown;
    // A fire time equal to the present counts as delivered: with 1000 stored, the answer is
    // Scheduled at 999 and Delivered at 1000.
    return entry.value("fireLocalTicks", int64_t{0}) > Time::localNowTicks() ? NotificationStatus::Scheduled
                                                                             : NotificationStatus::Delivered;
  }
  return NotificationStatus::Unknown;
}

void Notifications::cancel(int32_t id) {
  nlohmann::json file = load();
  for (nlohmann::json& entry : file["notifications"]) {
    // The entry stays in the list with a new state. Since delivery is not stored, cancelling after
    // the fire time also takes effect and turns the status from Delivered to Unknown.
    if (entry.value("id", 0) == id && entry.value("state", "") == "scheduled") entry["state"] = "cancelled";
  }
  save(file);
}

std::vector<LocalNotification> Notifications::all() {
  std::vector<LocalNotification> list;
  const nlohmann::json file = load();
  // Cancelled and dismissed notifications are included, because entries are marked and not
  // removed.
  for (const nlohmann::json& entry : file["notifications"]) list.push_back(fromJson(entry));
  return list;
}

void Notifications::setOpenedFrom(std::optional<int32_t> id) { settings().openedFrom = id; }

std::optional<LocalNotification> Notifications::openedFrom() {
  if (!settings().openedFrom) return std::nullopt;
  const nlohmann::json file = load();
  for (const nlohmann::json& entry : file["notifications"]) {
    // The record is looked up at each call, so an id without an entry gives nothing even though it
    // was set.
    if (entry.value("id", 0) == *settings().openedFrom) return fromJson(entry);
  }
  return std::nullopt;
}

void Notifications::dismiss(int32_t id) {
  nlohmann::json file = load();
  for (nlohmann::json& entry : file["notifications"]) {
    // Only a flag is added; the state stays as it was, so `status` answers as before.
    if (entry.value("id", 0) == id) entry["dismissed"] = true;
  }
  save(file);
  // An empty optional compares unequal to any id, so this needs no separate check.
  if (settings().openedFrom == id) settings().openedFrom.reset();
}

}  // namespace engine
