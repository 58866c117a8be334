/*
 * Runs the address form from showing to storing. The component base finds the buttons and six
 * inputs by path, and the panel's own Awake then shrinks the body on short screens. LShow writes
 * the labels and copies the address held by RdmRedeemManager into the inputs. A submit goes the
 * other way: it checks the visible inputs, hands all six texts to the manager and hides with true.
 */
#include "reward/redeem/SubmitAddressInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RedeemText.h"
#include "reward/redeem/SubmitResultPanel.h"

namespace reward {

namespace {
// Screens less elongated than this get a smaller body (this panel has more rows than others).
constexpr float kShortScreenRatio = 1.44f;

// An input that was not found reads as an empty text.
std::string TextOf(const engine::Handle<engine::InputField>& field) {
  return field.Get() ? field->GetText() : "";
}
}  // namespace

void SubmitAddressInfoPanelComponents::Awake() {
  UIPanel::Awake();
  SubmitBtnBtn = ui::BindButton(*this, "Back/SubmitBtn");
  CloseBtnBtn = ui::BindButton(*this, "Back/CloseBtn");
  // The handle may end up empty when the path finds nothing, which is why TextOf and the fill step
  // in LShow test it before use.
  auto input = [this](const char* path) {
    return engine::Handle<engine::InputField>(ui::FindWidget<engine::InputField>(*this, path));
  };
  NameInputInput = input("Back/NameInput");
  PhoneNumberInputInput = input("Back/PhoneNumberInput");
  EmailInputInput = input("Back/EmailInput");
  AddressLine1InputInput = input("Back/AddressLine1Input");
  AddressLine2InputInput = input("Back/AddressLine2Input");
  CityInputInput = input("Back/CityInput");
  BindButtonEvent();
}

void SubmitAddressInfoPanel::Register(engine::TypeBuilder<SubmitAddressInfoPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Method("OnSubmitBtnBtnClick", &SubmitAddressInfoPanel::OnSubmitBtnBtnClick);
}

void SubmitAddressInfoPanel::Awake() {
  SubmitAddressInfoPanelComponents::Awake();
  // A ratio of 1.33 sets the body to 0.8 of its size, while 1.78 leaves it alone. Only "Back" is
  // scaled, so the "Black" image keeps its size. The base Awake has to run first, as in the other
  // panels.
  if (RdmSdkManager::Ratio() < kShortScreenRatio)
    if (engine::Image* back = BackImg()) back->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
}

void SubmitAddressInfoPanel::BindButtonEvent() {
  OnClick(SubmitBtnBtn.Get(), this, &SubmitAddressInfoPanel::OnSubmitBtnBtnClick);
  OnClick(CloseBtnBtn.Get(), this, &SubmitAddressInfoPanel::OnCloseBtnBtnClick);
}

void SubmitAddressInfoPanel::LShow() {
  UIPanel::LShow();
  SetText(TitleText(), RedeemText("Redeem.Address.Title", "SHIPPING ADDRESS"));
  SetText(DesText(), RedeemText("Redeem.Address.Des", "Please enter the address your prize is sent to."));
  const std::pair<const char*, std::string> labels[] = {
      {"NameInput", RedeemText("Redeem.Address.Name", "Name")},
      {"PhoneNumberInput", RedeemText("Redeem.Address.Phone", "Phone number")},
      {"EmailInput", RedeemText("Redeem.Account.Email", "Email")},
      {"AddressLine1Input", RedeemText("Redeem.Address.Line1", "Address line 1")},
      {"AddressLine2Input", RedeemText("Redeem.Address.Line2", "Address line 2")},
      {"CityInput", RedeemText("Redeem.Address.City", "City")}};
  // Builds paths such as "Back/NameInput/NameInputLabel" and
  // "Back/NameInput/NameInputPlaceholder", so the first string of each pair must match the object
  // names. A missing child is skipped.
  for (const auto& [name, label] : labels)
    for (const char* part : {"Label", "Placeholder"})
      if (engine::GameObject* go = GetGameObject().FindChild(std::string("Back/") + name + "/" + name + part))
        SetText(go->GetComponent<engine::Text>(), label);
  if (engine::GameObject* go = GetGameObject().FindChild("Back/SubmitBtn/SubmitBtnText"))
    SetText(go->GetComponent<engine::Text>(), RedeemText("Redeem.Account.Submit", "SUBMIT"));
  RedeemAddress stored;
  if (RdmRedeemManager* manager = RdmRedeemManager::Instance.Get()) stored = manager->Address();
  // A part without a value clears its input, so text typed in an earlier showing but not submitted
  // gives way to the stored address.
  auto fill = [](engine::Handle<engine::InputField>& field, const std::optional<std::string>& text) {
    if (field.Get()) field->SetText(text.value_or(""));
  };
  fill(NameInputInput, stored.name);
  fill(PhoneNumberInputInput, stored.phoneNumber);
  fill(EmailInputInput, stored.email);
  fill(AddressLine1InputInput, stored.addressLine1);
  fill(AddressLine2InputInput, stored.addressLine2);
  fill(CityInputInput, stored.city);
}

void SubmitAddressInfoPanel::OnSubmitBtnBtnClick() {
  if (!isShowIng) return;
  // Every input field that is shown, in layout order, must hold more than white space.
  for (engine::InputField* field : GetGameObject().GetComponentsInChildren<engine::InputField>(false)) {
    // An input holding two spaces trims to nothing: the error panel is shown and the return leaves
    // this form open with nothing stored. Trimming serves the test only.
    if (!TrimWhiteSpace(field->GetText()).empty()) continue;
    try {
      SubmitResultPanel::ShowPanel({ui::CurrencyName::iPhone12, SubmitResultType::AddressError});
    } catch (const ui::MissingPanelError&) {
    }
    return;
  }
  // Stored before Hide(true), so the address is already with the manager when the opener gets its
  // result. An input that is hidden is not required above, yet its text is passed on here too.
  if (RdmRedeemManager* manager = RdmRedeemManager::Instance.Get())
    manager->SetAddress(TextOf(NameInputInput), TextOf(PhoneNumberInputInput), TextOf(EmailInputInput),
                        TextOf(AddressLine1InputInput), TextOf(AddressLine2InputInput),
                        TextOf(CityInputInput));
  Hide(true);
}

}  // namespace reward
