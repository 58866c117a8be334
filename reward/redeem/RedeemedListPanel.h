#pragma once
// The list of example redemptions (one copy per currency): nine made-up rows from
// MockRedeemedCustomerManager. Its title and every row say that these are examples, so no
// made-up person passes for a real payout.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/redeem/MockRedeemedCustomerManager.h"
#include "ui/PanelPop.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RedeemedListColumnUI : public engine::Component {
 public:
  engine::Handle<engine::Text> userIdText, amountText, dateText, shareText;
  // "Example" beside the row.
  engine::Handle<engine::Text> exampleText;

  void Init(const MockRedeemedCustomer& customer);
  const MockRedeemedCustomer& Customer() const { return _customer; }

  static void Register(engine::TypeBuilder<RedeemedListColumnUI>& t);
  std::string TypeName() const override { return "RedeemedListColumnUI"; }

 private:
  MockRedeemedCustomer _customer;
};

class RedeemedListPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> RedeemedListPanelCloseBtnBtn;
  engine::Image* RedeemedListBackImg() { return _backImg.Get(*this); }
  engine::Text* RedeemedListTitleText() { return _titleText.Get(*this); }
  engine::RectTransform* RedeemedListContentRect() { return _contentRect.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _backImg{"RedeemedListBack"};
  ui::ChildWidget<engine::Text> _titleText{"RedeemedListTitle"};
  ui::ChildWidget<engine::RectTransform> _contentRect{"RedeemedListContent"};
};

class RedeemedListPanel : public RedeemedListPanelComponents {
 public:
  std::vector<engine::Handle<RedeemedListColumnUI>> redeemedList;

  void LShow() override;
  void BindButtonEvent() override;
  void OnCloseBtnClick() { Hide(); }

  static void Register(engine::TypeBuilder<RedeemedListPanel>& t);
  std::string TypeName() const override { return "RedeemedListPanel"; }
};

}  // namespace reward
