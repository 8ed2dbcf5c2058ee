#pragma once
// An animation controller's parameters: named floats (blend values such as "Speed") and triggers
// (one-shot flags such as "Jump") that the animation state machine reads. Game code drives them;
// the animation player consumes triggers when it takes the transition they stand for.
//
//   static const int kJump = engine::Animator::StringToHash("Jump");
//   animator->SetFloat("Speed", input.GetAxis("Vertical"));
//   animator->SetTrigger(kJump);                  // stays set until consumed or reset
//   if (animator->ConsumeTrigger(kJump)) PlayJump();
//
// Parameters are identified by the 32-bit hash of their name, so per-frame code can compute the
// hash once and never touch a string. A parameter comes into being the first time it is set;
// reading one that was never set gives the default (0 for floats, false for triggers). Setting a
// parameter that already exists allocates nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
public:
    // The stable hash of a parameter name: 32-bit FNV-1a of its bytes, as a signed int. The same
    // name gives the same value in every run and on every platform.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    // Float parameters.
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    // Triggers: set until consumed or reset.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool IsTriggerSet(int id) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    // True when the trigger was set; it is cleared either way.
    bool ConsumeTrigger(int id);

    // By name, for buttons and scripts.
    void SetTriggerByName(const std::string& name) { SetTrigger(std::string_view(name)); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(std::string_view(name)); }

private:
    struct FloatParameter {
        int id;
        float value;
    };
    struct TriggerParameter {
        int id;
        bool set;
    };
    // Few parameters per controller: a flat list beats a map.
    std::vector<FloatParameter> floats_;
    std::vector<TriggerParameter> triggers_;
};

}  // namespace engine
