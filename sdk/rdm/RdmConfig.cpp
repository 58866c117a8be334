/*
 * Turns the JSON text of the reward configuration into the RdmConfig model, entirely or not at
 * all. Parse walks the document from the top, with helpers that check each value's type and move
 * its text into the model. The first value that does not fit throws a ParseFailure carrying its
 * path; Parse catches it, drops the half-built model and returns null. The remaining methods look
 * things up in a finished model or print it.
 */
#include "sdk/rdm/RdmConfig.h"

#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmNumbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace RdmNS {
namespace {

using Json = nlohmann::json;

// Where the walk is inside the document; rendered only when something fails.
struct PathNode {
  // Points to a node on a caller's stack, so a parent must outlive the nodes below it. The chain
  // costs no allocation while parsing succeeds.
  const PathNode* parent;
  std::string_view key;  // empty for an array element
  size_t index;
};

// Joins the chain from the root down: a key is added after a dot, an index in brackets directly
// behind its parent. A wrong value in the third item of the first currency gives
// data.mulit_currency[0].item_configs[2].value.
std::string RenderPath(const PathNode* node) {
  if (node == nullptr) return "(document)";
  std::string parentText = node->parent ? RenderPath(node->parent) : std::string();
  if (node->key.empty()) return parentText + "[" + std::to_string(node->index) + "]";
  return parentText.empty() ? std::string(node->key) : parentText + "." + std::string(node->key);
}

std::string Describe(const Json* value) {
  if (value == nullptr) return "nothing (key missing)";
  std::string text = value->dump();
  // Keeps a large subtree out of the message: 80 bytes become the first 57 plus three dots, 60 in
  // all, not counting the type name in front.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return std::string(value->type_name()) + " " + text;
}

struct ParseFailure {
  std::string description;
};

// Does not return, so callers may dereference the value right after their check. A document
// without "data" gives "data: expected an object, found nothing (key missing)".
[[noreturn]] void Fail(const PathNode& at, std::string_view expected, const Json* found) {
  throw ParseFailure{RenderPath(&at) + ": expected " + std::string(expected) + ", found " + Describe(found)};
}

// Null means the key is absent; a key holding JSON null gives a pointer to that null value.
// GetValue depends on the difference.
Json* FindKey(Json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The last key of the path is also the key looked up, so the place reported and the value read
// cannot drift apart.
Json& RequireObject(Json& object, const PathNode& at) {
  Json* value = FindKey(object, at.key);
  if (value == nullptr || !value->is_object()) Fail(at, "an object", value);
  return *value;
}

Json& RequireArray(Json& object, const PathNode& at) {
  Json* value = FindKey(object, at.key);
  if (value == nullptr || !value->is_array()) Fail(at, "an array", value);
  return *value;
}

// Needs a string value, since get_ptr gives null for other types. The text is moved, not copied,
// so the document's own value must not be read afterwards.
std::string Take(Json& value) { return std::move(*value.get_ptr<std::string*>()); }

// A string that must be present and not null.
std::string RequireString(Json& object, const PathNode& at) {
  Json* value = FindKey(object, at.key);
  if (value == nullptr || !value->is_string()) Fail(at, "a string", value);
  return Take(*value);
}

// A string that must be present; null is kept as no value.
NullableText RequireNullableString(Json& object, const PathNode& at) {
  Json* value = FindKey(object, at.key);
  if (value == nullptr || !(value->is_string() || value->is_null())) Fail(at, "a string or null", value);
  if (value->is_null()) return std::nullopt;
  return Take(*value);
}

// An optional string: absent reads as the empty text, null as no value.
NullableText GetValue(Json& object, const PathNode& at) {
  Json* value = FindKey(object, at.key);
  if (value == nullptr) return std::string();
  if (value->is_null()) return std::nullopt;
  if (!value->is_string()) Fail(at, "a string or null", value);
  return Take(*value);
}

Json& RequireElementObject(Json& element, const PathNode& at) {
  if (!element.is_object()) Fail(at, "an object", &element);
  return element;
}

// Copies the currency into each item, because an item is also used without its CurrencyConfig, as
// in a redeem submission. One bad item fails the whole document rather than being skipped.
std::vector<RdmItem> ParseItems(const std::string& currency, Json& list, const PathNode& listPath) {
  std::vector<RdmItem> items;
  items.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const PathNode at{&listPath, {}, i};
    Json& element = RequireElementObject(list[i], at);
    RdmItem item;
    item.currency = currency;
    item.name = RequireNullableString(element, {&at, "item_name", 0});
    {
      const PathNode valuePath{&at, "value", 0};
      Json* value = FindKey(element, "value");
      // The number must come as text: "12.5" is read as 12.5, while a bare JSON 12.5 is refused.
      if (value == nullptr || !value->is_string()) Fail(valuePath, "a string holding a decimal number", value);
      std::optional<float> number = ParseInvariantFloat(*value->get_ptr<const std::string*>());
      if (!number) Fail(valuePath, "a string holding a decimal number", value);
      item.value = *number;
    }
    const PathNode conditionsPath{&at, "item_conditions", 0};
    // Required even for an item without conditions, which has to carry an empty array.
    Json& conditions = RequireArray(element, conditionsPath);
    item.conditions.reserve(conditions.size());
    for (size_t c = 0; c < conditions.size(); ++c) {
      const PathNode conditionPath{&conditionsPath, {}, c};
      Json& conditionObject = RequireElementObject(conditions[c], conditionPath);
      RdmItemCondition condition;
      condition.name = RequireNullableString(conditionObject, {&conditionPath, "name", 0});
      const PathNode paramPath{&conditionPath, "param", 0};
      Json* param = FindKey(conditionObject, "param");
      if (param == nullptr || !param->is_string()) Fail(paramPath, "a string holding a decimal integer", param);
      std::optional<int32_t> threshold = ParseInvariantInt(*param->get_ptr<const std::string*>());
      if (!threshold) Fail(paramPath, "a string holding a decimal integer", param);
      condition.value = *threshold;
      condition.op = RequireNullableString(conditionObject, {&conditionPath, "op", 0});
      item.conditions.push_back(std::move(condition));
    }
    items.push_back(std::move(item));
  }
  return items;
}

// The first three keys must be present; event, coin_rule_name and coin_num may be missing and then
// read as empty text. What the texts say is not checked here, apart from pick_condition.
std::vector<PopRule> ParsePopRules(Json& list, const PathNode& listPath) {
  std::vector<PopRule> rules;
  rules.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const PathNode at{&listPath, {}, i};
    Json& element = RequireElementObject(list[i], at);
    PopRule rule;
    rule.name = RequireNullableString(element, {&at, "name", 0});
    // A missing or null word fails the document, but an unknown one is accepted and becomes `ad`.
    rule.pickCondition = ParsePickCondition(RequireString(element, {&at, "pick_condition", 0}));
    rule.param = RequireNullableString(element, {&at, "param", 0});
    rule.eventName = GetValue(element, {&at, "event", 0});
    rule.coinRuleName = GetValue(element, {&at, "coin_rule_name", 0});
    rule.coinNum = GetValue(element, {&at, "coin_num", 0});
    rules.push_back(std::move(rule));
  }
  return rules;
}

