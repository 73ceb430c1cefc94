// Parse to a tree and write compact text for three document shapes, measured for our JSON layer and
// for nlohmann::json and RapidJSON (DOM) on the same bytes. Ends with a table of ratios.
//
//   bench_json [--documents DIR] [benchmark options]
// With --benchmark_repetitions=N the ratios use the medians (steadier on a busy machine).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/json/Json.h"

namespace {

namespace json = PelPlugin::Data::Json;

std::string documents_dir = BENCH_JSON_DOCUMENTS;
const char* const kDocuments[] = {"feed", "catalogue", "geometry"};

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

// Each parse builds and frees the whole tree, as a program that reads a document does.
void ParseOurs(benchmark::State& state, const std::string& name) {
  const std::string& text = Document(name);
  for (auto _ : state) {
    json::JTokenRef tree = json::JToken::Parse(text);
    benchmark::DoNotOptimize(tree.Get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ParseNlohmann(benchmark::State& state, const std::string& name) {
  const std::string& text = Document(name);
  for (auto _ : state) {
    nlohmann::json tree = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ParseRapid(benchmark::State& state, const std::string& name) {
  const std::string& text = Document(name);
  for (auto _ : state) {
    rapidjson::Document tree;
    tree.Parse(text.data(), text.size());
    if (tree.HasParseError()) state.SkipWithError("RapidJSON parse error");
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WriteOurs(benchmark::State& state, const std::string& name) {
  json::JTokenRef tree = json::JToken::Parse(Document(name));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = tree->ToString();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void WriteNlohmann(benchmark::State& state, const std::string& name) {
  nlohmann::json tree = nlohmann::json::parse(Document(name));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = tree.dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void WriteRapid(benchmark::State& state, const std::string& name) {
  rapidjson::Document tree;
  tree.Parse(Document(name).c_str());
  size_t bytes = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    tree.Accept(writer);
    bytes = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Prints the usual console report and remembers each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      // With --benchmark_repetitions the median stands for the benchmark; else the single run.
      std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
      } else {
        seconds_[name] = run.GetAdjustedRealTime();
      }
    }
  }

  void PrintRatios() const {
    std::printf("\nRatios (time of the peer / our time; above 1 means we are faster)\n");
    std::printf("%-8s %-10s %12s %12s %12s %10s %10s\n", "", "document", "ours", "nlohmann", "rapidjson",
                "nlohmann", "rapidjson");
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
        std::printf("%-8s %-10s %12.3f %12.3f %12.3f %9.2fx %9.2fx\n", operation, document, ours, nlohmann,
                    rapid, nlohmann / ours, rapid / ours);
      }
    }
    std::printf("(times in ms per document)\n");
  }

 private:
  std::map<std::string, double> seconds_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--documents") == 0 && i + 1 < argc) {
      documents_dir = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  for (const char* document : kDocuments) {
    std::string name = document;
    benchmark::RegisterBenchmark(("Parse/ours/" + name).c_str(), ParseOurs, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Parse/nlohmann/" + name).c_str(), ParseNlohmann, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Parse/rapidjson/" + name).c_str(), ParseRapid, name)
        ->Unit(benchmark::kMillisecond);
  }
  for (const char* document : kDocuments) {
    std::string name = document;
    benchmark::RegisterBenchmark(("Write/ours/" + name).c_str(), WriteOurs, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Write/nlohmann/" + name).c_str(), WriteNlohmann, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Write/rapidjson/" + name).c_str(), WriteRapid, name)
        ->Unit(benchmark::kMillisecond);
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
