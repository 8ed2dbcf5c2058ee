#pragma once
// The shapes of words inside a script line that commands and expressions share: whole and real
// numbers (the whole word must be the number), names, and the selectors that address a component
// or one of its members (`Spawner#2.SpawnWave`, `Menu.items[0]`).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine::automation {

enum class NumberResult { Ok, Malformed, OutOfRange };

// "10x" and " 10" are not 10.
NumberResult ParseInt(std::string_view text, int& out);
// Infinities and NaN are refused: no command or comparison has a use for them.
NumberResult ParseFinite(std::string_view text, double& out);
NumberResult ParseFinite(std::string_view text, float& out);
// A number, or a vector written as 2 to 4 numbers ("1 2 3"): what ordered comparisons take.
bool IsNumberOrVector(std::string_view text);

// A component addressed by type: `TYPE` or `TYPE#N` (the N-th live one, from 0).
struct ComponentSelector {
    std::string type;
    int index = 0;
};

// A member of a component: `TYPE[#N].NAME` or `TYPE[#N].NAME[i]` (element i of an array field).
struct MemberSelector {
    ComponentSelector component;
    std::string name;
    std::optional<int> element;
};

// How a selector may be written where it is read. `form` names the expected shape in messages.
struct SelectorRules {
    std::string_view form;      // e.g. "TYPE[#N].METHOD"
    std::string_view nameWord;  // e.g. "method name"
    bool allowIndex = true;
    bool allowElement = false;
};

// Takes `TYPE` or `TYPE#N` off the front of `s`. Returns why it could not, or "" on success.
std::string ReadComponent(std::string_view& s, const SelectorRules& rules, ComponentSelector& out);
// Reads all of `s` as `TYPE[#N].NAME` and, where allowed, a trailing `[i]`. Returns why it could
// not, or "".
std::string ReadMember(std::string_view s, const SelectorRules& rules, MemberSelector& out);

// "TYPE#N", "TYPE#N.NAME[i]": the canonical text of a selector.
std::string ToString(const ComponentSelector& selector);
std::string ToString(const MemberSelector& selector);

// "a, b or c"
template <std::size_t N>
std::string ListChoices(const std::array<std::string_view, N>& options) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += i + 1 == N ? " or " : ", ";
        out += options[i];
    }
    return out;
}

}  // namespace engine::automation