// Flattens the "params" array: each element is an object whose "param" text becomes one step, in
// the order delivered.
CashRule ParseCashRule(Json& object, const PathNode& at) {
  CashRule rule;
  rule.name = RequireNullableString(object, {&at, "name", 0});
  const PathNode paramsPath{&at, "params", 0};
  Json& params = RequireArray(object, paramsPath);
  rule.rules.reserve(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const PathNode elementPath{&paramsPath, {}, i};
    Json& element = RequireElementObject(params[i], elementPath);
    rule.rules.push_back(RequireNullableString(element, {&elementPath, "param", 0}));
  }
  return rule;
}

CurrencyConfig ParseCurrency(Json& element, const PathNode& at) {
  CurrencyConfig config;
  {
    // Null is refused here rather than later: a currency without a name cannot be stored.
    const PathNode currencyPath{&at, "currency", 0};
    Json* value = FindKey(element, "currency");
    if (value == nullptr || !value->is_string()) Fail(currencyPath, "a string", value);
    config.currency = Take(*value);
  }
  {
    const PathNode floatPath{&at, "is_float", 0};
    Json* value = FindKey(element, "is_float");
    if (value == nullptr || !(value->is_string() || value->is_null())) Fail(floatPath, "a string or null", value);
    // Only the text "1" turns it on; "0", "true" and null give false, while a JSON boolean has
    // already failed above.
    config.isFloat = value->is_string() && *value->get_ptr<const std::string*>() == "1";
  }
  const PathNode itemsPath{&at, "item_configs", 0};
  config.items = ParseItems(config.currency, RequireArray(element, itemsPath), itemsPath);
  const PathNode popPath{&at, "pop_rules", 0};
  config.popRules = ParsePopRules(RequireArray(element, popPath), popPath);
  const PathNode cashPath{&at, "cash_rule", 0};
  config.cashRule = ParseCashRule(RequireObject(element, cashPath), cashPath);
  return config;
}

