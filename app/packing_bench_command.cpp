/*
 * Runs one scene for a single step and sends the engine's Info log lines to a file or to stdout.
 * runPackingBench opens the output, keeps a LogToFile in the engine's log sink while the scene
 * loads and steps, then closes or flushes the stream. The run succeeds when the scene loaded with
 * its bench and every write went through, the buffered ones included.
 */
#include "app/packing_bench_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "backend/scene_components.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "puzzles/place/polyomino.h"

namespace {

constexpr const char* kScene = "PackingBench";

// The log's lines to `out`, buffered; anything above Info goes to stderr with its level, so the
// bench's own lines stay alone in the output.
class LogToFile {
 public:
  explicit LogToFile(std::FILE* out) : out_(out) {
    std::setvbuf(out_, nullptr, _IOFBF, 1 << 20);
    // The sink holds this object's address, which is why copying is deleted and why the destructor
    // has to take the sink out again.
    engine::setLogSink([this](engine::LogLevel level, const std::string& message) {
      if (level != engine::LogLevel::Info) {
        std::fprintf(stderr, "[%s] %s\n", engine::logLevelName(level), message.c_str());
        return;
      }
      if (std::fwrite(message.data(), 1, message.size(), out_) != message.size() || std::fputc('\n', out_) == EOF) {
        failed_ = true;
      }
    });
  }
  ~LogToFile() { engine::setLogSink({}); }
  LogToFile(const LogToFile&) = delete;
  LogToFile& operator=(const LogToFile&) = delete;

  bool failed() const { return failed_; }

 private:
  std::FILE* out_;
  bool failed_ = false;
};

}  // namespace

CLI::App* addPackingBenchCommand(CLI::App& app, PackingBenchOptions& o) {
  CLI::App* command = app.add_subcommand(
      "packing-bench", "Run the polyomino packing bench in its scene and write its log (every cover found)");
  command->add_option("--log", o.logFile, "The file the log goes to (default: stdout)");
  return command;
}

int runPackingBench(const PackingBenchOptions& o) {
  registerSceneComponents();
  std::FILE* out = stdout;
  if (!o.logFile.empty()) {
    out = std::fopen(o.logFile.c_str(), "wb");
    if (!out) {
      std::fprintf(stderr, "packing-bench: cannot write %s: %s\n", o.logFile.c_str(), std::strerror(errno));
      return 1;
    }
  }
  bool loaded = false;
  bool written = false;
  {
    // The inner block ends the sink's life before the stream is closed, so no late log line can
    // reach a closed file.
    LogToFile log(out);
    loaded = engine::SceneManager::loadScene(kScene) && engine::findObjectOfType<PolyominoGeneration>();
    if (loaded) {
      // The first frame starts the bench, which runs to its last cover.
      engine::Host::step(1);
      written = !log.failed();
    }
  }
  // With a buffer of 1 MiB a full disk may show only here, so the result of this last flush counts
  // too. stdout is flushed but left open.
  const bool closed = out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
  if (!loaded) {
    std::fprintf(stderr, "packing-bench: the scene %s does not load with its bench\n", kScene);
    return 1;
  }
  if (!written || !closed) {
    std::fprintf(stderr, "packing-bench: the log could not be written whole\n");
    return 1;
  }
  return 0;
}
