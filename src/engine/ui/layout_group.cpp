#include "engine/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/enabled_list.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The order of one pass over the world's enabled groups, parents first: one of its services,
// reused by every pass so that arranging allocates nothing in steady state.
struct LayoutPassOrder {
    struct Entry {
        int depth = 0;
        LayoutGroup* group = nullptr;
    };
    std::vector<Entry> order;
};

// The children that take part, in hierarchy order.
template <class Visit>
void ForEachLaidOutChild(const SceneObject& object, Visit visit) {
    for (const Transform* t : object.transform.Children()) {
        if (RectTransform* rect = LaidOutRect(t->Object())) visit(*rect);
    }
}

// A child that changed size moves its own children, whose anchors hang on its size.
void ReapplyBelow(const SceneObject& object) {
    for (const Transform* t : object.transform.Children()) {
        if (RectTransform* rect = t->Object().GetComponent<RectTransform>()) {
            rect->ApplyAnchoredPosition();
        }
        ReapplyBelow(t->Object());
    }
}

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform.Parent(); t; t = t->Parent())
        ++depth;
    return depth;
}

}  // namespace

RectTransform* LaidOutRect(const SceneObject& child) {
    // ActiveSelf: the parent is active (a group arranges only then), and a scene being placed
    // has not yet marked its children active in the hierarchy.
    if (!child.ActiveSelf() || child.IsDestroyPending()) return nullptr;
    RectTransform* rect = child.GetComponent<RectTransform>();
    return rect && rect->Enabled() ? rect : nullptr;
}

void LayoutGroup::OnEnable() {
    listed_.Join(*this);
}

void LayoutGroup::OnDisable() {
    listed_.Leave();
}

void LayoutGroup::ArrangeNow() {
    ArrangeLayoutGroups(GetWorld());
}

RectTransform* LayoutGroup::OwnRect() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect && !rectReported_) {
        rectReported_ = true;
        Log::Warning(
            fmt::format("\"{}\": {} needs a RectTransform on its object; it arranges nothing",
                        GetObject().Path(), TypeName()));
    }
    return rect;
}

int LayoutGroup::Alignment() {
    if (childAlignment >= 0 && childAlignment <= 8) return childAlignment;
    if (!alignmentReported_) {
        alignmentReported_ = true;
        Log::Warning(fmt::format(
            "\"{}\": {}.childAlignment is {}, not 0..8; the children sit at the upper left",
            GetObject().Path(), TypeName(), childAlignment));
    }
    return 0;
}

void LayoutGroup::Fit() {
    if (!fitToChildren) return;
    RectTransform* own = OwnRect();
    if (!own) return;
    int count = 0;
    float length = 0.0f;
    const Vector2 size = own->Size();
    ForEachLaidOutChild(GetObject(), [&](const RectTransform& child) {
        ++count;
        length += child.SizeIn(size)[axis_];
    });
    if (count > 1) length += spacing * static_cast<float>(count - 1);
    length += axis_ == 0 ? paddingLeft + paddingRight : paddingTop + paddingBottom;
    own->SetSize(axis_, std::max(length, 0.0f));
}

