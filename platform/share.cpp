/*
 * Appends each share as one tab-separated line and holds the launch link in memory for the length
 * of the process.
 */
#include "platform/share.h"

#include <fstream>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

namespace {

std::optional<std::string>& link() {
  static std::optional<std::string> url;
  return url;
}

// One line per share: tabs and line breaks inside the texts become blanks.
std::string field(std::string text) {
  for (char& c : text) {
    // Tabs separate the columns and line breaks the records, so either one inside a text would
    // shift the columns or split the line.
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

bool Share::share(const std::string& chooserTitle, const std::string& type, const std::string& subject,
                  const std::string& text) {
  const std::filesystem::path directory = Storage::dataDirectory();
  std::ofstream out(directory / FILE_NAME, std::ios::app);
  out << field(chooserTitle) << '\t' << field(type) << '\t' << field(subject) << '\t' << field(text) << '\n';
  // A failed open leaves the stream in its failed state and turns the writes above into no-ops, so
  // this check catches it too.
  if (!out) {
    logError("Cannot record the share");
    return false;
  }
  return true;
}

void Share::setLaunchLink(std::optional<std::string> url) { link() = std::move(url); }
std::optional<std::string> Share::launchLink() { return link(); }

}  // namespace engine
