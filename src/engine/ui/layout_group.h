#pragma once
// Rows and columns of screen elements that arrange themselves: a HorizontalLayoutGroup places its
// children side by side from left to right, a VerticalLayoutGroup one under another from the top
// down, inside its own rect less its padding, with `spacing` between them. A list of buttons, a
// strip of character cards in a scroll view, a row of equal tabs.
//
//   {"type": "HorizontalLayoutGroup", "fields": {"paddingLeft": 40, "paddingRight": 40,
//       "spacing": 24, "childAlignment": 4, "childControlHeight": true,
//       "childForceExpandHeight": true, "fitToChildren": true}}
//
// Children. Every child object that is active, has a RectTransform and is not being destroyed
// takes part, in hierarchy order; the others are skipped and take no room. A child keeps its own
// anchors and pivot; the group writes its anchoredPosition and, where it sets the child's size,
// its sizeDelta. Children's local scale is not counted (a card that pops as it is picked does not
// push its neighbours).
//
// Sizes. Along the group's axis (the main axis: width for a row, height for a column) and across
// it, per dimension, childControl<Dimension> and childForceExpand<Dimension> decide:
//
//   control  expand   along the main axis                     across it
//   off      off      the child keeps its size                 keeps its size
//   off      on       keeps its size; the room left over is     keeps its size
//                     shared out between the children's cells
//   on       on       every child gets an equal share of the   fills the inner size
//                     inner length (less the spacing)
//   on       off      keeps its size (there is nothing else to set it to)
//
// Alignment. childAlignment picks where the children sit when they do not fill the group, in
// Unity's order: 0 upper left, 1 upper centre, 2 upper right, 3 middle left, 4 middle centre,
// 5 middle right, 6 lower left, 7 lower centre, 8 lower right. Along the main axis it places the
// whole run of children (and each child inside its cell when cells are shared out); across it,
// each child. Another number is read as 0, with a warning.
//
// Fit. With fitToChildren the group sets its own length along its axis to its padding, its
// children's lengths and the spacing between them: a scroll view's content grows with what it
// holds. The rect grows and shrinks about its pivot, so give such content its pivot at its start
// (x 0 for a row, y 1 for a column). While it fits, the main-axis expansion is off (the children
// would wait on the group and the group on them). A group whose parent group sets its size along
// that same axis is sized by the parent.
//
// When. The engine arranges every enabled group once a frame, first in the Draw phase, when the
// frame's updates, loads and destroys are done: the picture shows this frame's children where
// they belong, and the next frame's interface events and Update read the positions and sizes from
// the children's RectTransforms like any other. Groups inside groups are settled in one pass:
// sizes that fit go from the innermost group out, positions from the outermost in. Code that
// adds children and needs their places in the same frame calls ArrangeNow. (The layout for the
// screen, UiLayout, lives above engine/ui and only reads rects; the groups write them, so that
// game code sees what is drawn.)

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"

namespace engine {

class World;
class RectTransform;

class LayoutGroup : public Component {
public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;
    std::int32_t childAlignment = 0;  // 0..8, see above
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool fitToChildren = false;

    // Arranges every group of the world now rather than before the frame is drawn.
    void ArrangeNow();

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit LayoutGroup(int axis) : axis_(axis) {}

private:
    friend void ArrangeLayoutGroups(World& world);
    // With fitToChildren, sets the group's own length along its axis to fit its children.
    void Fit();
    // Places the children (and sizes them where the group sets their size).
    void Arrange();
    // The group's RectTransform; null (reported once) when its object has none.
    RectTransform* OwnRect();
    // childAlignment, or 0 (reported once) when it names no alignment.
    int Alignment();

    int axis_;
    EnabledList<LayoutGroup>::Entry listed_;  // in the world's list of enabled groups
    bool alignmentReported_ = false;
    bool rectReported_ = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

// Arranges every enabled group of `world` (the engine calls it once a frame; see above).
void ArrangeLayoutGroups(World& world);

// The RectTransform of `child` when a group counts the child (active, not being destroyed, with
// an enabled RectTransform), else null. A scroll view's snapping counts children the same way.
RectTransform* LaidOutRect(const SceneObject& child);

}  // namespace engine
