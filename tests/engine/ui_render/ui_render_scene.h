#pragma once
// Scene text for the UI drawing and pointer tests: a canvas and elements placed by rectangle, so
// that a test reads as the screen it builds.

#include <initializer_list>
#include <string>

namespace ui_render_test {

// RectTransform fields that put an element's bottom-left corner at (x, y) of its parent's rect
// with size (w, h), in the parent's units.
std::string At(float x, float y, float w, float h);

// One object: `id` is also its name; `parent` an id or empty for a root; `rect` the
// RectTransform's fields, or "none" for an object without one; `components` further components
// as JSON objects, comma-separated.
std::string Element(const std::string& id, const std::string& parent, const std::string& rect,
                    const std::string& components = "", bool active = true);

// `object` (from Element) with its transform scaled by `scale` in x and y.
std::string Scaled(std::string object, float scale);

// A root object "<id>" with a Canvas designed at `width` × `height` and that sorting order.
std::string CanvasObject(const std::string& id, float width = 1920, float height = 1080,
                         int sortingOrder = 0);

// A scene file of these objects.
std::string SceneOf(std::initializer_list<std::string> objects);

// An Image component of this colour.
std::string ImageOf(float r, float g, float b, float a = 1.0f, const std::string& more = "");

}  // namespace ui_render_test
