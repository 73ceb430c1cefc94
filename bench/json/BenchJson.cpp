// Parse to a tree and write compact text for four documents, measured for our JSON layer and for
// nlohmann::json and RapidJSON (DOM) on the same bytes, then the memory each tree holds. Ends with
// tables of ratios (our time or size ÷ the peer's; below 1 means we are faster or smaller).
//
//   bench_json [--documents DIR] [--memory-rounds N] [benchmark options]
// Without benchmark options the runs are medians of 5 randomly interleaved repetitions, which keeps
// the ratios steady on a busy machine.
//
// The memory figures come from child processes, one per round and library, so every first tree is
// built in memory no tree used before: heap held by the tree (glibc's in-use bytes), heap still
// held after it is freed, and the times of a parse, a write and a free into that fresh memory
// against the same three into the memory the first tree gave back.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/json/Json.h"

namespace {

namespace json = PelPlugin::Data::Json;

std::string documents_dir = BENCH_JSON_DOCUMENTS;
const char* const kDocuments[] = {"feed", "catalogue", "geometry", "large"};
const char* const kLibraries[] = {"ours", "nlohmann", "rapidjson"};

const std::string& Document(const std::string& name) {
  static std::map<std::string, std::string> loaded;
  auto found = loaded.find(name);
  if (found != loaded.end()) return found->second;
  std::ifstream file(documents_dir + "/" + name + ".json", std::ios::binary);
  if (!file) throw std::runtime_error("missing document " + documents_dir + "/" + name + ".json");
  std::ostringstream text;
  text << file.rdbuf();
  return loaded[name] = text.str();
}

// One library behind one interface: parse into a tree it keeps, write that tree, free it.
class Library {
 public:
  virtual ~Library() = default;
  virtual void Parse(const std::string& text) = 0;
  virtual size_t Write() = 0;  // bytes written
  virtual void Free() = 0;
};

class Ours final : public Library {
 public:
  void Parse(const std::string& text) override { tree_ = json::JToken::Parse(text); }
  size_t Write() override {
    std::string text = tree_->ToString();
    benchmark::DoNotOptimize(text.data());
    return text.size();
  }
  void Free() override { tree_ = {}; }

 private:
  json::JTokenRef tree_;
};

class Nlohmann final : public Library {
 public:
  void Parse(const std::string& text) override { tree_ = nlohmann::json::parse(text); }
  size_t Write() override {
    std::string text = tree_.dump();
    benchmark::DoNotOptimize(text.data());
    return text.size();
  }
  void Free() override { tree_ = nlohmann::json(); }

 private:
  nlohmann::json tree_;
};

class Rapid final : public Library {
 public:
  void Parse(const std::string& text) override {
    tree_ = std::make_unique<rapidjson::Document>();
    tree_->Parse(text.data(), text.size());
    if (tree_->HasParseError()) throw std::runtime_error("RapidJSON parse error");
  }
  size_t Write() override {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    tree_->Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
    return buffer.GetSize();
  }
  void Free() override { tree_.reset(); }