nlohmann::ordered_json TextJson(const NullableText& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// Made for the log and not the inverse of ParsePickCondition: doubleRule is printed by its enum
// name, but the document says "double", and "doubleRule" would be read back as `ad`.
std::string_view PickConditionName(PickCondition condition) {
  switch (condition) {
    case PickCondition::ad: return "ad";
    case PickCondition::direct: return "direct";
    case PickCondition::doubleRule: return "doubleRule";
    case PickCondition::nopop: return "nopop";
  }
  return "ad";
}

PickCondition ParsePickCondition(std::string_view text) {
  if (text == "ad") return PickCondition::ad;
  if (text == "direct") return PickCondition::direct;
  if (text == "double") return PickCondition::doubleRule;
  if (text == "nopop") return PickCondition::nopop;
  return PickCondition::ad;
}

std::shared_ptr<RdmConfig> RdmConfig::Parse(std::string_view text, std::string* error) {
  const bool logging = RdmLogSwitch::IsOn();
  if (logging) RdmLogLine(std::string("ready to parse ").append(text));
  // With exceptions off, bad text yields a discarded value. That is not an object, so it leaves
  // through the branch below, where is_discarded picks the message.
  Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) {
    if (logging) RdmLogLine(std::string("rdm:parse json error ").append(text));
    if (error) *error = document.is_discarded() ? "not valid JSON text" : "the document is not a JSON object";
    return nullptr;
  }
  try {
    auto config = std::make_shared<RdmConfig>();
    const PathNode isSuccessPath{nullptr, "isSuccess", 0};
    Json* flag = FindKey(document, "isSuccess");
    if (flag == nullptr || !flag->is_boolean()) Fail(isSuccessPath, "a boolean", flag);
    config->isSuccess = flag->get<bool>();
    if (!config->isSuccess) {
      RdmLogLine("rdm:get config but isSuccess is false");
      // Not a parse failure: the caller gets a non-null configuration with an empty currencyMap,
      // and the rest of the document is not looked at. Only isSuccess tells it from a complete
      // one.
      return config;
    }
    const PathNode dataPath{nullptr, "data", 0};
    Json& data = RequireObject(document, dataPath);
    const PathNode currenciesPath{&dataPath, "mulit_currency", 0};
    Json& currencies = RequireArray(data, currenciesPath);
    for (size_t i = 0; i < currencies.size(); ++i) {
      const PathNode at{&currenciesPath, {}, i};
      CurrencyConfig currency = ParseCurrency(RequireElementObject(currencies[i], at), at);
      // A repeated currency replaces the earlier one but keeps its place: USD, EUR, USD gives two
      // entries, USD first with the contents of the last.
      auto existing = std::find_if(config->currencyMap.begin(), config->currencyMap.end(),
                                   [&](const auto& entry) { return entry.first == currency.currency; });
      if (existing != config->currencyMap.end()) {
        existing->second = std::move(currency);
      } else {
        // A separate copy, because the key and CurrencyConfig::currency must both hold the name
        // and the config is moved in whole.
        std::string name = currency.currency;
        config->currencyMap.emplace_back(std::move(name), std::move(currency));
      }
    }
    if (logging) RdmLogLine("rdm:get api correct and parse finish " + config->ToString());
    return config;
  } catch (const ParseFailure& failure) {
    if (logging) {
      RdmLogLine(std::string("rdm:parse json error ").append(text).append(" ").append(failure.description));
    }
    if (error) *error = failure.description;
    return nullptr;
  }
}

