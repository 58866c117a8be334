#pragma once
// Frame animation driven by integer parameters: each clip is a list of sprite frames shown
// at a frame rate, looping or holding its last frame, and is chosen by the value of the
// animator's parameter (by default "index": 0 idle, 1 walk left, 2 walk right, -1 die for the
// walking characters). The current frame is written to the object's Image (UI) or
// SpriteRenderer (world). Setting a parameter to the value it has changes nothing; a new value
// starts its clip from the first frame.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;

struct SpriteClip {
  std::string name;
  int value = 0;  // the parameter value that selects it
  std::vector<std::string> frames;
  float frameRate = 8.0f;
  bool loop = true;
  static void Register(RecordBuilder<SpriteClip>& r);
};

class SpriteAnimator : public Component {
 public:
  std::string parameter = "index";
  int initialValue = 0;
  std::vector<SpriteClip> clips;
  bool useUnscaledTime = false;

  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  // SetInteger(parameter, value), for scene bindings.
  void SetIndex(int value) { SetInteger(parameter, value); }
  const SpriteClip* CurrentClip() const;
  int CurrentFrame() const { return _frame; }
  // The sprite shown now ("" without a clip for the value).
  std::string CurrentSprite() const;
  // A non-looping clip has reached its last frame.
  bool IsFinished() const;

  std::string TypeName() const override { return "SpriteAnimator"; }
  static void Register(TypeBuilder<SpriteAnimator>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Apply();
  std::map<std::string, int> _values;
  float _time = 0.0f;
  int _frame = 0;
  std::string _shown;
};

}  // namespace engine
