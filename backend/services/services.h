#pragma once
// Services: the game's one client of its backend. A singleton made by the first scene's start-up
// hook and kept for the whole run; it owns the login state, the one polled request slot, the
// busy spinner and the actions that wait for the backend client library to become available.
//
// The request slot holds at most one operation with a job. Starting one replaces whatever the
// slot held; the scene controllers poll it and empty it once it has finished. An answer is
// recorded only into the request that asked, and only while the slot still holds it: the answer
// to a replaced request is logged and recorded nowhere, though its other effects still apply
// (the backend has acted on it).
//
// Call conventions, kept here in one place: custom events carry "VERSION" (except "CLOCK_SYNC");
// other requests carry script data "version"; requests wait BACKEND_TIMEOUT for their answer,
// except "CLOCK_SYNC", the goods listing and "CLEARSEASONFLAG", which take the library's default.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/services/authentication_provider.h"
#include "backend/services/match_awards.h"
#include "backend/services/request.h"
#include "backend/services/rewards.h"
#include "backend/services/tables.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "platform/ads.h"
#include "platform/backend/backend_client.h"

class AnswerReader;
struct StoredAuthentication;

// A friendly-game invite taken from the link the game was opened with.
struct Invite {
  std::string code;
  bool processed = false;  // the menu has started the friendly game for it
};

class Services : public engine::AdsListener {
 public:
  using Action = std::function<void()>;

  static constexpr int CODE_LENGTH = 5;
  static constexpr float WAKE_UP_TIME = 10.0f;
  static constexpr float SPINNER_DELAY = 0.2f;
  static constexpr int64_t TICKS_IN_MILISECOND = 10000;
  static constexpr int64_t EPOCH_START_TICKS = engine::Time::kUnixEpochTicks;
  static constexpr int MAX_LEVEL = 200;
  static constexpr int MAX_KEYS = 2000;
  static constexpr int BACKEND_TIMEOUT = 10000;
  static constexpr const char* VIDEO_PLACEMENT_ID = "video";
  static constexpr const char* REWARDED_VIDEO_PLACEMENT_ID = "rewardedVideo";

  // The invite link prefixes (web link, then app link) and the ads service's game id: settings
  // QUORVIA_INVITE_WEB_PATH, QUORVIA_INVITE_APP_PATH and QUORVIA_ADS_GAME_ID, else the build's.
  static std::array<std::string, 2> PATHS;
  static std::string GAME_ID;
  // Real seconds a rewarded ad may take to finish before its job ends Failed: the setting
  // QUORVIA_AD_TIME_LIMIT (a positive number of seconds), else DEFAULT_AD_TIME_LIMIT. Read when
  // the first rewarded ad is shown, so that no other command ever reads it.
  static constexpr float DEFAULT_AD_TIME_LIMIT = 120.0f;
  static std::optional<float> AD_TIME_LIMIT;
  static float adTimeLimit();

  static inline int64_t serverTimeDelta = 0;  // local clock minus server clock, in ticks
  static inline std::string serverInstance;
  static inline std::string versionString;  // bundleCode + "_" + serverInstance
  static inline std::deque<Action> onAvailableActions;
  static inline std::deque<Action> onFullyInitializedActions;
  static std::unique_ptr<Services> instance;

  std::optional<Invite> acceptedInvite;
  engine::Ref<engine::GameObject> backendGO;
  engine::Ref<engine::GameObject> iapScreen;
  uint32_t authenticatedWith = 0;  // AuthenticationProvider bits of the current login
  std::string fbAccessToken;
  std::string backendAuthToken;
  std::string backendUserId;
  std::shared_ptr<Request> request;  // the slot
  bool timedOut = false;
  bool dontShowSpinner = false;
  bool available = false;
  bool usePlatformAuthToken = false;
  std::string platformDisplayName;
  std::string platformUsername;
  bool authenticatedPlatform = false;
  bool platformLoggedInToBackend = false;
  std::optional<std::string> platformAuthCode;
  int32_t backendVersion = 0;
  float spinnerStartTime = -1.0f;
  int32_t adId = -1;  // the chest slot of the rewarded ad in progress

