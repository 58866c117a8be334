/*
 * Solves the level once three press flags are true together. Press and Release are shared by the
 * three colours: the caller passes its flag, image and object, and the press that completes the
 * set reveals the goal and passes the level.
 */
#include "game/levels/Level050M.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
// Changes just the alpha, so the image's object stays active.
void Alpha(const engine::Handle<engine::Image>& image, float a) {
  if (engine::Image* i = image.Get()) i->color.a = a;
}
}  // namespace

// held is a reference and is written before the test, so the last press counts too: with A and B
// down, pressing C passes at once.
void Level050M::Press(bool& held, const engine::Handle<engine::Image>& image, const ObjectRef& shown) {
  if (passed) return;
  held = true;
  Alpha(image, 0.0f);
  SetShown(shown, true);
  if (_isDownA && _isDownB && _isDownC) {
    if (engine::RectTransform* goal = tar.Get()) goal->GetGameObject().SetActive(true);
    ShowOk();
  }
}

// Mirrors Press, but does nothing once passed, so lifting the fingers leaves the solved picture in
// place.
void Level050M::Release(bool& held, const engine::Handle<engine::Image>& image, const ObjectRef& shown) {
  if (passed) return;
  held = false;
  Alpha(image, 1.0f);
  SetShown(shown, false);
}

void Level050M::Rest() {
  MovingFigureLevel::Rest();
  _isFall = false;
}

void Level050M::Register(engine::TypeBuilder<Level050M>& t) {
  RegisterFrame(t);
  t.Check([](const Level050M& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "red", c.red);
    Need(out, "blue", c.blue);
    Need(out, "yellow", c.yellow);
  });
  t.Field("red", &Level050M::red).Field("blue", &Level050M::blue).Field("yellow", &Level050M::yellow);
  t.Field("red1", &Level050M::red1).Field("blue1", &Level050M::blue1).Field("yellow1", &Level050M::yellow1);
  t.Field("_isDownA", &Level050M::_isDownA)
      .Field("_isDownB", &Level050M::_isDownB)
      .Field("_isDownC", &Level050M::_isDownC);
  t.Method("onRedDown", &Level050M::onRedDown)
      .Method("onRedUp", &Level050M::onRedUp)
      .Method("onBlueDown", &Level050M::onBlueDown)
      .Method("onBlueUp", &Level050M::onBlueUp)
      .Method("onYellowDown", &Level050M::onYellowDown)
      .Method("onYellowUp", &Level050M::onYellowUp);
}

}  // namespace game
