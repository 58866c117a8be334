#include "engine/input/DesktopHelpOverlay.h"

#include <SDL2/SDL_keycode.h>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr const char* kRootName = "DesktopHelp";
}

bool DesktopHelpOverlay::IsShown() const {
  GameObject* panel = GetGameObject().FindChild("Panel");
  return panel && panel->ActiveSelf();
}

void DesktopHelpOverlay::SetShown(bool shown) {
  if (GameObject* panel = GetGameObject().FindChild("Panel")) panel->SetActive(shown);
}

void DesktopHelpOverlay::Update() {
  if (Keyboard::Of(GetEngine()).WasPressed(SDLK_F1)) SetShown(!IsShown());
}

GameObject* InstallDesktopHelp(Engine& engine) {
  if (GameObject* existing = engine.FindByName(kRootName, true)) return existing;
  Keyboard::Of(engine);
  GameObject* root = engine.CreateGameObject(kRootName, nullptr, TransformKind::Rect, false);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;

  auto stretch = [](GameObject* go, Vector2 min, Vector2 max) {
    RectTransform* rt = go->GetRectTransform();
    rt->anchorMin = min;
    rt->anchorMax = max;
    rt->sizeDelta = {0, 0};
  };
  GameObject* hint = engine.CreateGameObject("Hint", root, TransformKind::Rect);
  hint->GetRectTransform()->anchorMin = hint->GetRectTransform()->anchorMax = {1, 0};
  hint->GetRectTransform()->pivot = {1, 0};
  hint->GetRectTransform()->anchoredPosition = {-16, 12};
  hint->GetRectTransform()->sizeDelta = {360, 40};
  auto* hintText = hint->AddComponent<Text>();
  hintText->text = "F1: desktop controls";
  hintText->fontSize = 26;
  hintText->alignment = TextAnchor::LowerRight;
  hintText->color = Color(1, 1, 1, 0.75f);

  GameObject* panel = engine.CreateGameObject("Panel", root, TransformKind::Rect, false);
  stretch(panel, {0.06f, 0.25f}, {0.94f, 0.75f});
  panel->AddComponent<Image>()->color = Color(0.05f, 0.07f, 0.12f, 0.88f);
  GameObject* title = engine.CreateGameObject("Title", panel, TransformKind::Rect);
  stretch(title, {0.05f, 0.86f}, {0.95f, 0.97f});
  auto* titleText = title->AddComponent<Text>();
  titleText->text = "Desktop controls for phone input";
  titleText->fontSize = 44;
  titleText->fontStyle = FontStyle::Bold;
  titleText->alignment = TextAnchor::MiddleCenter;
  titleText->color = Color::FromRgba8(255, 214, 64);
  GameObject* body = engine.CreateGameObject("Keys", panel, TransformKind::Rect);
  stretch(body, {0.06f, 0.04f}, {0.94f, 0.84f});
  auto* bodyText = body->AddComponent<Text>();
  std::string lines;
  for (const auto& s : DesktopSubstitutes())
    lines += "<color=#FFD640>" + s.keys + "</color>   " + s.standsFor + "\n";
  bodyText->text = lines;
  bodyText->fontSize = 32;
  bodyText->lineSpacing = 1.25f;
  bodyText->color = Color::White();

  root->AddComponent<DesktopHelpOverlay>();
  root->SetActive(true);
  engine.DontDestroyOnLoad(*root);
  return root;
}

}  // namespace engine
