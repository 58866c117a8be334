#pragma once
// One rating box: five stars, a rate button that needs at least one star, and optional
// "later" and "never" buttons. It pops in on Show and destroys itself at the end of Hide.
// Also RateBtnUI: a button that opens the prompt.

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class RateBoxUI : public engine::Component {
 public:
  static constexpr float kShowSeconds = 0.3f;
  static constexpr float kHideSeconds = 0.25f;

  engine::Handle<engine::RectTransform> rect;
  engine::Handle<engine::Text> titleText, messageText, optOutText, laterText, rateText;
  engine::Handle<engine::Button> optOutButton, laterButton, rateButton;
  std::vector<engine::Handle<engine::Image>> stars;
  engine::Color emptyStarColor = engine::Color::FromRgba8(200, 200, 200);
  engine::Color filledStarColor = engine::Color::FromRgba8(255, 200, 40);
  // Optional star art per state (empty: the star keeps its sprite and only changes colour).
  std::string emptyStarSprite, filledStarSprite;
  int rating = 0;

  void SetUIText(const std::string& title, const std::string& message, const std::string& optOut,
                 const std::string& later, const std::string& rate);
  void Stars(int r);
  void Rate();
  void Later();
  void OptOut();
  // The "Show" and "Hide" triggers of the box's animation.
  void Show();
  void Hide();
  void Die();

  static void Register(engine::TypeBuilder<RateBoxUI>& t);
  std::string TypeName() const override { return "RateBoxUI"; }
};

class RateBtnUI : public engine::Component {
 public:
  static void Register(engine::TypeBuilder<RateBtnUI>& t);
  std::string TypeName() const override { return "RateBtnUI"; }

 protected:
  void Start() override;
};

}  // namespace game
