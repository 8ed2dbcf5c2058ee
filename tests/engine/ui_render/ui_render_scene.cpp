/*
 * Builds a scene's JSON text from nested fragments: rectangle fields go into an element, elements
 * and canvases into one object list. The pieces are joined as plain strings and nothing is parsed
 * or escaped, so ids and fragments must already be valid inside JSON. Doubled braces in the format
 * strings stand for single ones in the output.
 */
#include "ui_render_scene.h"

#include <fmt/format.h>

namespace ui_render_test {

std::string At(float x, float y, float w, float h) {
    return fmt::format(
        R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [{}, {}], "sizeDelta": [{}, {}])",
        x, y, w, h);
}

std::string Element(const std::string& id, const std::string& parent, const std::string& rect,
                    const std::string& components, bool active) {
    std::string list;
    // Only "none" leaves the RectTransform out. An empty string, as CanvasObject passes, still
    // adds one with no fields set.
    if (rect != "none")
        list = fmt::format(R"({{"type": "RectTransform", "fields": {{{}}}}})", rect);
    if (!components.empty()) list += (list.empty() ? "" : ", ") + components;
    return fmt::format(R"({{"id": "{0}", "name": "{0}", {1}"active": {2}, "components": [{3}]}})",
                       id, parent.empty() ? "" : fmt::format(R"("parent": "{}", )", parent),
                       active ? "true" : "false", list);
}

std::string Scaled(std::string object, float scale) {
    const std::string transform =
        fmt::format(R"("transform": {{"scale": [{0}, {0}, 1]}}, )", scale);
    // The transform goes in just before the "active" key, which Element writes into every object.
    // In a string without that key, find returns npos and insert throws.
    return object.insert(object.find(R"("active")"), transform);
}

std::string CanvasObject(const std::string& id, float width, float height, int sortingOrder) {
    return Element(
        id, "", "",
        fmt::format(
            R"({{"type": "Canvas", "fields": {{"referenceResolution": [{}, {}], "sortingOrder": {}}}}})",
            width, height, sortingOrder));
}

std::string SceneOf(std::initializer_list<std::string> objects) {
    std::string text = R"({"objects": [)";
    bool first = true;
    for (const std::string& o : objects) {
        // The separator goes before every object but the first, so the list has no trailing comma
        // and an empty scene stays valid.
        if (!first) text += ",\n";
        first = false;
        text += o;
    }
    return text + "]}";
}

std::string ImageOf(float r, float g, float b, float a, const std::string& more) {
    return fmt::format(R"({{"type": "Image", "fields": {{"color": [{}, {}, {}, {}]{}}}}})", r, g, b,
                       a, more.empty() ? "" : ", " + more);
}

}  // namespace ui_render_test
