/*
 * Fills a fixed array with randomly generated sample rows when the component awakes and publishes
 * the component through Instance. Each row is built by Generate, with masked ids and names.
 */
#include "reward/redeem/MockRedeemedCustomerManager.h"

#include "engine/core/Random.h"
#include "engine/scene/TypeBuilder.h"

namespace reward {

engine::Handle<MockRedeemedCustomerManager> MockRedeemedCustomerManager::Instance;

namespace {

// Reserved example domains: the rows must not look like addresses of real people.
constexpr const char* kEmailTypes[] = {"@example.com", "@example.net", "@example.org"};

std::string Letters() {
  const int length = engine::Random::Range(1, 3);
  std::string s;
  // The codes 97 to 122 are 'a' to 'z'; 123 is meant as an excluded upper bound.
  for (int i = 0; i < length; ++i) s += static_cast<char>(engine::Random::Range(97, 123));
  return s;
}

}  // namespace

MockRedeemedCustomer MockRedeemedCustomer::Generate() {
  MockRedeemedCustomer c;
  const int first = engine::Random::Range(100, 999);
  const int second = engine::Random::Range(100, 999);
  c.userId = std::to_string(first) + "***" + std::to_string(second);
  c.amount = "1";
  c.date = "Dec " + std::to_string(engine::Random::Range(10, 20)) + ",2020";
  c.share = "$" + std::to_string(engine::Random::Range(150, 300));
  // Built in separate statements because the two Letters calls in one expression could run in
  // either order, which would change the sequence of draws.
  c.userName = Letters();
  c.userName += "***";
  c.userName += Letters();
  // Reuses the masked name, so both columns agree. The index relies on Range excluding 3, as the
  // table ends at 2.
  c.email = c.userName + kEmailTypes[engine::Random::Range(0, 3)];
  return c;
}

void MockRedeemedCustomerManager::Register(engine::TypeBuilder<MockRedeemedCustomerManager>&) {}

void MockRedeemedCustomerManager::Awake() {
  Instance = this;
  for (MockRedeemedCustomer& c : redeemedCustomers) c = MockRedeemedCustomer::Generate();
}

void MockRedeemedCustomerManager::OnDestroy() {
  // Cleared only while it still points here, so a successor that has already awoken keeps its
  // registration.
  if (Instance.Get() == this) Instance = nullptr;
}

}  // namespace reward
