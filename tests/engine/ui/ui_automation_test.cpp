// The interface's groups, rows and carousels by name, as the automation names them: `set` writes
// their fields, `call` reaches their methods, `expect field:` reads what they did, through the
// engine's own frame loop.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/script_run.h"
#include "engine/automation/script_runner.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"

namespace ui_test {
namespace {

namespace automation = engine::automation;

// A view 1000 wide over a row of three cards 200 wide, 20 apart, padded to centre the ends; the
// row fits its width. Card i is centred with the strip at x -220 i.
const char* const kCarousel = R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
    {"id": "menu", "name": "Menu", "parent": "canvas", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.25, "interactable": false}}]},
    {"id": "view", "name": "View", "parent": "menu", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [1000, 300]}},
        {"type": "ScrollRect", "fields": {"content": {"ref": "strip"}, "vertical": false,
            "movementType": 2, "snapToChildren": true, "snapDuration": 0.2}}]},
    {"id": "strip", "name": "Strip", "parent": "view", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
            "pivot": [0, 0.5], "sizeDelta": [0, 300]}},
        {"type": "HorizontalLayoutGroup", "fields": {"paddingLeft": 400, "paddingRight": 400,
            "spacing": 20, "childAlignment": 4, "fitToChildren": true}}]},
    {"id": "c0", "name": "Card0", "parent": "strip", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 300]}}]},
    {"id": "c1", "name": "Card1", "parent": "strip", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 300]}}]},
    {"id": "c2", "name": "Card2", "parent": "strip", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 300]}}]}]})";

class UiAutomationTest : public test::EngineTest {
protected:
    int Run(const std::string& text) { return test::RunScript(*engine, text, output, "ui.script"); }
    std::ostringstream output;
};

TEST_F(UiAutomationTest, SetCallAndExpectReachTheGroupsRowsAndCarousels) {
    std::string error;
    auto data =
        engine::ParseTemplate(kCarousel, "carousel.json", "Carousel", engine->Assets(), error);
    ASSERT_TRUE(data) << error;
    ASSERT_FALSE(engine::BuildObjects(World(), *data, 0, error).empty()) << error;
    const int status = Run(R"(
frames 1
expect field:CanvasGroup.alpha == 0.25
expect field:CanvasGroup.interactable == false
expect field:HorizontalLayoutGroup.childAlignment == 4
expect "field:RectTransform#3.sizeDelta" == "1440 300"
expect field:ScrollRect.snappedIndex == -1
set CanvasGroup.alpha 1
set CanvasGroup.interactable true
call ScrollRect.SnapTo 2
seconds 0.25
expect field:ScrollRect.snappedIndex == 2
expect "field:RectTransform#3.anchoredPosition" == "-440 0"
call ScrollRect.SnapPrevious
seconds 0.25
expect field:ScrollRect.snappedIndex == 1
set ScrollRect.snappedIndex 0
seconds 0.25
expect "field:RectTransform#3.anchoredPosition" == "0 0"
set HorizontalLayoutGroup.spacing 60
call HorizontalLayoutGroup.ArrangeNow
expect "field:RectTransform#3.sizeDelta" == "1520 300"
set ScrollRect.movementType 1
expect field:ScrollRect.movementType == 1
expect field:CanvasGroup.alpha == 1
)");
    EXPECT_EQ(status, 0) << output.str();
}

}  // namespace
}  // namespace ui_test