std::vector<std::string> RdmConfig::GetAllCurrency() const {
  std::vector<std::string> names;
  names.reserve(currencyMap.size());
  for (const auto& entry : currencyMap) names.push_back(entry.first);
  return names;
}

// A linear search with an exact, case-sensitive match. The pointer leads into currencyMap, so
// adding or removing entries there would invalidate it.
const CurrencyConfig* RdmConfig::FindCurrency(std::string_view currency) const {
  for (const auto& entry : currencyMap) {
    if (entry.first == currency) return &entry.second;
  }
  return nullptr;
}

// A known currency without items gives an empty list, not null.
const std::vector<RdmItem>* RdmConfig::GetAllItems(std::string_view currency) const {
  const CurrencyConfig* config = FindCurrency(currency);
  return config ? &config->items : nullptr;
}

// Parse cannot read this text back: the keys differ from the document's (items for item_configs,
// popRules for pop_rules) and no "data" object surrounds them.
std::string RdmConfig::ToString() const {
  using Ordered = nlohmann::ordered_json;
  Ordered root;
  root["isSuccess"] = isSuccess;
  Ordered currencies = Ordered::array();
  for (const auto& [name, config] : currencyMap) {
    Ordered currency;
    currency["currency"] = config.currency;
    currency["isFloat"] = config.isFloat;
    Ordered items = Ordered::array();
    for (const RdmItem& item : config.items) {
      Ordered conditions = Ordered::array();
      for (const RdmItemCondition& condition : item.conditions) {
        // A braced list of pairs that start with a string becomes a JSON object, not an array.
        conditions.push_back({{"name", TextJson(condition.name)}, {"value", condition.value}, {"op", TextJson(condition.op)}});
      }
      items.push_back({{"name", TextJson(item.name)}, {"value", FloatToInvariantString(item.value)}, {"conditions", conditions}});
    }
    currency["items"] = items;
    Ordered popRules = Ordered::array();
    for (const PopRule& rule : config.popRules) {
      popRules.push_back({{"name", TextJson(rule.name)},
                          {"pickCondition", PickConditionName(rule.pickCondition)},
                          {"param", TextJson(rule.param)},
                          {"eventName", TextJson(rule.eventName)},
                          {"coinRuleName", TextJson(rule.coinRuleName)},
                          {"coinNum", TextJson(rule.coinNum)}});
    }
    currency["popRules"] = popRules;
    Ordered steps = Ordered::array();
    for (const NullableText& step : config.cashRule.rules) steps.push_back(TextJson(step));
    currency["cashRule"] = {{"name", TextJson(config.cashRule.name)}, {"rules", steps}};
    currencies.push_back(currency);
  }
  root["currencyMap"] = currencies;
  return root.dump();
}

}  // namespace RdmNS
