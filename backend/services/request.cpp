/*
 * Turns a request's job into fixed text for log lines through one switch over the enumerators; the
 * strings are literals, so a caller may keep the pointer and must not free it.
 */
#include "backend/services/request.h"

const char* requestJobName(RequestJob job) {
  switch (job) {
    case RequestJob::PlatformAuth: return "PlatformAuth";
    case RequestJob::PlatformAccountCheck: return "PlatformAccountCheck";
    case RequestJob::PlatformConnect: return "PlatformConnect";
    case RequestJob::LoginWithDeviceId: return "LoginWithDeviceId";
    case RequestJob::LoginWithQuorviaId: return "LoginWithQuorviaId";
    case RequestJob::UpgradeToQuorviaId: return "UpgradeToQuorviaId";
    case RequestJob::Refresh: return "Refresh";
    case RequestJob::ChangeDisplayName: return "ChangeDisplayName";
    case RequestJob::SaveCC: return "SaveCC";
    case RequestJob::LootboxStartTimer: return "LootboxStartTimer";
    case RequestJob::LootboxOpen: return "LootboxOpen";
    case RequestJob::LootboxSkip: return "LootboxSkip";
    case RequestJob::VaultOpen: return "VaultOpen";
    case RequestJob::GetToken: return "GetToken";
    case RequestJob::GetMatchAwards: return "GetMatchAwards";
    case RequestJob::Buy: return "Buy";
    case RequestJob::Ad: return "Ad";
  }
  // Reached only by a value without a case, such as 17 cast to RequestJob; a newly added job also
  // prints this until it gets its own case.
  return "Unknown";
}