  // The configuration tables (pullItems). Shop items only grow and keep their addresses.
  std::deque<ShopItem> shopItems;
  std::vector<LootboxConfig> lootboxConfigs = [] {
    std::vector<LootboxConfig> kinds;
    kinds.reserve(5);
    return kinds;
  }();
  ServerConfig config;
  std::vector<CurrencyConvertConfig> currencyConversionRates;
  std::vector<VaultRewardConfig> vaultRewards;
  int64_t lastItemsUpdateTime = 0;  // UTC ticks of the last listing applied
  // The match server's address and token (getToken); the token never reaches a log.
  std::string matchmakingHost;
  std::string matchmakingPort;
  std::optional<std::string> token;
  // The awards of the last match; none until a valid answer.
  std::optional<MatchAwards> matchAwards;
  // The rewards of the last chest, chest purchase or vault claim.
  std::vector<LootboxRewards> lootboxesRewards;
  // The cosmetics that came with the last combination bought; none when it brought none.
  std::optional<std::vector<int32_t>> combineBundledItems;

  // Makes the singleton once; later calls return at once.
  static void init();
  // Set before the first init, a run makes no backend client (a room played alone needs none).
  static inline bool withoutBackend = false;
  // The per-frame step (from the scenes' per-frame hook).
  static void update();

  static void executeWhenAvailable(Action action);
  // Fully initialised: the backend client library is available.
  static void executeWhenFullyInitialized(Action action);
  static void backendAvailabilityChange(bool available);

  bool isAuthenticated() const { return authenticatedWith != 0; }
  bool isAuthenticatedWith(AuthenticationProvider provider) const;
  bool isAuthenticationRemembered(AuthenticationProvider provider) const;

  // The library's client; null when its host object could not be made.
  backend::Client* client() const;

  // Starts an operation with a job: its new request replaces whatever the slot held.
  std::shared_ptr<Request> beginRequest(RequestJob job);
  // Records the answer in the request that asked, while the slot still holds it; an answer to a
  // replaced request is logged with its job and recorded nowhere. True when it was recorded.
  bool finishRequest(const std::shared_ptr<Request>& asking, RequestResult result,
                     std::optional<std::string> error = std::nullopt,
                     RequestError errorType = RequestError::None);
  // Triage of an answer's errors. "OUTDATED" (a non-empty text) wins: the client is marked
  // outdated, the slot emptied and the player logged out without forgetting. "timeout" sets
  // timedOut and empties the slot while it still holds the asking request (null for operations
  // without a job, which never touch it). Anything else: the caller has recorded Failed.
  static void handlePotentialErrors(const backend::ScriptData& errors,
                                    const std::shared_ptr<Request>& asking);

  // Ends the login (without `forget` the account stays remembered) and reloads the start-up
  // scene at once.
  void logout(bool forget);

  // Sign-in and accounts. The platform's game sign-in service is set up by init.
  static void platformAndroidInit();
  // The platform sign-in without a job; the callback gets success and the platform's error text.
  void platformAuth(std::function<void(bool, const std::string&)> callback);
  // The same with the job PlatformAuth.
  void platformAuth();
  // A code not yet used by any request, fetched afresh when the last one was used.
  void ensureAuthCodeIsUnused(std::function<void(bool)> callback);
  void checkIfPlatformAccountExists();
  // Links the platform account to the signed-in one; SwitchError when another player holds it.
  void platformLink(std::function<void(bool, RequestError)> callback);
  void platformConnect();
  void deviceIdLogin();
  void quorviaIdLogin(const std::string& username, const std::string& password);
  void upgradeToQuorviaId(const std::string& username, const std::string& password);
  void authenticateWithFB();
  void logOutOfFB();
  // The remembered password in plain form, for the automatic sign-in only; empty when none is
  // remembered or its protected form can no longer be read.
  static std::string rememberedPassword();

  // The player data sync: PlayerData rebuilt from the account's details. The callback (if any)
  // gets true once applied, false for an error or a broken answer.
  void syncPlayerWithServer(std::function<void(bool)> callback);
  static void addVirtualGoodToPlayer(const std::string& shortCode);
  static void recalculatePowerups();
  // One chest slot from its backend record; nothing (logged) when the record is broken.
  static std::optional<PlayerDataLootbox> parseLootbox(const backend::ScriptData& data, int32_t id);

  // Reads an account-details answer whole and commits it into PlayerData; false (logged,
  // nothing changed) for a broken one.
  static bool applyAccountDetails(const backend::AccountDetailsAnswer& answer);

