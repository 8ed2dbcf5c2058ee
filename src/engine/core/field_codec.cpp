/*
 * Turns single JSON values into C++ ones for the field codecs, checking the kind before each
 * conversion so that wrong data gives a message, not an exception from the JSON library. Refusals
 * use the comma operator: they assign error, then return false. References and prefab names are
 * checked only for shape here; the LoadContext resolves them.
 */
#include "engine/core/field_codec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"

namespace engine::detail {

bool IsNull(const Json& j) {
    return j.is_null();
}

bool ReadBool(const Json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) return error = "expected true or false, got " + JsonKind(j), false;
    out = j.get<bool>();
    return true;
}

bool ReadInt32(const Json& j, std::int32_t& out, std::string& error) {
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        // A whole number out of range falls through to the error: 2147483648 is refused, not
        // wrapped. 3.0 ends there too, as the library holds it as floating-point.
        if (v >= INT32_MIN && v <= INT32_MAX) return out = static_cast<std::int32_t>(v), true;
    }
    return error = "expected a 32-bit whole number, got " + JsonKind(j), false;
}

bool ReadFloat(const Json& j, float& out, std::string& error) {
    if (!j.is_number()) return error = "expected a number, got " + JsonKind(j), false;
    const double value = j.get<double>();
    // Negated so that NaN, which fails the comparison, is refused as well.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        return error = "expected a number within a float's range, got " + j.dump(), false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ReadString(const Json& j, std::string& out, std::string& error) {
    if (!j.is_string()) return error = "expected a string, got " + JsonKind(j), false;
    out = j.get<std::string>();
    return true;
}

bool ReadFloats(const Json& j, float* out, int count, std::string& error) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(count)) {
        return error = "expected an array of " + std::to_string(count) + " numbers", false;
    }
    for (int i = 0; i < count; ++i) {
        const Json& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number()) return error = "expected numbers in the array", false;
        // Elements before a bad one are already in out, so a caller that must keep its old value
        // passes a buffer, as VectorCodec does.
        if (!ReadFloat(e, out[i], error)) return false;
    }
    return true;
}

bool ReadObjectRef(const Json& j, LoadContext& ctx, SceneObject*& out, std::string& error) {
    out = nullptr;
    if (j.is_null()) return true;
    // The order of the tests matters: on a const object, [] needs a key that exists.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        return error = R"(expected {"ref": "object id"} or null)", false;
    }
    return ctx.ResolveObject(j["ref"].get<std::string>(), out, error);
}

bool ReadTemplate(const Json& j, LoadContext& ctx, ObjectTemplate& out, std::string& error) {
    if (j.is_null()) return out = {}, true;
    if (!j.is_object() || !j.contains("prefab") || !j["prefab"].is_string()) {
        return error = R"(expected {"prefab": "name"} or null)", false;
    }
    return ctx.ResolveTemplate(j["prefab"].get<std::string>(), out, error);
}

bool ReadArraySize(const Json& j, std::size_t& size, std::string& error) {
    if (!j.is_array()) return error = "expected an array, got " + JsonKind(j), false;
    size = j.size();
    return true;
}

const Json& ArrayElement(const Json& j, std::size_t i) {
    // No bounds check here: i must be below the size that ReadArraySize gave.
    return j[i];
}

}  // namespace engine::detail
