/*
 * Checks which JSON documents the configuration parser accepts and how it turns them into typed
 * currencies, items and rules. A table test gives each row a fresh copy of one valid document,
 * lets the row alter it, serialises the result and hands the text to RdmConfig::Parse; the row
 * then either inspects the parsed object or expects a null result with a certain error text.
 * Further tests cover input that is not a JSON object, number reading under a foreign locale, and
 * the log lines tied to the debug switch. The locale and the switch are process-wide, so the tests
 * that change them set them again before they judge the results.
 */
#include "sdk/rdm/RdmConfig.h"

#include "engine/core/Log.h"
#include "sdk/rdm/RdmLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <locale>

namespace RdmNS {
namespace {

using Json = nlohmann::json;

// Parses the text anew on each call, so a caller may change its copy without touching another row.
// Numbers and the float flag are written as strings because the parser expects them that way: the
// rows that put a bare 10.5, 3 or 1 in their place are refused. The odd spelling mulit_currency is
// the key the parser looks up, so it has to stay.
Json BaseDocument() {
  return Json::parse(R"({
    "isSuccess": true,
    "data": {"mulit_currency": [{
      "currency": "PayPal", "is_float": "1",
      "item_configs": [{"item_name": "Card10", "value": "10.5",
                        "item_conditions": [{"name": "active_day", "param": "3", "op": "moreThan"}]}],
      "pop_rules": [{"name": "event_with_rate", "pick_condition": "ad", "param": "30", "event": "FreePP",
                     "coin_rule_name": "rand_coin", "coin_num": "0"}],
      "cash_rule": {"name": "cost_total", "params": [{"param": "0,0.5,1"}]}
    }]}
  })");
}

// These helpers return references into the document, so an assignment or erase through them
// changes it in place. On a non-const Json, operator[] creates a missing object key instead of
// failing, so a mistyped key would quietly add a null member.
Json& Currency0(Json& doc) { return doc["data"]["mulit_currency"][0]; }
Json& Item0(Json& doc) { return Currency0(doc)["item_configs"][0]; }
Json& Condition0(Json& doc) { return Item0(doc)["item_conditions"][0]; }
Json& Pop0(Json& doc) { return Currency0(doc)["pop_rules"][0]; }

// Takes the first entry without checking that it is the sole one; at() throws on an empty list, so
// a row that lost its currency fails rather than reading past the end.
const CurrencyConfig& Only(const RdmConfig& config) { return config.currencyMap.at(0).second; }

// One row of the table. Which of the two outcomes is expected follows from whether a check is
// given, so there is no separate flag.
struct ParseCase {
  const char* name;
  // Receives the base document by reference and may replace it as a whole, as the row with a top
  // level array does.
  std::function<void(Json&)> mutate;
  // Null: the parse must fail. Otherwise checks run on the parsed configuration.
  std::function<void(const RdmConfig&)> check;
  // Matched as a substring, so a row can name just the tail of a path such as
  // item_configs[0].value. Rows with a check leave it null because a successful parse has no
  // message to compare.
  const char* errorFragment = nullptr;  // expected inside the failure description
};

// Shows the difference between a missing key, a null and a wrong type, which the parser treats
// field by field. For example, a null item_name is kept as an empty optional, a null item value is
// refused, and a pick_condition of "Double" falls back to ad because the words are compared with
// their case.
TEST(RdmConfigParseTest, DocumentTable) {
  const ParseCase cases[] = {
      {"base document", [](Json&) {},
       [](const RdmConfig& c) {
         // An ASSERT inside a check returns from that lambda alone, so the table goes on with the
         // next row.
         ASSERT_TRUE(c.isSuccess);
         ASSERT_EQ(c.currencyMap.size(), 1u);
         const CurrencyConfig& cur = Only(c);
         EXPECT_EQ(cur.currency, "PayPal");
         // The base text is "1". The rows below show that "0", "true", an empty text and null all
         // give false without an error, while the JSON number 1 is refused.
         EXPECT_TRUE(cur.isFloat);
         ASSERT_EQ(cur.items.size(), 1u);
         // The document names the currency one level above the items; the parser copies it into
         // each item.
         EXPECT_EQ(cur.items[0].currency, "PayPal");
         EXPECT_EQ(cur.items[0].name, "Card10");
         EXPECT_FLOAT_EQ(cur.items[0].value, 10.5f);
         ASSERT_EQ(cur.items[0].conditions.size(), 1u);
         EXPECT_EQ(cur.items[0].conditions[0].name, "active_day");
         EXPECT_EQ(cur.items[0].conditions[0].value, 3);
         EXPECT_EQ(cur.items[0].conditions[0].op, "moreThan");
         // The base condition has no such text, and the field then holds an empty string rather
         // than an empty optional.
         EXPECT_EQ(cur.items[0].conditions[0].textId, "");
         ASSERT_EQ(cur.popRules.size(), 1u);
         EXPECT_EQ(cur.popRules[0].eventName, "FreePP");
         EXPECT_EQ(cur.popRules[0].param, "30");
         EXPECT_EQ(cur.cashRule.name, "cost_total");
         ASSERT_EQ(cur.cashRule.rules.size(), 1u);
         // A cash step stays raw text at this stage. It is split into numbers later, when a cash
         // rule is built from it, which is why the row with "0,1" parses here although it has too
         // few numbers for a step.
         EXPECT_EQ(cur.cashRule.rules[0], "0,0.5,1");
       }},
      {"isSuccess false needs no data", [](Json& d) { d = Json::parse(R"({"isSuccess": false})"); },
       [](const RdmConfig& c) {
         // A false isSuccess ends the parse before data is looked at, so the result is a valid
         // object without currencies, not a null pointer.
         EXPECT_FALSE(c.isSuccess);
         EXPECT_TRUE(c.currencyMap.empty());
       }},
      {"isSuccess false ignores a broken data", [](Json& d) { d["isSuccess"] = false; d["data"] = 5; },
       [](const RdmConfig& c) { EXPECT_FALSE(c.isSuccess); }},
      {"isSuccess as string", [](Json& d) { d["isSuccess"] = "true"; }, nullptr, "isSuccess: expected a boolean"},
      {"isSuccess missing", [](Json& d) { d.erase("isSuccess"); }, nullptr, "isSuccess"},
      {"top level array", [](Json& d) { d = Json::array({1}); }, nullptr, "not a JSON object"},
      {"data null", [](Json& d) { d["data"] = nullptr; }, nullptr, "data: expected an object"},
      {"no currencies", [](Json& d) { d["data"]["mulit_currency"] = Json::array(); },
       [](const RdmConfig& c) {
         // An empty currency array is a valid document. GetAllItems answers null for a currency
         // that is not there, in contrast to the pointer to an empty list it gives for a known
         // currency without items.
         EXPECT_TRUE(c.isSuccess);
         EXPECT_TRUE(c.GetAllCurrency().empty());
         EXPECT_EQ(c.GetAllItems("PayPal"), nullptr);
       }},
      {"mulit_currency missing", [](Json& d) { d["data"].erase("mulit_currency"); }, nullptr,
       "data.mulit_currency: expected an array"},
      {"currency element not an object", [](Json& d) { d["data"]["mulit_currency"][0] = "PayPal"; }, nullptr,
       "data.mulit_currency[0]: expected an object"},
      {"currency null", [](Json& d) { Currency0(d)["currency"] = nullptr; }, nullptr, "currency"},
      {"currency missing", [](Json& d) { Currency0(d).erase("currency"); }, nullptr, "currency"},
      {"is_float 0", [](Json& d) { Currency0(d)["is_float"] = "0"; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).isFloat); }},
      {"is_float true text", [](Json& d) { Currency0(d)["is_float"] = "true"; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).isFloat); }},
      {"is_float empty", [](Json& d) { Currency0(d)["is_float"] = ""; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).isFloat); }},
      {"is_float null", [](Json& d) { Currency0(d)["is_float"] = nullptr; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).isFloat); }},
      {"is_float number", [](Json& d) { Currency0(d)["is_float"] = 1; }, nullptr,
       "data.mulit_currency[0].is_float: expected a string or null, found number 1"},
      {"is_float missing", [](Json& d) { Currency0(d).erase("is_float"); }, nullptr, "is_float"},
      {"item_configs null", [](Json& d) { Currency0(d)["item_configs"] = nullptr; }, nullptr, "item_configs"},
      {"pop_rules missing", [](Json& d) { Currency0(d).erase("pop_rules"); }, nullptr, "pop_rules"},
      {"cash_rule array", [](Json& d) { Currency0(d)["cash_rule"] = Json::array(); }, nullptr, "cash_rule"},
      {"item name null kept", [](Json& d) { Item0(d)["item_name"] = nullptr; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).items[0].name.has_value()); }},
      {"item name number", [](Json& d) { Item0(d)["item_name"] = 5; }, nullptr, "item_configs[0].item_name"},
      {"item value abc", [](Json& d) { Item0(d)["value"] = "abc"; }, nullptr,
       "item_configs[0].value: expected a string holding a decimal number"},
      {"item value number", [](Json& d) { Item0(d)["value"] = 10.5; }, nullptr, "item_configs[0].value"},
      {"item value null", [](Json& d) { Item0(d)["value"] = nullptr; }, nullptr, "value"},
      {"item value comma decimal", [](Json& d) { Item0(d)["value"] = "10,5"; }, nullptr, "value"},
      {"item value with spaces and sign", [](Json& d) { Item0(d)["value"] = " +2.25 "; },
       [](const RdmConfig& c) { EXPECT_FLOAT_EQ(Only(c).items[0].value, 2.25f); }},
      {"conditions empty", [](Json& d) { Item0(d)["item_conditions"] = Json::array(); },
       [](const RdmConfig& c) { EXPECT_TRUE(Only(c).items[0].conditions.empty()); }},
      {"conditions missing", [](Json& d) { Item0(d).erase("item_conditions"); }, nullptr, "item_conditions"},
      {"condition param number", [](Json& d) { Condition0(d)["param"] = 3; }, nullptr,
       "item_conditions[0].param: expected a string holding a decimal integer, found number 3"},
      {"condition param signed with spaces", [](Json& d) { Condition0(d)["param"] = " -7 "; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).items[0].conditions[0].value, -7); }},
      {"condition param decimal", [](Json& d) { Condition0(d)["param"] = "3.5"; }, nullptr, "param"},
      {"condition param beyond 32 bits", [](Json& d) { Condition0(d)["param"] = "4294967296"; }, nullptr, "param"},
      {"condition op null kept", [](Json& d) { Condition0(d)["op"] = nullptr; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).items[0].conditions[0].op.has_value()); }},
      {"condition op missing", [](Json& d) { Condition0(d).erase("op"); }, nullptr, "op"},
      {"pick Double is ad", [](Json& d) { Pop0(d)["pick_condition"] = "Double"; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).popRules[0].pickCondition, PickCondition::ad); }},
      {"pick double", [](Json& d) { Pop0(d)["pick_condition"] = "double"; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).popRules[0].pickCondition, PickCondition::doubleRule); }},
      {"pick direct", [](Json& d) { Pop0(d)["pick_condition"] = "direct"; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).popRules[0].pickCondition, PickCondition::direct); }},
      {"pick nopop", [](Json& d) { Pop0(d)["pick_condition"] = "nopop"; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).popRules[0].pickCondition, PickCondition::nopop); }},
      {"pick unknown word", [](Json& d) { Pop0(d)["pick_condition"] = "video"; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).popRules[0].pickCondition, PickCondition::ad); }},
      {"pick null", [](Json& d) { Pop0(d)["pick_condition"] = nullptr; }, nullptr, "pick_condition"},
      {"pop param null kept", [](Json& d) { Pop0(d)["param"] = nullptr; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).popRules[0].param.has_value()); }},
      {"pop without event", [](Json& d) { Pop0(d).erase("event"); Pop0(d).erase("coin_num"); },
       [](const RdmConfig& c) {
         // An absent event or coin_num becomes an empty string, whereas an explicit null, tested
         // in the next row, becomes an optional without a value. Callers can tell the two apart.
         EXPECT_EQ(Only(c).popRules[0].eventName, "");
         EXPECT_EQ(Only(c).popRules[0].coinNum, "");
       }},
      {"pop event null kept", [](Json& d) { Pop0(d)["event"] = nullptr; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).popRules[0].eventName.has_value()); }},
      {"pop coin_num number", [](Json& d) { Pop0(d)["coin_num"] = 5; }, nullptr, "pop_rules[0].coin_num"},
      {"pop unknown name kept", [](Json& d) { Pop0(d)["name"] = "event_with_rates"; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).popRules[0].name, "event_with_rates"); }},
      {"cash params null element", [](Json& d) { Currency0(d)["cash_rule"]["params"][0] = nullptr; }, nullptr,
       "cash_rule.params[0]: expected an object"},
      {"cash param null kept", [](Json& d) { Currency0(d)["cash_rule"]["params"][0]["param"] = nullptr; },
       [](const RdmConfig& c) { EXPECT_FALSE(Only(c).cashRule.rules[0].has_value()); }},
      {"cash param two numbers parses", [](Json& d) { Currency0(d)["cash_rule"]["params"][0]["param"] = "0,1"; },
       [](const RdmConfig& c) { EXPECT_EQ(Only(c).cashRule.rules[0], "0,1"); }},
      {"cash param missing", [](Json& d) { Currency0(d)["cash_rule"]["params"][0].erase("param"); }, nullptr,
       "cash_rule.params[0].param"},
      {"unknown keys ignored", [](Json& d) { d["extra"] = {1, 2}; Currency0(d)["x"] = nullptr; },
       [](const RdmConfig& c) { EXPECT_EQ(c.currencyMap.size(), 1u); }},
      {"duplicate currency keeps first position, second value",
       [](Json& d) {
         // Both are full copies taken before the array grows, since push_back may move its
         // elements and would leave references into it dangling.
         Json amazon = Currency0(d);
         amazon["currency"] = "Amazon";
         Json second = Currency0(d);
         second["is_float"] = "0";
         second["item_configs"] = Json::array();
         d["data"]["mulit_currency"].push_back(amazon);
         d["data"]["mulit_currency"].push_back(second);
       },
       [](const RdmConfig& c) {
         // The input order is PayPal, Amazon, PayPal. The repeated name adds no third entry:
         // PayPal stays in front but takes the flag "0" and the empty item list of its second
         // appearance, while Amazon keeps its one item.
         EXPECT_EQ(c.GetAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon"}));
         EXPECT_FALSE(c.FindCurrency("PayPal")->isFloat);
         EXPECT_TRUE(c.GetAllItems("PayPal")->empty());
         EXPECT_EQ(c.GetAllItems("Amazon")->size(), 1u);
       }},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop so that no row sees the changes of an earlier one.
    Json doc = BaseDocument();
    c.mutate(doc);
    std::string error;
    // Going through dump() makes the parser read text, as it would from a server, instead of a
    // ready tree.
    auto config = RdmConfig::Parse(doc.dump(), &error);
    // A std::function made from nullptr is empty and converts to false, which selects the failure
    // branch.
    if (c.check) {
      // Unlike the asserts within the checks, this one leaves the whole test, so the rows after it
      // do not run.
      ASSERT_NE(config, nullptr) << error;
      c.check(*config);
    } else {
      EXPECT_EQ(config, nullptr);
      if (c.errorFragment) {
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
      }
    }
  }
}

