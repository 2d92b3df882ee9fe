#pragma once
// Registers the UI component classes under their designer names (Canvas, RectTransform,
// CanvasGroup, Image, RawImage, Text, Button, Slider, HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup). Calling it again is harmless.
namespace engine {

void registerUiComponents();

}  // namespace engine
