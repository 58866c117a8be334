#pragma once
// The shader settings of an object's Image, drawn over it: a named effect with float
// properties that components set at run time (SetFloat("_MoveTime", t)). Add it after the
// Image on the same object; it draws right after the Image, with the Image's sprite.
//
// Shaders: "FlowLight" — a light band sweeping across the sprite, placed by "_MoveTime"
// (0 to 1; 0 draws nothing), of width "_Width" and slant "_Slant" (fractions of the sprite).
// "" draws nothing.

#include <map>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class TypeBuilder;

class Material : public Graphic {
 public:
  std::string shader = "FlowLight";
  std::map<std::string, float> floats;

  Material() {
    raycastTarget = false;
    color = Color{1.0f, 1.0f, 0.92f, 0.85f};
  }
  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  // The value set, else `fallback`.
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  // The FlowLight band's shape, for files ("width", "slant").
  float BandWidth() const { return GetFloat("_Width", 0.22f); }
  void SetBandWidth(float v) { SetFloat("_Width", v); }
  float BandSlant() const { return GetFloat("_Slant", 0.35f); }
  void SetBandSlant(float v) { SetFloat("_Slant", v); }

  void Draw(Renderer& renderer, const UiDrawItem& item) override;
  bool HitTest(Vector2) const override { return false; }
  std::string TypeName() const override { return "Material"; }
  static void Register(TypeBuilder<Material>& t);
};

}  // namespace engine
