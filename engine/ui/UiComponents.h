#pragma once
// Registers the render and UI component types (Camera, SpriteRenderer, Canvas, CanvasGroup,
// RectMask, ImageMask, Image, Text, Button, InputField, ScrollRect, the layout groups, LayoutElement,
// ContentSizeFitter, EventTrigger) with their fields, enums and events for scene files.
// Call once at start-up, after RegisterSceneComponents(); calling again is harmless.

namespace engine {

void RegisterUiComponents();

}  // namespace engine
