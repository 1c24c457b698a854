/*
 * Declares the interface types by name alone, so that headers can refer to them without including
 * their definitions.
 */
#pragma once

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class Image;
class InputField;
class Label;
class LayoutGroup;
class RawImage;
class RectTransform;
class ScrollView;
class Slider;
class Sprite;
class Toggle;
class ToggleGroup;
class UIElement;
struct PointerEvent;

}  // namespace engine
