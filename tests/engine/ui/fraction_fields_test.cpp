// Fields that are fractions of a whole (an image's fill, a scroll bar's handle and position)
// stay within 0..1, whether set from code or read from scene data.

#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

struct Fraction {
    float given, kept;
};
const Fraction kFractions[] = {
    {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {1e9f, 1.0f},
};

// `type` and `field` spell the value in scene data, while `set` and `get` reach it from code, so
// one loop can test both ways in.
struct FractionField {
    const char* name;
    const char* type;
    const char* field;
    std::function<void(engine::SceneObject&, float)> set;
    std::function<float(engine::SceneObject&)> get;
};
// The getters read the member itself, so the tests see what is stored.
const FractionField kFields[] = {
    {"image fill", "Image", "fillAmount",
     [](engine::SceneObject& o, float f) { o.GetComponent<engine::Image>()->SetFillAmount(f); },
     [](engine::SceneObject& o) { return o.GetComponent<engine::Image>()->fillAmount; }},
    {"scrollbar value", "Scrollbar", "value",
     [](engine::SceneObject& o, float f) { o.GetComponent<engine::Scrollbar>()->SetValue(f); },
     [](engine::SceneObject& o) { return o.GetComponent<engine::Scrollbar>()->value; }},
    {"scrollbar size", "Scrollbar", "size",
     [](engine::SceneObject& o, float f) { o.GetComponent<engine::Scrollbar>()->SetSize(f); },
     [](engine::SceneObject& o) { return o.GetComponent<engine::Scrollbar>()->size; }},
};

// `fields` is the inside of a JSON object without its braces, such as "fillAmount": 0.3.
std::string OneComponentScene(const std::string& type, const std::string& fields) {
    return R"({"objects": [{"id": "x", "name": "X", "components": [{"type": ")" + type +
           R"(", "fields": {)" + fields + "}}]}]}";
}

using FractionFieldsTest = UiScene;

TEST_F(FractionFieldsTest, SettersAndSceneDataKeepTheValueWithinZeroToOne) {
    for (const FractionField& f : kFields) {
        for (const Fraction& c : kFractions) {
            SCOPED_TRACE(testing::Message() << f.name << " given " << c.given);
            // Each case loads its own object, so no value carries over from the one before.
            world.UnloadScene(0);
            Load(OneComponentScene(f.type, fmt::format("\"{}\": {}", f.field, c.given)));
            EXPECT_FLOAT_EQ(f.get(Object("X")), c.kept) << "from scene data";
            // The loaded value already equals `kept`, so a setter that did nothing would pass;
            // 0.5, which no row expects, rules that out.
            f.set(Object("X"), 0.5f);
            f.set(Object("X"), c.given);
            EXPECT_FLOAT_EQ(f.get(Object("X")), c.kept) << "from the setter";
        }
        SCOPED_TRACE(f.name);
        // JSON has no NaN, so only the setter is tried. The last row left 1 in the field, so a
        // setter that merely ignored NaN would fail too.
        f.set(Object("X"), NAN);  // 0/0 from an empty bar
        EXPECT_EQ(f.get(Object("X")), 0.0f);
    }
}

}  // namespace
}  // namespace ui_test
