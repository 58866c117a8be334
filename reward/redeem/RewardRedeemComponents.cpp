#include "reward/redeem/RewardRedeemComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "reward/redeem/MockRedeemedCustomerManager.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RdmTimeManager.h"
#include "reward/redeem/RedeemedListPanel.h"
#include "reward/redeem/SubmitAccountInfoPanel.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/redeem/WaitingPanel.h"
#include "ui/PanelComponents.h"

namespace reward {

void RegisterRewardRedeemComponents() {
  if (engine::TypeRegistry::Instance().Find(typeid(RdmRedeemManager))) return;
  ui::RegisterPanelComponents();
  engine::RegisterEnum<SubmitResultType>("SubmitResultType", {{"EmailError", SubmitResultType::EmailError},
                                                              {"AccountError", SubmitResultType::AccountError},
                                                              {"SubmitSuccess", SubmitResultType::SubmitSuccess},
                                                              {"SubmitFailed", SubmitResultType::SubmitFailed},
                                                              {"AddressError", SubmitResultType::AddressError}});
  engine::RegisterType<RdmRedeemManager>("RdmRedeemManager");
  engine::RegisterType<RdmTimeManager>("RdmTimeManager");
  engine::RegisterType<MockRedeemedCustomerManager>("MockRedeemedCustomerManager");
  engine::RegisterType<RedeemedListColumnUI>("RedeemedListColumnUI");
  engine::RegisterType<RedeemedListPanel>("RedeemedListPanel");
  engine::RegisterType<SubmitAccountInfoPanel>("SubmitAccountInfoPanel");
  engine::RegisterType<SubmitAddressInfoPanel>("SubmitAddressInfoPanel");
  engine::RegisterType<SubmitResultPanel>("SubmitResultPanel");
  engine::RegisterType<WaitingPanel>("WaitingPanel");
}

}  // namespace reward
