#pragma once
// The optional rating prompt. Show() spawns a box from one of three templates under a canvas
// drawn above everything; a rating at or above minRatingToPublish opens the store page, a lower
// one a feedback e-mail in the mail app. Both go through the desktop's URL handler.
//
// The store page and the feedback address are settings: "RateSettings.json" in the streaming
// assets ({"storePage": ..., "appStoreAppId": ..., "toEmail": ...}) replaces the scene values
// it names.

#include "engine/core/GameObject.h"
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

enum class BoxStyle { Style1 = 0, Style2 = 1, Style3 = 2 };

class RateManager : public engine::Component {
 public:
  static constexpr const char* kSettingsFile = "RateSettings.json";

  int minRatingToPublish = 4;
  // The prompt's texts and the mail's subject and body are UI text keys (shown in the player's language).
  std::string title, message, rateButton, postponeButton, optOutButton;
  std::string toEmail, subject, text;
  bool includeGivenRating = true;
  std::string appStoreAppId;
  std::string storePage = "https://play.google.com/store/apps/details?id=";
  engine::Handle<engine::GameObject> canvasTemplate;
  std::vector<engine::Handle<engine::GameObject>> boxTemplates;
  BoxStyle boxStyle = BoxStyle::Style1;

  engine::Handle<engine::GameObject> spawnedCanvas, spawnedBox;

  static engine::Handle<RateManager> instance;
  // Opens a URL with the desktop's handler; tests replace it. Returns whether it was handed on.
  static std::function<bool(const std::string& url)> openUrl;

  static void Show();
  static void Rate(int rating);

  // Escapes a text for a query parameter of a mail link: letters, digits and "-_.~" stay, a
  // space becomes "%20" (never "+"), every other byte "%XX".
  static std::string EscapeForMail(const std::string& value);
  std::string MailUrl(int rating) const;
  std::string StorePageUrl() const;

  static void Register(engine::TypeBuilder<RateManager>& t);
  std::string TypeName() const override { return "RateManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadSettings();
  void ShowPrompt();
  void RateWith(int rating);
};

}  // namespace game
