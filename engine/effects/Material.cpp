/*
 * Draws a moving light band over the sprite of the Image on the same object, looking its settings
 * up by name at each draw, so a value set between frames shows at the next one.
 */
#include "engine/effects/Material.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/LightBand.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"

namespace engine {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

void Material::Draw(Renderer& renderer, const UiDrawItem& item) {
  if (shader != "FlowLight") return;
  const float t = GetFloat("_MoveTime");
  // Both ends are excluded, so an unset _MoveTime, which reads as 0, and a finished sweep at 1
  // draw nothing.
  if (t <= 0.0f || t >= 1.0f) return;
  const Image* image = GetGameObject().GetComponent<Image>();
  const SpriteAsset* asset = image ? image->Asset() : nullptr;
  if (!asset || asset->placeholder || !image->Enabled()) return;
  LightBandStyle style;
  style.width = GetFloat("_Width", style.width);
  style.slant = GetFloat("_Slant", style.slant);
  style.color = color;
  style.color.a *= item.alpha;
  ApplyClip(renderer, item);
  DrawLightBand(renderer, asset->texture, GetRectTransform().GetRect(), item.toScreen, t, style);
}

}  // namespace engine
