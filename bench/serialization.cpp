// Encoding and decoding speed of the two records the match moves most: PLAYER_DATA, sent by each
// player every 0.2 s, and the room tree, inside every match-found message and the room hash.
// The decode-only programs run beside memcpy of the same bytes in the same rounds; their "ratio"
// is decoding over copying and "decode_MBps" the decoding rate. Goal: at least 1 GB/s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "backend/net/messages.h"
#include "bench/paired_rounds.h"
#include "room/room_tree.h"

namespace {

NetPacket playerData(int i) {
  auto player = std::make_shared<NetPlayer>();
  player->position = NetVector3{1.25f * static_cast<float>(i % 7), 1.6f, -3.5f};
  player->items = std::vector<std::optional<NetItem>>{
      NetItem{"key", std::vector<std::string>{"key_part1", "key_part2"}},
      NetItem{"screwdriver", std::vector<std::string>{"screwdriver"}}};
  player->powerups =
      std::vector<std::optional<NetItem>>{NetItem{"fire", std::vector<std::string>{"fire"}}};
  player->inZoomCamera = i % 2 == 0;
  player->conditions =
      std::vector<std::optional<NetCondition>>{NetCondition{"Fire", 0, 0, 1.5f, 10.0f}};
  player->progress = NetRoomProgress{i % 100, 100};
  return NetPacket{NetMessage::PLAYER_DATA, player};
}

// A room of the generator's usual size: 12 room segments, each with two segments below it and
// one below those, three quest layers of four nodes, eight puzzles.
RoomTree roomTree() {
  RoomTree tree;
  tree.roomSegs.emplace();
  for (int r = 0; r < 12; ++r) {
    TreeRootNode root;
    root.roomSlotId = static_cast<std::uint8_t>(r);
    root.viewPosition = CompactRoomSegPosition{0.5f * static_cast<float>(r), -2.0f};
    root.segId = static_cast<std::uint16_t>(r);
    root.children.emplace();
    for (int c = 0; c < 2; ++c) {
      TreeNode child;
      child.segId = static_cast<std::uint16_t>(20 + c);
      child.parentSlotId = static_cast<std::uint8_t>(c);
      child.children = std::vector<std::optional<TreeNode>>{TreeNode{30, 0, std::nullopt}};
      root.children->push_back(std::move(child));
    }
    tree.roomSegs->push_back(std::move(root));
  }
  tree.questLayers.emplace();
  for (int layer = 0; layer < 3; ++layer) {
    std::vector<std::optional<CompactQuestNode>> nodes;
    for (int n = 0; n < 4; ++n) {
      CompactQuestNode node;
      node.roomSegId = static_cast<std::uint8_t>(n);
      node.requiredForCount = 1;
      node.requiredQuests = std::vector<std::uint8_t>{static_cast<std::uint8_t>(n)};
      node.points = 5;
      node.time = 30;
      node.powerup = 255;
      nodes.push_back(node);
    }
    tree.questLayers->push_back(std::move(nodes));
  }
  tree.maxPoints = 64;
  tree.puzzles.emplace();
  tree.questIds.emplace();
  for (int p = 0; p < 8; ++p) {
    tree.puzzles->push_back(CompactPuzzleWithDiff{"puzzle" + std::to_string(p), 2});
    tree.questIds->push_back("quest" + std::to_string(p));
  }
  return tree;
}

void reportBytes(benchmark::State& state, std::size_t bytesPerIteration) {
  auto bytes = static_cast<double>(bytesPerIteration) * static_cast<double>(state.iterations());
  // Megabytes encoded plus megabytes decoded, per second.
  state.counters["MB"] = benchmark::Counter(2 * bytes / 1e6, benchmark::Counter::kIsRate);
}

void BM_PlayerData100k(benchmark::State& state) {
  constexpr int COUNT = 100'000;
  std::vector<NetPacket> packets;
  for (int i = 0; i < COUNT; ++i) packets.push_back(playerData(i));
  std::size_t streamBytes = 0;
  for (auto _ : state) {
    BinaryWriter writer;
    for (const NetPacket& packet : packets) encodeMessage(packet, writer);
    streamBytes = writer.size();
    BinaryReader reader(writer.bytes());
    for (int i = 0; i < COUNT; ++i) benchmark::DoNotOptimize(readMessage(reader, NetSide::Client));
  }
  reportBytes(state, streamBytes);
}
BENCHMARK(BM_PlayerData100k)->Unit(benchmark::kMillisecond);

void BM_RoomTree10k(benchmark::State& state) {
  constexpr int COUNT = 10'000;
  RoomTree tree = roomTree();
  std::size_t treeBytes = Serialized<RoomTree>::write(tree).size();
  for (auto _ : state) {
    for (int i = 0; i < COUNT; ++i) {
      std::vector<std::uint8_t> bytes = Serialized<RoomTree>::write(tree);
      benchmark::DoNotOptimize(Serialized<RoomTree>::read(bytes));
    }
  }
  state.counters["tree bytes"] = static_cast<double>(treeBytes);
  reportBytes(state, treeBytes * COUNT);
}
BENCHMARK(BM_RoomTree10k)->Unit(benchmark::kMillisecond);

// Decodes the bytes `decode` is given, beside a copy of them, in paired rounds.
template <class Decode>
void decodeBesideMemcpy(benchmark::State& state, const std::vector<std::uint8_t>& bytes,
                        Decode&& decode) {
  std::vector<std::uint8_t> copy(bytes.size());
  bench_support::pairedRounds(
      state, [&] { decode(); },
      [&] {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
      },
      1e3, 1.0, "ms");
  double decodeSeconds = state.counters["path_ms"] / 1e3;
  double copySeconds = state.counters["baseline_ms"] / 1e3;
  state.counters["decode_MBps"] = static_cast<double>(bytes.size()) / decodeSeconds / 1e6;
  state.counters["memcpy_MBps"] = static_cast<double>(bytes.size()) / copySeconds / 1e6;
}

void BM_DecodePlayerDataStream(benchmark::State& state) {
  constexpr int COUNT = 100'000;
  BinaryWriter writer;
  for (int i = 0; i < COUNT; ++i) encodeMessage(playerData(i), writer);
  const std::vector<std::uint8_t> stream = writer.take();
  decodeBesideMemcpy(state, stream, [&stream] {
    BinaryReader reader(stream);
    for (int i = 0; i < COUNT; ++i) benchmark::DoNotOptimize(readMessage(reader, NetSide::Client));
  });
  state.counters["message_bytes"] = static_cast<double>(stream.size()) / COUNT;
}
BENCHMARK(BM_DecodePlayerDataStream)->Iterations(15)->Unit(benchmark::kMillisecond);

// The same stream read as the streaming decoder reads it: each message into the last one's
// payload, so like messages allocate nothing.
void BM_DecodePlayerDataStreamInPlace(benchmark::State& state) {
  constexpr int COUNT = 100'000;
  BinaryWriter writer;
  for (int i = 0; i < COUNT; ++i) encodeMessage(playerData(i), writer);
  const std::vector<std::uint8_t> stream = writer.take();
  NetPacket packet;
  decodeBesideMemcpy(state, stream, [&stream, &packet] {
    BinaryReader reader(stream);
    for (int i = 0; i < COUNT; ++i) {
      readMessage(reader, NetSide::Client, packet);
      benchmark::DoNotOptimize(packet.data.get());
    }
  });
}
BENCHMARK(BM_DecodePlayerDataStreamInPlace)->Iterations(15)->Unit(benchmark::kMillisecond);

constexpr std::size_t PIECE = 16 * 1024;

// The stream through the match server's decoder, in the 16 KB pieces it receives: the game's
// full decoding, and the server's, which relays PLAYER_DATA as its bytes and reads its points.
void BM_DecoderPlayerDataStream(benchmark::State& state) {
  constexpr int COUNT = 100'000;
  BinaryWriter writer;
  for (int i = 0; i < COUNT; ++i) encodeMessage(playerData(i), writer);
  const std::vector<std::uint8_t> stream = writer.take();
  const auto form = state.range(0) == 0 ? MessageDecoder::PlayerData::Decoded
                                        : MessageDecoder::PlayerData::Relayed;
  decodeBesideMemcpy(state, stream, [&stream, form, &state] {
    MessageDecoder decoder(NetSide::Server, form);
    int decoded = 0;
    for (std::size_t at = 0; at < stream.size(); at += PIECE) {
      decoder.push(std::span(stream).subspan(at, std::min(PIECE, stream.size() - at)));
      while (decoder.next().status == MessageDecoder::Status::Message) ++decoded;
    }
    if (decoded != COUNT) state.SkipWithError("the stream did not decode");
  });
  state.SetLabel(state.range(0) == 0 ? "decoded" : "relayed");
}
BENCHMARK(BM_DecoderPlayerDataStream)->Arg(0)->Arg(1)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_DecodeRoomTrees(benchmark::State& state) {
  constexpr int COUNT = 10'000;
  const std::vector<std::uint8_t> one = Serialized<RoomTree>::write(roomTree());
  std::vector<std::uint8_t> trees;
  for (int i = 0; i < COUNT; ++i) trees.insert(trees.end(), one.begin(), one.end());
  decodeBesideMemcpy(state, trees, [&trees] {
    BinaryReader reader(trees);
    for (int i = 0; i < COUNT; ++i) benchmark::DoNotOptimize(Serialized<RoomTree>::read(reader));
  });
  state.counters["tree_bytes"] = static_cast<double>(one.size());
}
BENCHMARK(BM_DecodeRoomTrees)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
