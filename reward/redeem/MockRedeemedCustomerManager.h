#pragma once
// Nine made-up rows for the redeemed list, drawn once when the component is created from the
// engine's shared random generator. They are examples, not payouts: nothing is fetched or
// stored, and the list panel labels them as examples.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

struct MockRedeemedCustomer {
  std::string userId;
  std::string userName;
  std::string amount;
  std::string date;
  std::string share;
  std::string email;

  // Draws one customer, in the fixed order of draws: id, day, share, name, e-mail suffix.
  static MockRedeemedCustomer Generate();
};

class MockRedeemedCustomerManager : public engine::Component {
 public:
  static constexpr int kCount = 9;
  static engine::Handle<MockRedeemedCustomerManager> Instance;

  std::array<MockRedeemedCustomer, kCount> redeemedCustomers;

  static void Register(engine::TypeBuilder<MockRedeemedCustomerManager>& t);
  std::string TypeName() const override { return "MockRedeemedCustomerManager"; }
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace reward
