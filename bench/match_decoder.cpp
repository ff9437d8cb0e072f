// The match server's decoder fed a PLAYER_DATA message of many small items in pieces of a few
// bytes, as a slow sender delivers it: the time per byte stays the same from 16 KB to 250 KB
// (the fitted complexity is linear), where decoding that started each message over on every
// arrival grew with the square of its size. "per_byte" is the time of one byte.
#include <benchmark/benchmark.h>

#include "backend/net/messages.h"

namespace {

constexpr std::size_t PIECE = 4;

std::vector<std::uint8_t> playerDataOfSize(std::size_t bytes) {
  auto player = std::make_shared<NetPlayer>();
  player->items.emplace();
  // Each item is a record head of 5 bytes, a 6-byte id and a null list: 12 bytes.
  for (std::size_t i = 0; i < bytes / 12; ++i)
    player->items->push_back(NetItem{std::to_string(10000 + i % 90000), {}});
  return encodeMessage(NetPacket{NetMessage::PLAYER_DATA, player});
}

void BM_SlowPlayerData(benchmark::State& state) {
  std::vector<std::uint8_t> message = playerDataOfSize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    MessageDecoder decoder(NetSide::Server);
    int decoded = 0;
    for (std::size_t at = 0; at < message.size(); at += PIECE) {
      decoder.push(std::span(message).subspan(at, std::min(PIECE, message.size() - at)));
      if (decoder.next().status == MessageDecoder::Status::Message) ++decoded;
    }
    if (decoded != 1) state.SkipWithError("the message did not decode");
    benchmark::DoNotOptimize(decoded);
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(message.size()));
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(message.size()), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_SlowPlayerData)
    ->Arg(16 << 10)
    ->Arg(32 << 10)
    ->Arg(64 << 10)
    ->Arg(128 << 10)
    ->Arg(250 << 10)  // just below the largest message the decoder takes
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