  // The configuration tables from the goods listing.
  void pullItems(std::function<void(bool)> callback);
  // Reads a listing whole and commits it into the tables; false (logged, nothing changed) for a
  // broken one.
  bool applyGoodsListing(const backend::VirtualGoodsAnswer& answer);

  // Economy operations (they hold the request slot).
  void buy(const std::string& shortCode, CurrencyType currencyType);
  void buyCurrency(const std::string& name);
  void changeDisplayName(const std::string& newName);
  void saveItemsToServer(std::vector<int32_t> equippedItems, std::vector<int32_t> colors, bool isFemale);
  void startLootboxTimer(int32_t lootboxId);
  void openLootbox(int32_t lootboxId);
  void skipLootboxTimer(int32_t lootboxId);
  void vaultOpen(int32_t level, bool premium);
  // The reward readers: each reads its whole record before crediting PlayerData; a broken one
  // (logged) credits nothing.
  static std::optional<ItemRewards> parseItemRewards(const backend::ScriptData& data);
  bool parseLootboxRewards(const backend::ScriptData& scriptData);

  // Around a match and the app's life.
  void getToken(const std::string& matchType);
  // Does nothing while the slot holds a request.
  void getMatchAwards();
  void clockSync(std::function<void(bool)> callback);
  // The server's time from a clock answer: false (logged, delta kept) without a usable "time".
  static bool applyClockAnswer(const backend::Answer& answer);
  void refresh();
  // After a pause of `timeSincePause` seconds: re-syncs silently, or reloads the start-up scene.
  void wakeUp(float timeSincePause);
  void clearNewSeasonFlag();

  // Invite links and video ads.
  void deepLinksInit();
  static std::string getShareMessage(const std::string& text, const std::string& code);
  void shareInviteCode(const std::string& subject, const std::string& text, const std::string& code);
  void checkForInvite();
  void storeInviteUrl(const std::string& url);
  void showRewardAd(int32_t lootbox);
  void showInterstitialAd();
  void onAdsReady(const std::string& placementId) override;
  void onAdsError(const std::string& message) override;
  void onAdsStart(const std::string& placementId) override;
  void onAdsFinish(const std::string& placementId, engine::ShowResult result) override;

  // Call conventions.
  backend::ScriptData versionScriptData() const;
  static backend::Client::Timeout eventTimeout(const std::string& eventKey);
  static constexpr backend::Client::Timeout REQUEST_TIMEOUT = BACKEND_TIMEOUT;
  static constexpr backend::Client::Timeout GOODS_LISTING_TIMEOUT = std::nullopt;
  // A custom event with the attributes given plus "VERSION" (none for "CLOCK_SYNC"), sent with
  // its event's time-out. Without a client it is answered at once with {"error":"noBackend"}.
  void sendEvent(const std::string& eventKey, backend::ScriptData attributes,
                 backend::Client::Callback<backend::Answer> callback);

 private:
  backend::PlatformConnectRequest platformConnectRequest();
  void signedInAs(const backend::AuthenticationAnswer& answer);
  // The joins after a login (clock, tables, player data, and the platform link when asked); all
  // succeeded: the provider is set, the account remembered and the request Succeded.
  void joinAfterLogin(const std::shared_ptr<Request>& asking, AuthenticationProvider provider,
                      std::optional<std::pair<std::string, std::string>> account, bool link);
  static void rememberAccount(StoredAuthentication& stored, const std::string& username,
                              const std::string& password);
  void wakeUpReload();
  void endAd(const std::string& why);
  void checkAdTimeLimit();
  static std::optional<ItemRewards> readItemRewards(const backend::ScriptData& data, AnswerReader& reader);
  static void creditItemRewards(const ItemRewards& rewards);
  static std::optional<std::vector<LootboxRewards>> readLootboxRewards(const backend::ScriptData& scriptData,
                                                                      AnswerReader& reader);
  void creditLootboxRewards(std::vector<LootboxRewards> rewards);

  std::shared_ptr<Request> adRequest_;  // the rewarded ad's job until its finish
  float adShownAt_ = 0.0f;
  uint64_t syncSerial_ = 0;         // of the last sync asked for
  uint64_t appliedSyncSerial_ = 0;  // of the last sync applied
};
