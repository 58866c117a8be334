// Parse of a 20 KB reward configuration into the model, against the JSON reader's parse of the
// same text alone (the floor: the model is built from that parse). Goal: at most 2 times.
// Run from the release build: build/release/bench/rdm/bench_rdm_config

#include "sdk/rdm/RdmConfig.h"
#include "sdk/rdm/RdmLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kEvents[] = {
    "FreePP",   "FlyPP",    "PassLevel", "Combo",     "BigNumber", "BallPP",    "PassPP",    "SignPP",
    "Level2PP", "LevelPP",  "BoxPP1",    "BoxPP2",    "BoxPP3",    "BoxPP4",    "BoxPP5",    "BoxPP6",
    "FreeAm",   "FlyAm",    "BallAm",    "iPhoneRv",  "PassAM",    "Level2AM",  "LevelAM",   "BoxAM1",
    "BoxAM2",   "BoxAM3",   "BoxAM4",    "GiftRv",    "iP1",       "iP2",       "iP3",       "iP4",
    "iP5",      "iP6",      "iP7",       "PuzzleiP1", "PuzzleiP2", "PuzzleiP3", "PuzzleiP4", "Puzzle1",
    "Puzzle2",  "Puzzle3",  "Puzzle4",   "TaskiP1",   "TaskiP2",   "TaskiP3",   "TaskiP4",   "TaskiP5"};

// A document like the shipped rules: three currencies, items with conditions, a pop rule per
// event with all gate kinds and both coin rules, cash rules with steps; about 20 KB.
std::string MakeDocument() {
  nlohmann::ordered_json currencies = nlohmann::ordered_json::array();
  const char* names[] = {"PayPal", "Amazon", "iPhone12"};
  const char* gates[] = {"event_with_rate", "event_with_interval", "event_with_cooldown"};
  const char* picks[] = {"ad", "direct", "double", "nopop"};
  for (int c = 0; c < 3; ++c) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < 4; ++i) {
      items.push_back({{"item_name", std::string(names[c]) + "Card" + std::to_string(i)},
                       {"value", std::to_string(10 * (i + 1)) + ".5"},
                       {"item_conditions",
                        {{{"name", "active_day"}, {"param", std::to_string(i + 1)}, {"op", "moreThan"}},
                         {{"name", "show_ad_number"}, {"param", std::to_string(5 * i)}, {"op", "moreThan"}}}}});
    }
    nlohmann::ordered_json pops = nlohmann::ordered_json::array();
    for (size_t e = 0; e < std::size(kEvents); ++e) {
      const bool fixed = e % 5 == 0;
      pops.push_back({{"name", gates[e % 3]},
                      {"pick_condition", picks[e % 4]},
                      {"param", std::to_string(e % 3 == 0 ? 60 : e % 3 == 1 ? 2 : 30)},
                      {"event", kEvents[e]},
                      {"coin_rule_name", fixed ? "fixed_coin" : "rand_coin"},
                      {"coin_num", fixed ? "0.5" : ""}});
    }
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (int s = 0; s < 6; ++s) steps.push_back({{"param", std::to_string(s * 10) + ",0." + std::to_string(9 - s) + ",1." + std::to_string(s)}});
    currencies.push_back({{"currency", names[c]},
                          {"is_float", c == 2 ? "0" : "1"},
                          {"item_configs", items},
                          {"pop_rules", pops},
                          {"cash_rule", {{"name", c == 1 ? "rand_cost_total" : "cost_total"}, {"params", steps}}}});
  }
  nlohmann::ordered_json doc = {{"isSuccess", true}, {"data", {{"mulit_currency", currencies}}}};
  return doc.dump();
}

template <class F>
double MedianMicros(F&& run, int iterations, int rounds) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) run();
    const auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
    samples.push_back(elapsed.count() / iterations);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main() {
  RdmNS::RdmLogSwitch::SetEnabled(false);  // as shipped: no debug log
  std::string text = MakeDocument();
  // Pad with white space to exactly 20 KB if the document came out smaller.
  if (text.size() < 20 * 1024) text.append(20 * 1024 - text.size(), ' ');
  if (!RdmNS::RdmConfig::Parse(text)) {
    std::fprintf(stderr, "bench document does not parse\n");
    return 1;
  }
  size_t sink = 0;
  const int iterations = 200;
  const int rounds = 15;
  // Interleave the two so drift of the machine hits both alike.
  double baseline = 0, model = 0;
  for (int pass = 0; pass < 2; ++pass) {
    baseline = MedianMicros([&] { sink += nlohmann::json::parse(text).size(); }, iterations, rounds);
    model = MedianMicros([&] { sink += RdmNS::RdmConfig::Parse(text)->currencyMap.size(); }, iterations, rounds);
  }
  std::printf("document: %zu bytes\n", text.size());
  std::printf("nlohmann::json::parse alone      : %8.1f us (baseline)\n", baseline);
  std::printf("RdmConfig::Parse into the model  : %8.1f us\n", model);
  std::printf("ratio: %.2f (goal: at most 2.00) %s\n", model / baseline, model / baseline <= 2.0 ? "OK" : "OVER");
  return sink == 0 ? 1 : 0;
}