// Two of the texts, null and a quoted string, are well-formed JSON and fail because the top level
// has to be an object. The last one fails on its trailing comma. The error argument may be left
// out.
TEST(RdmConfigParseTest, NotJsonFails) {
  for (const char* text : {"", "{", "null", "\"text\"", "{\"isSuccess\": true,}"}) {
    EXPECT_EQ(RdmConfig::Parse(text), nullptr) << text;
  }
}

// Formatting through streams must not leak into number texts read by the parser.
struct CommaDecimal : std::numpunct<char> {
  // With this facet a stream prints 10.5 as 10,5.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3 asks for groups of three digits, so 1234567 prints as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(RdmConfigParseTest, NumbersIgnoreTheGlobalLocale) {
  // The locale takes ownership of the facet, so it needs no delete. From here on, newly created
  // streams pick up the comma format by default.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  auto config = RdmConfig::Parse(BaseDocument().dump());
  // Restored ahead of the assertions, because a failing ASSERT returns at once and would leave the
  // comma format active for later tests.
  std::locale::global(previous);
  ASSERT_NE(config, nullptr);
  // To a reader that followed the global locale, the point in "10.5" would be a thousands
  // separator.
  EXPECT_FLOAT_EQ(config->GetAllItems("PayPal")->at(0).value, 10.5f);
}

