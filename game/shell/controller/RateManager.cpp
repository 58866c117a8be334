/*
 * Shows the rating prompt and turns the player's stars into a URL to open. Awake claims the shared
 * instance and reads the settings file over the scene values; the static Show and Rate then
 * forward to that instance. ShowPrompt reuses one canvas and spawns a fresh box under it, and the
 * box reports back through Rate. RateWith compares the rating with the threshold and hands either
 * the store page or a mail link to openUrl.
 */
#include "game/shell/controller/RateManager.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/files/StreamingAssets.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "game/shell/UiText.h"
#include "game/shell/controller/RateBoxUI.h"

namespace game {

namespace {

// The prompt's texts are UI text keys; an empty one stays empty (its button is hidden).
std::string Localized(const std::string& key) { return key.empty() ? std::string() : UiText(key); }

}  // namespace

engine::Handle<RateManager> RateManager::instance;

// SDL_OpenURL returns 0 on success. True means only that the desktop accepted the URL, not that a
// page or mail app opened.
std::function<bool(const std::string&)> RateManager::openUrl = [](const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::Log::Error("Cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
};

void RateManager::Register(engine::TypeBuilder<RateManager>& t) {
  t.Field("minRatingToPublish", &RateManager::minRatingToPublish)
      .Field("title", &RateManager::title)
      .Field("message", &RateManager::message)
      .Field("rateButton", &RateManager::rateButton)
      .Field("postponeButton", &RateManager::postponeButton)
      .Field("optOutButton", &RateManager::optOutButton)
      .Field("toEmail", &RateManager::toEmail)
      .Field("subject", &RateManager::subject)
      .Field("text", &RateManager::text)
      .Field("includeGivenRating", &RateManager::includeGivenRating)
      .Field("appStoreAppId", &RateManager::appStoreAppId)
      .Field("storePage", &RateManager::storePage)
      .Field("canvasTemplate", &RateManager::canvasTemplate)
      .Field("boxTemplates", &RateManager::boxTemplates)
      .Field("boxStyle", &RateManager::boxStyle);
  // The registered name "Rate" runs RateWith on the component it is called on, whereas the static
  // Rate goes to the shared instance.
  t.Method("Rate", &RateManager::RateWith);
}

void RateManager::Awake() {
  // The first live manager keeps the role; a later one still loads its settings but does not
  // replace it.
  if (!instance.Get()) instance = engine::Handle<RateManager>(this);
  LoadSettings();
}

void RateManager::OnDestroy() {
  // Only the registered manager clears the handle, so destroying a second one leaves the first in
  // place.
  if (instance.Get() == this) instance.Reset();
}

void RateManager::LoadSettings() {
  const engine::StreamingAssets* assets = engine::StreamingAssets::Shared();
  // The file is optional: without it the scene values stand and nothing is logged.
  if (!assets || !assets->Exists(kSettingsFile)) return;
  auto content = assets->ReadText(kSettingsFile);
  if (!content) {
    engine::Log::Error(content.error());
    return;
  }
  const std::string file = (assets->Path() / kSettingsFile).string();
  // The arguments turn exceptions off and allow comments. Malformed text gives a discarded value,
  // which is not an object, so the check below covers syntax errors as well.
  nlohmann::json j = nlohmann::json::parse(content.value(), nullptr, false, true);
  if (!j.is_object()) {
    engine::Log::Error(file + ": expected a JSON object with \"storePage\", \"appStoreAppId\", \"toEmail\"");
    return;
  }
  // Keys are handled one by one: a missing or mistyped one leaves its own field alone and the
  // others still load.
  for (auto [key, target] : {std::pair{"storePage", &storePage}, std::pair{"appStoreAppId", &appStoreAppId},
                             std::pair{"toEmail", &toEmail}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_string()) {
      engine::Log::Error(file + ": /" + key + ": expected a string");
      continue;
    }
    *target = it->get<std::string>();
  }
}

void RateManager::Show() {
  if (RateManager* m = instance.Get()) m->ShowPrompt();
}

void RateManager::Rate(int rating) {
  if (RateManager* m = instance.Get()) m->RateWith(rating);
}

void RateManager::ShowPrompt() {
  // The handle gives null once the canvas has been destroyed, and a new one is then made from the
  // template.
  engine::GameObject* canvas = spawnedCanvas.Get();
  if (!canvas) {
    engine::GameObject* tmpl = canvasTemplate.Get();
    if (!tmpl) {
      engine::Log::Error("RateManager on \"" + GetGameObject().Path() + "\": canvasTemplate is not set");
      return;
    }
    canvas = engine::Instantiate(*tmpl, nullptr);
    canvas->SetActive(true);
    if (auto* c = canvas->GetComponent<engine::Canvas>()) {
      c->overrideSorting = true;
      c->sortingOrder = 100;
    }
    spawnedCanvas = engine::Handle<engine::GameObject>(canvas);
  }
  // A negative style would become a huge unsigned number, so the single upper-bound check rejects
  // it too.
  const size_t style = static_cast<size_t>(boxStyle);
  engine::GameObject* box = style < boxTemplates.size() ? boxTemplates[style].Get() : nullptr;
  if (!box) {
    engine::Log::Error("RateManager on \"" + GetGameObject().Path() + "\": no box template for style " +
                       std::to_string(style));
    return;
  }
  engine::GameObject* spawned = engine::Instantiate(*box, canvas);
  spawned->SetActive(true);
  spawnedBox = engine::Handle<engine::GameObject>(spawned);
  if (auto* ui = spawned->GetComponent<RateBoxUI>()) {
    // The order is opt-out, later, rate, as SetUIText expects. All five are strings, so the
    // compiler would not notice a swap.
    ui->SetUIText(Localized(title), Localized(message), Localized(optOutButton), Localized(postponeButton),
                  Localized(rateButton));
    ui->Show();
  }
}

std::string RateManager::EscapeForMail(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the shift below within the 16 hex digits; a signed char above 127 would
  // give a negative index. The UTF-8 letter é, bytes C3 A9, becomes "%C3%A9".
  for (unsigned char c : value) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string RateManager::MailUrl(int rating) const {
  std::string s = Localized(subject);
  // Added before escaping: subject "Hi" with rating 2 becomes "Hi [2 Stars]", and in the link
  // "Hi%20%5B2%20Stars%5D".
  if (includeGivenRating) s += " [" + std::to_string(rating) + " Stars]";
  // The address is a setting, but it still must not carry its own query into the link.
  std::string address;
  // Spaces and control characters are dropped as well, so "a b?c" becomes "abc".
  for (char c : toEmail)
    if (c != '?' && c != '&' && c != '#' && static_cast<unsigned char>(c) > ' ') address += c;
  return "mailto:" + address + "?subject=" + EscapeForMail(s) + "&body=" + EscapeForMail(Localized(text));
}

std::string RateManager::StorePageUrl() const { return storePage + EscapeForMail(appStoreAppId); }

void RateManager::RateWith(int rating) {
  // With the default threshold of 4, ratings 4 and 5 open the store page and 1 to 3 open the mail.
  // A failed open is not retried.
  if (rating >= minRatingToPublish) {
    openUrl(StorePageUrl());
  } else {
    openUrl(MailUrl(rating));
  }
}

}  // namespace game
