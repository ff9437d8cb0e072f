#pragma once
// The match protocol. A message is one code byte followed by the record of its payload class, or
// by nothing for a message without payload. There is no length prefix: the receiver knows from
// the code which record follows, so both sides must agree field by field.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/net/message_scanner.h"
#include "backend/serialization/serialized.h"
#include "room/room_tree.h"

enum class NetMessage : std::uint8_t {
  None = 0,
  Ping = 1,
  CLIENT_REQUEST_MATCH = 2,
  CLIENT_STOP_REQUEST_MATCH = 3,
  CLIENT_GAME_LOADED = 4,
  CLIENT_LEFT_GAME = 5,
  CLIENT_CAST_POWERUP = 6,
  CLIENT_BATTLESHIP_MOVE = 7,
  PLAYER_DATA = 8,
  SERVER_MATCH_FOUND = 9,
  SERVER_MATCH_CANCELED = 10,
  SERVER_GAME_START = 11,
  SERVER_GAME_FINISHED = 12,
  DEBUG_BOT = 13,
  FRIENDLY_CODE = 14,
  RECONNECT_SIGNAL = 15,
  RECONNECT_STATUS = 16,
};

// The code's name in NetMessage ("SERVER_GAME_START"), or its number when it has none.
std::string netMessageName(NetMessage message);

// The base of every payload class. It has no fields; a payload's record holds only its own.
struct NetPacketData {
  virtual ~NetPacketData() = default;
};

// A message as the queues on both sides hold it; `data` is null for a message without payload,
// and also for one whose payload record was sent as null.
struct NetPacket {
  NetMessage message = NetMessage::None;
  std::shared_ptr<NetPacketData> data;

  // The payload as its class, or null when it is absent or of another class.
  template <class T>
  T* payload() const {
    return dynamic_cast<T*>(data.get());
  }
};

struct NetRequestMatchData : NetPacketData {
  // "" for a random opponent and for the tutorial, "codereq" to open a friendly lobby, or a
  // friend's code, lower-cased, to join that friend's lobby.
  std::string lobbyId;
  std::string backendUserId;
  std::string token;  // the match-server token handed out with the server's host and port

  template <class V>
  void fields(V& v) {
    v("lobbyId", lobbyId);
    v("backendUserId", backendUserId);
    v("token", token);
  }
};

struct NetStopRequestMatchData : NetPacketData {
  std::string lobbyId;

  template <class V>
  void fields(V& v) {
    v("lobbyId", lobbyId);
  }
};

// Powerup levels. The match's shield level is purpleShield for powerup set 0, greenShield for
// set 1 and redShield for any other.
struct NetOwnedPowerups {
  std::int32_t squidPowerup = 0;
  std::int32_t freezePowerup = 0;
  std::int32_t purpleShield = 0;
  std::int32_t pickpocketPowerup = 0;
  std::int32_t greenShield = 0;
  std::int32_t dreamPowerup = 0;
  std::int32_t firePowerup = 0;
  std::int32_t questPowerup = 0;
  std::int32_t redShield = 0;
  std::int32_t dazePowerup = 0;
  std::int32_t bugsPowerup = 0;
  std::int32_t earthquakePowerup = 0;

  template <class V>
  void fields(V& v) {
    v("squidPowerup", squidPowerup);
    v("freezePowerup", freezePowerup);
    v("purpleShield", purpleShield);
    v("pickpocketPowerup", pickpocketPowerup);
    v("greenShield", greenShield);
    v("dreamPowerup", dreamPowerup);
    v("firePowerup", firePowerup);
    v("questPowerup", questPowerup);
    v("redShield", redShield);
    v("dazePowerup", dazePowerup);
    v("bugsPowerup", bugsPowerup);
    v("earthquakePowerup", earthquakePowerup);
  }
};

// A player's look and standing. A player whose first colour id and first item id are both -2 is
// a bot, shown with a random look.
struct NetCharacterCustomization {
  List<std::int32_t> itemsEquiped;
  List<std::int32_t> colorIds;
  bool characterIsFemale = false;
  std::int32_t keys = 0;  // shown divided by 10 as the player's level
  bool premium = false;
  std::optional<NetOwnedPowerups> powerups;

