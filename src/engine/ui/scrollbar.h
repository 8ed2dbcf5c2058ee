#pragma once
// A scroll bar's state: how large its handle is and where it sits, both as fractions of the bar.
//
//   {"type": "Scrollbar", "fields": {"size": 0.25, "value": 0}}
//
// Both stay within 0..1: the setters clamp, and so does waking, for values from scene data.

#include "engine/core/component.h"

namespace engine {

class Scrollbar : public Component {
public:
    float size = 0.2f;   // the handle's length
    float value = 0.0f;  // 0 at the start of the bar, 1 at the end

    float Size() const { return size; }
    void SetSize(float fraction);
    float Value() const { return value; }
    void SetValue(float fraction);

    void Awake() override;
};

}  // namespace engine
