#pragma once
// A canvas in a 540 x 960 window (scale 0.5, no bars) with the event system installed, and
// helpers to build UI objects by rect.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Display::Of(d.engine).SetSize({540, 960});
    events = &EventSystem::Install(d.engine);
    canvasObject = d.engine.CreateGameObject("Canvas", nullptr, TransformKind::Rect);
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // A UI object centred at `centre` (canvas units from the parent's centre) of `size`.
  GameObject* Ui(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
    GameObject* go = d.engine.CreateGameObject(name, parent ? parent : canvasObject, TransformKind::Rect);
    RectTransform* rt = go->GetRectTransform();
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return go;
  }
  Image* UiImage(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
    return Ui(name, centre, size, parent)->AddComponent<Image>();
  }
  // Window pixels of a canvas point.
  static Vector2 Screen(Vector2 canvasPoint) {
    return {270 + canvasPoint.x * 0.5f, 480 - canvasPoint.y * 0.5f};
  }

  TestDriver d;
  EventSystem* events = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::testing
