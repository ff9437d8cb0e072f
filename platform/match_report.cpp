/*
 * Packs a match result into signed text and reads it back. signMatchReport() writes the JSON body,
 * encodes it and appends a MAC over version and body. verifyMatchReport() goes the other way and
 * checks version and MAC before it decodes, then leaves the field checks to readReport(). Bad
 * input of any kind gives an empty result without telling which check failed.
 */
#include "platform/match_report.h"

#include <nlohmann/json.hpp>

#include "platform/signed_text.h"

namespace {

// Keeps both seats within the two-entry user list, which userId() indexes without a check of its
// own.
bool isSeat(const nlohmann::json& value) {
  return value.is_number_integer() && (value == 0 || value == 1);
}

bool isId(const nlohmann::json& value) {
  return value.is_string() && value.get<std::string>().size() <= MATCH_REPORT_MAX_ID_BYTES;
}

std::optional<MatchResultReport> readReport(const std::string& text) {
  nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  if (!body.is_object()) return std::nullopt;
  // A missing field reads as null, which fails the type checks below. Only "loserDoorMs" may be
  // null, so leaving it out means the same as null.
  auto field = [&body](const char* key) -> const nlohmann::json& {
    static const nlohmann::json missing;
    auto it = body.find(key);
    return it == body.end() ? missing : *it;
  };
  const nlohmann::json& users = field("users");
  const nlohmann::json& type = field("type");
  const nlohmann::json& door = field("loserDoorMs");
  // The order matters: the users are indexed only once they are known to be an array of two, and
  // values are converted only after their type is checked, as a wrong type would throw. The match
  // id may not be empty, but a user id may.
  if (!isId(field("match")) || field("match").get<std::string>().empty() || !isSeat(field("player")) ||
      !users.is_array() || users.size() != 2 || !isId(users[0]) || !isId(users[1]) || !type.is_string() ||
      !isSeat(field("winner")) || !field("forfeit").is_boolean() || !field("disconnected").is_boolean() ||
      !(door.is_null() || (door.is_number_integer() && door.get<std::int64_t>() >= 0)))
    return std::nullopt;
  std::optional<MatchType> matchType = matchTypeFromName(type.get<std::string>());
  if (!matchType) return std::nullopt;
  MatchResultReport report;
  report.matchId = field("match").get<std::string>();
  report.player = field("player").get<int>();
  report.users = {users[0].get<std::string>(), users[1].get<std::string>()};
  report.matchType = *matchType;
  report.winner = field("winner").get<int>();
  report.forfeit = field("forfeit").get<bool>();
  report.disconnected = field("disconnected").get<bool>();
  if (!door.is_null()) report.loserDoorMs = door.get<std::int64_t>();
  return report;
}

}  // namespace

// The id limit is not checked here: a report with an id of 129 bytes gets signed, but
// verifyMatchReport() refuses it.
std::string signMatchReport(const MatchResultReport& report, const std::string& secret) {
  nlohmann::json body = {{"match", report.matchId},
                         {"player", report.player},
                         {"users", report.users},
                         {"type", matchTypeName(report.matchType)},
                         {"winner", report.winner},
                         {"forfeit", report.forfeit},
                         {"disconnected", report.disconnected},
                         {"loserDoorMs", nullptr}};
  if (report.loserDoorMs) body["loserDoorMs"] = *report.loserDoorMs;
  std::string message = std::to_string(MATCH_REPORT_VERSION) + "." +
                        base64url(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return message + "." + macHex(message, secret);
}

std::optional<MatchResultReport> verifyMatchReport(const std::string& signedReport, const std::string& secret) {
  const std::size_t versionDot = signedReport.find('.');
  const std::size_t macDot = signedReport.rfind('.');
  // Equal positions mean a single dot, so a part is missing. An empty secret is refused too, since
  // anyone could compute a MAC with it.
  if (versionDot == std::string::npos || macDot == versionDot || secret.empty()) return std::nullopt;
  if (signedReport.compare(0, versionDot, std::to_string(MATCH_REPORT_VERSION)) != 0) return std::nullopt;
  std::string_view mac(signedReport.data() + macDot + 1, signedReport.size() - macDot - 1);
  if (mac.size() != MAC_HEX_LENGTH) return std::nullopt;
  if (!sameMac(macHex(signedReport.substr(0, macDot), secret), mac)) return std::nullopt;
  // The body lies between the two dots: in "1.abc.<mac>" they are at 1 and 5, so 3 characters are
  // taken from 2.
  std::optional<std::string> text =
      unbase64url(std::string_view(signedReport).substr(versionDot + 1, macDot - versionDot - 1));
  if (!text) return std::nullopt;
  return readReport(*text);
}