  template <class V>
  void fields(V& v) {
    v("itemsEquiped", itemsEquiped);
    v("colorIds", colorIds);
    v("characterIsFemale", characterIsFemale);
    v("keys", keys);
    v("premium", premium);
    v("powerups", powerups);
  }
};

struct NetConnection {
  bool isLocal = false;  // true in the entry that describes the receiving player
  std::string mmId;      // the matchmaking id that NetGameFinished.winnerId names
  std::string authenticatedName;
  std::optional<NetCharacterCustomization> cc;

  template <class V>
  void fields(V& v) {
    v("isLocal", isLocal);
    v("mmId", mmId);
    v("authenticatedName", authenticatedName);
    v("cc", cc);
  }
};

struct NetMatchFoundData : NetPacketData {
  List<std::optional<NetConnection>> connections;  // two against an opponent
  std::int32_t difficulty = 0;
  std::int32_t playThemeIndex = 0;  // index into the room theme names
  std::int32_t powerupIndex = 0;    // the powerup set: 0, 1 or 2
  std::optional<RoomTree> roomTree;
  std::int32_t seed = 0;
  bool tutorial = false;

  template <class V>
  void fields(V& v) {
    v("connections", connections);
    v("difficulty", difficulty);
    v("playThemeIndex", playThemeIndex);
    v("powerupIndex", powerupIndex);
    v("roomTree", roomTree);
    v("seed", seed);
    v("tutorial", tutorial);
  }
};

struct NetVector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  template <class V>
  void fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

struct NetItem {
  std::string id;
  List<std::string> partsIds;  // for a powerup the one-element list of its own id

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("partsIds", partsIds);
  }
};

// Which values a condition carries depends on the condition; the others are 0.
struct NetCondition {
  std::string id;
  std::int32_t currentCount = 0;
  std::int32_t reqCount = 0;
  float fireTimer = 0;
  float fireTime = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("currentCount", currentCount);
    v("reqCount", reqCount);
    v("fireTimer", fireTimer);
    v("fireTime", fireTime);
  }
};

struct NetRoomProgress {
  std::int32_t points = 0;
  std::int32_t maxPoints = 0;

  template <class V>
  void fields(V& v) {
    v("points", points);
    v("maxPoints", maxPoints);
  }
};

struct NetPlayer : NetPacketData {
  std::optional<NetVector3> position;  // the player's camera position
  List<std::optional<NetItem>> items;
  List<std::optional<NetItem>> powerups;
  bool inZoomCamera = false;
  List<std::optional<NetCondition>> conditions;
  std::optional<NetRoomProgress> progress;
  bool hasLastKey = false;

  template <class V>
  void fields(V& v) {
    v("position", position);
    v("items", items);
    v("powerups", powerups);
    v("inZoomCamera", inZoomCamera);
    v("conditions", conditions);
    v("progress", progress);
    v("hasLastKey", hasLastKey);
  }
};

// A PLAYER_DATA payload as the match server relays it: the bytes it arrived as, sent on
// unchanged, and the one field the server reads of them.
struct NetPlayerRelay : NetPacketData {
  std::optional<NetRoomProgress> progress;
  std::vector<std::uint8_t> bytes;  // the payload's record, after the code byte
};

struct NetGameFinished : NetPacketData {
  std::string winnerId;  // the winner's mmId
  bool exit = false;     // the match ends now for the receiver
  bool loserForfeited = false;

  template <class V>
  void fields(V& v) {
    v("winnerId", winnerId);
    v("exit", exit);
    v("loserForfeited", loserForfeited);
  }
};

struct NetPowerup : NetPacketData {
  bool owner = false;  // true in the copy that goes back to the thrower; the client sends false
  std::string id;

  template <class V>
  void fields(V& v) {
    v("owner", owner);
    v("id", id);
  }
};

struct NetBattleshipMove : NetPacketData {
  bool owner = false;  // true when the move is the receiver's own; the client sends false
  std::int32_t fieldId = 0;
  std::int32_t shieldPositions = 0;  // bit set of the defender's guarded positions, server-filled

  template <class V>
  void fields(V& v) {
    v("owner", owner);
    v("fieldId", fieldId);
    v("shieldPositions", shieldPositions);
  }
};

struct NetDebugBotAction : NetPacketData {
  std::string action;

  template <class V>
  void fields(V& v) {
    v("action", action);
  }
};

struct NetFriendlyCode : NetPacketData {
  std::string code;

