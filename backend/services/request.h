#pragma once
// The request slot's record: one backend operation in flight, which operation it is and, once
// its answer came, how it ended. The scene controllers poll the slot and act on a finished one.
#include <optional>
#include <string>

enum class RequestJob {
  PlatformAuth = 0,
  PlatformAccountCheck = 1,
  PlatformConnect = 2,
  LoginWithDeviceId = 3,
  LoginWithQuorviaId = 4,
  UpgradeToQuorviaId = 5,
  Refresh = 6,
  ChangeDisplayName = 7,
  SaveCC = 8,
  LootboxStartTimer = 9,
  LootboxOpen = 10,
  LootboxSkip = 11,
  VaultOpen = 12,
  GetToken = 13,
  GetMatchAwards = 14,
  Buy = 15,
  Ad = 16,
};

// The member's name ("GetToken"), as logs print a job.
const char* requestJobName(RequestJob job);

enum class RequestResult { InProgress = 0, Succeded = 1, Failed = 2 };

enum class RequestError { None = 0, UsernameTaken = 1, SwitchError = 2, Timeout = 3 };

struct Request {
  RequestJob job = RequestJob::PlatformAuth;
  RequestResult result = RequestResult::InProgress;
  RequestError errorType = RequestError::None;
  // On failure: the backend's errors object as JSON text, or the platform's error text.
  std::optional<std::string> error;
};