 private:
  std::unique_ptr<rapidjson::Document> tree_;
};

std::unique_ptr<Library> MakeLibrary(const std::string& name) {
  if (name == "ours") return std::make_unique<Ours>();
  if (name == "nlohmann") return std::make_unique<Nlohmann>();
  return std::make_unique<Rapid>();
}

// Each parse builds and frees the whole tree, as a program that reads a document does.
void ParseBench(benchmark::State& state, const std::string& library, const std::string& document) {
  const std::string& text = Document(document);
  std::unique_ptr<Library> lib = MakeLibrary(library);
  for (auto _ : state) {
    lib->Parse(text);
    lib->Free();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WriteBench(benchmark::State& state, const std::string& library, const std::string& document) {
  std::unique_ptr<Library> lib = MakeLibrary(library);
  lib->Parse(Document(document));
  size_t bytes = 0;
  for (auto _ : state) bytes = lib->Write();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// --- memory -----------------------------------------------------------------------------------

// Bytes the process's heap has handed out and not taken back (small blocks and mapped ones).
double HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

struct MemoryRound {
  double held = 0;        // bytes the parsed tree holds
  double after = 0;       // bytes still held once it is freed (against before the parse)
  double fresh[3] = {};   // parse, write, free times (ms) into memory no tree used before
  double reused[3] = {};  // the same into the memory the first tree gave back
};

double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The first tree of a fresh process goes into memory no tree used before; the second one into the
// memory the first gave back.
MemoryRound MeasureRound(const std::string& library, const std::string& text) {
  MemoryRound round;
  std::unique_ptr<Library> lib = MakeLibrary(library);
  double before = HeapInUse();
  for (double* times : {round.fresh, round.reused}) {
    auto start = std::chrono::steady_clock::now();
    lib->Parse(text);
    times[0] = Millis(start);
    if (times == round.fresh) round.held = HeapInUse() - before;
    start = std::chrono::steady_clock::now();
    lib->Write();
    times[1] = Millis(start);
    start = std::chrono::steady_clock::now();
    lib->Free();
    times[2] = Millis(start);
    if (times == round.fresh) round.after = HeapInUse() - before;
  }
  return round;
}

// Runs one round in a child process, so that nothing the parent allocated is there to be reused.
MemoryRound MeasureInChild(const std::string& library, const std::string& text) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  std::fflush(stdout);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(pipe_ends[0]);
    MemoryRound round = MeasureRound(library, text);
    ssize_t written = write(pipe_ends[1], &round, sizeof round);
    _exit(written == static_cast<ssize_t>(sizeof round) ? 0 : 1);
  }
  close(pipe_ends[1]);
  MemoryRound round;
  ssize_t got = read(pipe_ends[0], &round, sizeof round);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != static_cast<ssize_t>(sizeof round) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("memory round of " + library + " failed");
  return round;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct MemoryFigures {
  double held, after;
  double fresh_parse_free, reused_parse_free, fresh_write, reused_write;
};

// Medians over `rounds` child processes per library, the libraries interleaved round by round.
std::map<std::string, MemoryFigures> MeasureDocumentMemory(const std::string& document, int rounds) {
  const std::string& text = Document(document);
  std::map<std::string, std::vector<MemoryRound>> all;
  for (int r = 0; r < rounds; ++r)
    for (const char* library : kLibraries) all[library].push_back(MeasureInChild(library, text));
  std::map<std::string, MemoryFigures> figures;
  for (const auto& [library, list] : all) {
    auto median = [&](const std::function<double(const MemoryRound&)>& field) {
      std::vector<double> values;
      for (const MemoryRound& round : list) values.push_back(field(round));
      return Median(values);
    };
    figures[library] = {
        median([](const MemoryRound& m) { return m.held; }),
        median([](const MemoryRound& m) { return m.after; }),
        median([](const MemoryRound& m) { return m.fresh[0] + m.fresh[2]; }),
        median([](const MemoryRound& m) { return m.reused[0] + m.reused[2]; }),
        median([](const MemoryRound& m) { return m.fresh[1]; }),
        median([](const MemoryRound& m) { return m.reused[1]; }),
    };
  }
  return figures;
}

using MemoryTable = std::map<std::string, std::map<std::string, MemoryFigures>>;

// Measured before any benchmark runs: a child forked later would inherit the memory of the trees
// the parent built and freed, and its first tree would not go into fresh memory.
MemoryTable MeasureMemory(int rounds) {
  MemoryTable by_document;
  for (const char* document : kDocuments) by_document[document] = MeasureDocumentMemory(document, rounds);
  return by_document;
}

void PrintMemory(const MemoryTable& by_document, int rounds) {
  constexpr double kMiB = 1024.0 * 1024.0;
  std::printf("\nMemory (medians of %d child processes per library; MiB of glibc in-use heap)\n", rounds);
  std::printf("%-10s %-10s %10s %10s %14s %14s %12s %12s\n", "document", "library", "tree", "after free",
              "parse+free ms", "  (reused ms)", "write ms", "(reused ms)");
  for (const char* document : kDocuments) {
    for (const char* library : kLibraries) {
      const MemoryFigures& f = by_document.at(document).at(library);
      std::printf("%-10s %-10s %10.2f %10.3f %14.2f %14.2f %12.2f %12.2f\n", document, library, f.held / kMiB,
                  f.after / kMiB, f.fresh_parse_free, f.reused_parse_free, f.fresh_write, f.reused_write);
    }
  }
  std::printf("\n%-10s %16s %16s %22s %20s\n", "document", "tree ÷ rapidjson", "tree ÷ nlohmann",
              "reused÷fresh parse+free", "reused÷fresh write");
  for (const char* document : kDocuments) {
    const auto& f = by_document.at(document);
    const MemoryFigures& ours = f.at("ours");
    std::printf("%-10s %15.2fx %15.2fx %21.2fx %19.2fx\n", document, ours.held / f.at("rapidjson").held,
                ours.held / f.at("nlohmann").held, ours.reused_parse_free / ours.fresh_parse_free,
                ours.reused_write / ours.fresh_write);
  }
}

// --- report -----------------------------------------------------------------------------------

// Prints the usual console report and remembers each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      // With repetitions the median stands for the benchmark; else the single run. CPU time: on a
      // shared machine it leaves out the time the process waits for a core.
      std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedCPUTime();
      } else {
        seconds_[name] = run.GetAdjustedCPUTime();
      }
    }
  }

  void PrintRatios() const {
    std::printf("\nCPU times (ms per document) and our time ÷ the peer's (below 1 means we are faster)\n");
    std::printf("%-6s %-10s %10s %10s %10s %12s %12s\n", "", "document", "ours", "nlohmann", "rapidjson",
                "÷ nlohmann", "÷ rapidjson");
    for (const char* operation : {"Parse", "Write"}) {
      for (const char* document : kDocuments) {
        auto time = [&](const char* library) {
          std::string name = std::string(operation) + "/" + library + "/" + document;
          if (auto median = medians_.find(name); median != medians_.end()) return median->second;
          auto found = seconds_.find(name);
          return found == seconds_.end() ? 0.0 : found->second;
        };
        double ours = time("ours"), nlohmann = time("nlohmann"), rapid = time("rapidjson");
        if (ours <= 0) continue;
        std::printf("%-6s %-10s %10.3f %10.3f %10.3f %11.2fx %11.2fx\n", operation, document, ours, nlohmann,
                    rapid, ours / nlohmann, ours / rapid);
      }
    }
    std::printf("(Parse includes freeing the tree)\n");
  }

 private:
  std::map<std::string, double> seconds_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  int memory_rounds = 5;
  bool benchmark_options = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--documents") == 0 && i + 1 < argc) {
      documents_dir = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--memory-rounds") == 0 && i + 1 < argc) {
      memory_rounds = std::max(0, std::atoi(argv[++i]));
      continue;
    }
    if (i > 0 && std::strncmp(argv[i], "--benchmark_", 12) == 0) benchmark_options = true;
    args.push_back(argv[i]);
  }
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  if (!benchmark_options) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    args.push_back(aggregates.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  for (const char* operation : {"Parse", "Write"}) {
    for (const char* document : kDocuments) {
      for (const char* library : kLibraries) {
        std::string name = std::string(operation) + "/" + library + "/" + document;
        auto run = std::strcmp(operation, "Parse") == 0 ? ParseBench : WriteBench;
        benchmark::RegisterBenchmark(name.c_str(), run, std::string(library), std::string(document))
            ->Unit(benchmark::kMillisecond);
      }
    }
  }

  MemoryTable memory;
  if (memory_rounds > 0) memory = MeasureMemory(memory_rounds);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  if (memory_rounds > 0) PrintMemory(memory, memory_rounds);
  benchmark::Shutdown();
  return 0;
}
