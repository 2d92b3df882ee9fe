#pragma once
// What the benchmarks share to report: the console table as usual, each benchmark's figures kept
// for the closing summary line a program prints, and the counter of time per unit of work.
#include <benchmark/benchmark.h>
#include <unistd.h>  // isatty

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Seconds per one of `count` units of work done over the benchmark's run (per frame, per call).
inline benchmark::Counter secondsEach(double count) {
  return benchmark::Counter(count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct RunFigures {
  double realTime = 0, cpuTime = 0;  // per iteration, in the benchmark's time unit
  std::map<std::string, double> counters;
};

// Prints as usual and keeps each benchmark's figures, by its name, for the closing summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // The library only picks colours for its own default reporter; match its "auto" choice so
  // piped output carries no escape codes.
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      RunFigures& kept = figures[run.run_name.function_name];
      kept.realTime = run.GetAdjustedRealTime();
      kept.cpuTime = run.GetAdjustedCPUTime();
      for (const auto& [name, counter] : run.counters) kept.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // True when every benchmark named ran without an error.
  bool ranAll(std::initializer_list<const char*> names) const {
    for (const char* name : names)
      if (!figures.count(name)) return false;
    return true;
  }

  std::map<std::string, RunFigures> figures;
};

}  // namespace bench