void LayoutGroup::Arrange() {
    RectTransform* own = OwnRect();
    if (!own) return;
    const int main = axis_;
    const int cross = 1 - axis_;
    // Looked up once: every child's size and place hangs on them.
    const Vector2 ownSize = own->Size();
    const Vector2 ownPivot = own->pivot;
    RectTransform::Bounds inner{-ownSize * ownPivot, ownSize * (Vector2(1.0f) - ownPivot)};
    inner.min += Vector2(paddingLeft, paddingBottom);
    inner.max -= Vector2(paddingRight, paddingTop);
    const Vector2 room = glm::max(inner.max - inner.min, Vector2(0.0f));

    int count = 0;
    float ownLengths = 0.0f;
    ForEachLaidOutChild(GetObject(), [&](const RectTransform& child) {
        ++count;
        ownLengths += child.SizeIn(ownSize)[main];
    });
    if (count == 0) return;

    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    // Fitting, the room along the axis is what the children take: nothing to share out.
    const bool expandMain = expand[main] && !fitToChildren;
    const bool shareMain = control[main] && expandMain;
    const bool fillCross = control[cross] && expand[cross];
    const float n = static_cast<float>(count);
    const float gaps = spacing * (n - 1.0f);
    const float share = shareMain ? std::max((room[main] - gaps) / n, 0.0f) : 0.0f;
    const float lengths = shareMain ? share * n : ownLengths;
    const float extra =
        expandMain && !shareMain ? std::max(room[main] - gaps - lengths, 0.0f) / n : 0.0f;
    const float run = lengths + gaps + extra * n;

    // Fractions from the start of each axis: left to right, top to bottom.
    const int alignment = Alignment();
    const float across = static_cast<float>(alignment % 3) * 0.5f;
    const float down = static_cast<float>(alignment / 3) * 0.5f;
    const float mainFraction = main == 0 ? across : down;
    const float crossFraction = main == 0 ? down : across;

    float cursor = (room[main] - run) * mainFraction;  // from the start of the inner rect
    ForEachLaidOutChild(GetObject(), [&](RectTransform& child) {
        const Vector2 size = child.SizeIn(ownSize);
        Vector2 length = size;
        if (shareMain) length[main] = share;
        if (fillCross) length[cross] = room[cross];
        const float cell = length[main] + extra;
        const float along = cursor + (cell - length[main]) * mainFraction;
        const float side = (room[cross] - length[cross]) * crossFraction;
        cursor += cell + spacing;

        Vector2 min;
        if (main == 0) {
            min = {inner.min.x + along, inner.max.y - side - length.y};
        } else {
            min = {inner.min.x + side, inner.max.y - along - length.y};
        }
        bool resized = false;
        if (shareMain) resized = child.SetSizeIn(main, length[main], ownSize) || resized;
        if (fillCross) resized = child.SetSizeIn(cross, length[cross], ownSize) || resized;
        child.SetPositionIn(min + length * child.pivot, ownSize, ownPivot);
        if (resized) ReapplyBelow(child.GetObject());
    });
}

void ArrangeLayoutGroups(World& world) {
    const std::vector<LayoutGroup*>& enabled = EnabledList<LayoutGroup>::Of(world);
    if (enabled.empty()) return;
    auto& order = world.GetServices().FindOrEmplace<LayoutPassOrder>().order;
    order.clear();
    for (LayoutGroup* group : enabled)
        order.push_back({Depth(group->GetObject()), group});
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.depth < b.depth; });
    // Sizes that fit from the innermost group out, so that a group counts its child groups'
    // final lengths; then positions from the outermost in, so that a group that a parent has
    // just resized places its children in its new rect.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        it->group->Fit();
    for (const auto& entry : order)
        entry.group->Arrange();
}

namespace {

template <class G, class V>
void GroupField(TypeBuilder<G>& type, const char* name, V LayoutGroup::*member) {
    type.Field(name, static_cast<V G::*>(member));
}

template <class G>
void DescribeLayoutGroup(TypeBuilder<G>& type) {
    const auto field = [&type](const char* name, auto member) { GroupField(type, name, member); };
    field("paddingLeft", &LayoutGroup::paddingLeft);
    field("paddingRight", &LayoutGroup::paddingRight);
    field("paddingTop", &LayoutGroup::paddingTop);
    field("paddingBottom", &LayoutGroup::paddingBottom);
    field("spacing", &LayoutGroup::spacing);
    field("childAlignment", &LayoutGroup::childAlignment);
    field("childControlWidth", &LayoutGroup::childControlWidth);
    field("childControlHeight", &LayoutGroup::childControlHeight);
    field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
    field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
    field("fitToChildren", &LayoutGroup::fitToChildren);
    type.Method("ArrangeNow", static_cast<void (G::*)()>(&LayoutGroup::ArrangeNow));
}

}  // namespace

HS_REGISTER_TYPE(HorizontalLayoutGroup) {
    DescribeLayoutGroup(type);
}

HS_REGISTER_TYPE(VerticalLayoutGroup) {
    DescribeLayoutGroup(type);
}

}  // namespace engine