// Runs one failing parse with the switch off, then four parses that each end in a different way
// with it on.
TEST(RdmConfigParseTest, LogLinesFollowTheDebugSwitch) {
  engine::LogCapture capture;
  RdmLogSwitch::SetEnabled(false);
  RdmConfig::Parse("{");
  EXPECT_EQ(capture.Count("rdm:"), 0u);

  RdmLogSwitch::SetEnabled(true);
  RdmConfig::Parse("{");
  RdmConfig::Parse(R"({"isSuccess": false})");
  RdmConfig::Parse(BaseDocument().dump());
  // Well-formed JSON with isSuccess true that fails only at a field, so its message must carry the
  // full path to the value.
  Json broken = BaseDocument();
  Item0(broken)["value"] = "abc";
  RdmConfig::Parse(broken.dump());
  RdmLogSwitch::SetEnabled(false);

  const auto lines = capture.Messages();
  // One line for each of the four parses made while the switch was on; the first call, made with
  // it off, adds none.
  EXPECT_EQ(capture.Count("rdm:ready to parse "), 4u);
  EXPECT_TRUE(capture.Contains("rdm:parse json error {"));
  EXPECT_TRUE(capture.Contains("rdm:get config but isSuccess is false"));
  EXPECT_TRUE(capture.Contains("rdm:get api correct and parse finish {\"isSuccess\":true"));
  EXPECT_TRUE(capture.Contains("data.mulit_currency[0].item_configs[0].value: expected a string holding a decimal number"));
  // Searching backwards from position 0 tests for a prefix only. A doubled prefix would mean that
  // a message already carrying it was passed through the prefixing logger.
  for (const auto& line : lines) EXPECT_EQ(line.rfind("rdm:rdm:", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace RdmNS