  template <class V>
  void fields(V& v) {
    v("code", code);
  }
};

// Yes to a rematch is true, false; No is false, true.
struct NetReconnectSignal : NetPacketData {
  bool wantsToReconnect = false;
  bool wantsToDisconnect = false;

  template <class V>
  void fields(V& v) {
    v("wantsToReconnect", wantsToReconnect);
    v("wantsToDisconnect", wantsToDisconnect);
  }
};

struct NetReconnectStatus : NetPacketData {
  bool player1Status = false;  // the player of connections[0]
  bool player2Status = false;  // the player of connections[1]

  template <class V>
  void fields(V& v) {
    v("player1Status", player1Status);
    v("player2Status", player2Status);
  }
};

// Which end of the connection reads: the game or the match server. Each knows only the codes it
// is sent.
enum class NetSide { Client, Server };

// A message code the receiving side does not know. The stream has no framing, so nothing after
// it can be read.
class UnknownMessageError : public SerializationError {
 public:
  explicit UnknownMessageError(std::uint8_t code);
  std::uint8_t code() const { return code_; }

 private:
  std::uint8_t code_;
};

// Appends one message. Throws SerializationError, with nothing written, for a code outside 1-16
// or a payload of another class than the code's; a payload code without data writes a null
// record, and data given to a code without payload is not written. A NetPlayerRelay, for
// PLAYER_DATA, writes its bytes as they are.
void encodeMessage(const NetPacket& packet, BinaryWriter& writer);
std::vector<std::uint8_t> encodeMessage(const NetPacket& packet);

// Reads one message. Throws UnknownMessageError for a code `receiver` does not know (no payload
// is read), and SerializationError (TruncatedError when the data ends too soon) for a payload
// that cannot be read.
NetPacket readMessage(BinaryReader& reader, NetSide receiver);
// The same into `packet`, reading in place into its payload when that is of the message's class
// and held nowhere else (no allocation for a message like the last). After a failure `packet` is
// empty.
void readMessage(BinaryReader& reader, NetSide receiver, NetPacket& packet);

// Turns bytes as they arrive into whole messages. It keeps its place in a message between
// arrivals and decodes the message once it is whole, so the work is linear in the bytes however
// they are split. After a failure it stays failed: the rest of the stream cannot be understood,
// and the connection is to be closed.
class MessageDecoder {
 public:
  // The most bytes one message may take, far above the largest room a match-found message
  // carries; a message that claims more is malformed. The decoder never holds more than this of
  // an unfinished message, and what a message decodes to stays bounded with it.
  static constexpr std::size_t MAX_MESSAGE_BYTES = 256 * 1024;

  enum class Status {
    Message,      // `packet` holds the next message
    NeedMore,     // no whole message yet
    UnknownCode,  // a code the receiver does not know; `error` is the log line
    Malformed,    // a payload that cannot be read; `error` says why
  };
  struct Result {
    Status status = Status::NeedMore;
    NetPacket packet;
    std::string error;
  };

  // How PLAYER_DATA comes out: decoded to a NetPlayer, or as a NetPlayerRelay, read only as far
  // as its progress (all of it is still checked).
  enum class PlayerData { Decoded, Relayed };

  explicit MessageDecoder(NetSide receiver, PlayerData playerData = PlayerData::Decoded)
      : receiver_(receiver), relayPlayerData_(playerData == PlayerData::Relayed) {}

  // Adds received bytes; ignored once the decoder has failed.
  void push(std::span<const std::uint8_t> bytes);
  // The next whole message, NeedMore, or the failure (again on every later call).
  Result next();

 private:
  // Decodes the bytes from `start_` to `end` (all of them when the message is malformed, to
  // name the fault as the reader does). With `waitIfCut`, bytes that end inside the message are
  // no failure: nothing is returned.
  std::optional<Result> decode(std::size_t end, bool waitIfCut = false);

  NetSide receiver_;
  bool relayPlayerData_;
  // The last message decoded: the next one like it is read into its payload once the receiver
  // has let go of it, so a stream of like messages allocates nothing.
  NetPacket recycled_;
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;    // where the next message begins in `buffer_`
  bool scanning_ = false;    // the code byte at `start_` has been read
  std::size_t scanned_ = 0;  // bytes from `start_` the scanner has walked
  MessageScanner scanner_;
  std::optional<Result> failure_;
};
