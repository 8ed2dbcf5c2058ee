#pragma once
// How a field's value is read from scene data and shown and set as text (for the automation).
// One FieldCodec<T> per kind of value; arrays, refs and registered records compose.
//
// Text forms: bool "true"/"false"; ints in decimal; floats in the shortest text that reads back
// the same; vectors "x y z"; refs the object's path (or "null"); arrays "[a, b, c]".
//
// Scene data reaches the codecs as JSON values, but only through the readers in `detail` below
// (defined in field_codec.cpp): the JSON library's own header stays out of every file that
// registers a type.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"

namespace engine {

using Json = nlohmann::json;

// Fields that hold references (ref.h); declared here so that only files that use them include it.
template <class T>
class Ref;

struct TypeInfo;
const TypeInfo* FindTypeInfo(std::type_index type);

namespace detail {
bool ParseBool(std::string_view text, bool& out);
bool ParseInt32(std::string_view text, std::int32_t& out);
bool ParseFloat(std::string_view text, float& out);
std::string FloatText(float value);
std::string JsonKind(const Json& j);  // "a number", "a string", ... for messages
// Lookup of an object by path or name among all objects, inactive ones included.
SceneObject* FindObjectForText(std::string_view text);
std::string ObjectText(const SceneObject* object);
// A registered record (a plain struct described in the registry).
bool RecordFromJson(const TypeInfo& type, void* record, const Json& j, LoadContext& ctx,
                    std::string& error);
std::string RecordToText(const TypeInfo& type, const void* record);
bool ComponentRefFromJson(const Json& j, std::string_view defaultType, Component*& out,
                          LoadContext& ctx, std::string& error);
std::string_view TypeNameOf(const TypeInfo* type);

// Readers of one JSON value each: true with the value in `out`, or false with `error` saying
// what was expected and what was found.
bool IsNull(const Json& j);
bool ReadBool(const Json& j, bool& out, std::string& error);
bool ReadInt32(const Json& j, std::int32_t& out, std::string& error);
// A number a float can hold: one beyond its range (1e39) is refused rather than read as infinity.
bool ReadFloat(const Json& j, float& out, std::string& error);
bool ReadString(const Json& j, std::string& out, std::string& error);
// An array of exactly `count` numbers.
bool ReadFloats(const Json& j, float* out, int count, std::string& error);
// {"ref": "..."} resolved through the context (null in the validation pass).
bool ReadObjectRef(const Json& j, LoadContext& ctx, SceneObject*& out, std::string& error);
// {"prefab": "name"}.
bool ReadTemplate(const Json& j, LoadContext& ctx, ObjectTemplate& out, std::string& error);
// An array: its size, and element `i` of it.
bool ReadArraySize(const Json& j, std::size_t& size, std::string& error);
const Json& ArrayElement(const Json& j, std::size_t i);
}  // namespace detail

template <class T, class Enable = void>
struct FieldCodec;  // not defined: a field of this type cannot be registered

template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static bool FromJson(bool& out, const Json& j, LoadContext&, std::string& error) {
        return detail::ReadBool(j, out, error);
    }
    static std::string ToText(bool v) { return v ? "true" : "false"; }
    static bool FromText(bool& out, std::string_view text, std::string& error) {
        if (detail::ParseBool(text, out)) return true;
        return error = "expected true or false", false;
    }
};

template <>
struct FieldCodec<std::int32_t> {
    static constexpr const char* kName = "int";
    static bool FromJson(std::int32_t& out, const Json& j, LoadContext&, std::string& error) {
        return detail::ReadInt32(j, out, error);
    }
    static std::string ToText(std::int32_t v) { return std::to_string(v); }
    static bool FromText(std::int32_t& out, std::string_view text, std::string& error) {
        if (detail::ParseInt32(text, out)) return true;
        return error = "expected a 32-bit whole number", false;
    }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kName = "float";
    static bool FromJson(float& out, const Json& j, LoadContext&, std::string& error) {
        return detail::ReadFloat(j, out, error);
    }
    static std::string ToText(float v) { return detail::FloatText(v); }
    static bool FromText(float& out, std::string_view text, std::string& error) {
        if (detail::ParseFloat(text, out)) return true;
        return error = "expected a number", false;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static bool FromJson(std::string& out, const Json& j, LoadContext&, std::string& error) {
        return detail::ReadString(j, out, error);
    }
    static std::string ToText(const std::string& v) { return v; }
    static bool FromText(std::string& out, std::string_view text, std::string&) {
        out = text;
        return true;
    }
};

// Enumerations are stored and shown as their numbers.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kName = "enum";
    static bool FromJson(E& out, const Json& j, LoadContext& ctx, std::string& error) {
        std::int32_t v = 0;
        if (!FieldCodec<std::int32_t>::FromJson(v, j, ctx, error)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static std::string ToText(E v) { return std::to_string(static_cast<std::int32_t>(v)); }
    static bool FromText(E& out, std::string_view text, std::string& error) {
        std::int32_t v = 0;
        if (!FieldCodec<std::int32_t>::FromText(v, text, error)) return false;
        out = static_cast<E>(v);
        return true;
    }
};

// glm vectors of floats: JSON [x, y, ...], text "x y ...".
template <int N>
struct VectorCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool FromJson(V& out, const Json& j, LoadContext&, std::string& error) {
        float values[N];
        if (!detail::ReadFloats(j, values, N, error)) return false;
        for (int i = 0; i < N; ++i)
            out[i] = values[i];
        return true;
    }
    static std::string ToText(const V& v) {
        std::string s;
        for (int i = 0; i < N; ++i)
            s += (i ? " " : "") + detail::FloatText(v[i]);
        return s;
    }
    static bool FromText(V& out, std::string_view text, std::string& error) {
        V v{};
        int i = 0;
        std::size_t pos = 0;
        while (pos < text.size()) {
            while (pos < text.size() && text[pos] == ' ')
                ++pos;
            if (pos >= text.size()) break;
            const std::size_t end = std::min(text.find(' ', pos), text.size());
            if (i >= N || !detail::ParseFloat(text.substr(pos, end - pos), v[i])) break;
            ++i;
            pos = end;
        }
        if (i != N || pos < text.size()) {
            return error = "expected " + std::to_string(N) + " numbers separated by spaces", false;
        }
        out = v;
        return true;
    }
};
template <>
struct FieldCodec<Vector2> : VectorCodec<2> {
    static constexpr const char* kName = "vector2";
};
template <>
struct FieldCodec<Vector3> : VectorCodec<3> {
    static constexpr const char* kName = "vector3";
};
template <>
struct FieldCodec<Vector4> : VectorCodec<4> {
    static constexpr const char* kName = "vector4";
};

// A reference to a scene object: {"ref": "id"} or null.
// (A template, so that it needs Ref complete only where a field of this kind is registered.)
template <class O>
struct FieldCodec<Ref<O>, std::enable_if_t<std::is_same_v<O, SceneObject>>> {
    static constexpr const char* kName = "object";
    static bool FromJson(Ref<O>& out, const Json& j, LoadContext& ctx, std::string& error) {
        SceneObject* object = nullptr;
        if (!detail::ReadObjectRef(j, ctx, object, error)) return false;
        out = object;
        return true;
    }
    static std::string ToText(const Ref<O>& r) { return detail::ObjectText(r.Get()); }
    static bool FromText(Ref<O>& out, std::string_view text, std::string& error) {
        if (text == "null") return out.Reset(), true;
        SceneObject* object = detail::FindObjectForText(text);
        if (!object) return error = "no object at that path", false;
        out = object;
        return true;
    }
    static SceneObject* Referenced(const Ref<O>& r) { return r.Get(); }
};

// A reference to a component: {"ref": "id"} (the field's own type) or
// {"ref": "id", "component": "Type"}, or null.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, SceneObject>>> {
    static constexpr const char* kName = "component";
    static bool FromJson(Ref<C>& out, const Json& j, LoadContext& ctx, std::string& error) {
        if (detail::IsNull(j)) return out.Reset(), true;
        Component* component = nullptr;
        if (!detail::ComponentRefFromJson(j, detail::TypeNameOf(FindTypeInfo<C>()), component, ctx,
                                          error)) {
            return false;
        }
        if (ctx.Validating()) return true;
        C* typed = dynamic_cast<C*>(component);
        if (!typed) return error = "the referenced component has another type", false;
        out = typed;
        return true;
    }
    static std::string ToText(const Ref<C>& r) {
        C* c = r.Get();
        return detail::ObjectText(c ? &c->GetObject() : nullptr);
    }
    static bool FromText(Ref<C>& out, std::string_view text, std::string& error) {
        if (text == "null") return out.Reset(), true;
        SceneObject* object = detail::FindObjectForText(text);
        if (!object) return error = "no object at that path", false;
        C* c = object->template GetComponent<C>();
        if (!c) return error = "that object has no component of the field's type", false;
        out = c;
        return true;
    }
    static SceneObject* Referenced(const Ref<C>& r) {
        C* c = r.Get();
        return c ? &c->GetObject() : nullptr;
    }
};

// A template: {"prefab": "name"} or null.
template <>
struct FieldCodec<ObjectTemplate> {
    static constexpr const char* kName = "template";
    static bool FromJson(ObjectTemplate& out, const Json& j, LoadContext& ctx, std::string& error) {
        return detail::ReadTemplate(j, ctx, out, error);
    }
    static std::string ToText(const ObjectTemplate& t) { return t ? t.Name() : "null"; }
    static bool FromText(ObjectTemplate&, std::string_view, std::string& error) {
        return error = "templates are set in scene data only", false;
    }
};

// Records: plain structs registered with the registry (no behaviour of their own) that declare
// `using IsFieldRecord = void;`.
template <class R>
struct FieldCodec<
    R, std::enable_if_t<std::is_class_v<R> && std::is_same_v<typename R::IsFieldRecord, void>>> {
    static constexpr const char* kName = "record";
    static bool FromJson(R& out, const Json& j, LoadContext& ctx, std::string& error) {
        const TypeInfo* type = FindTypeInfo<R>();
        if (!type) return error = "record type is not registered", false;
        return detail::RecordFromJson(*type, &out, j, ctx, error);
    }
    static std::string ToText(const R& r) {
        const TypeInfo* type = FindTypeInfo<R>();
        return type ? detail::RecordToText(*type, &r) : "{}";
    }
    static bool FromText(R&, std::string_view, std::string& error) {
        return error = "records are set in scene data only", false;
    }
};

// Arrays of any of the above.
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kName = "array";
    static bool FromJson(std::vector<T>& out, const Json& j, LoadContext& ctx, std::string& error) {
        std::size_t size = 0;
        if (!detail::ReadArraySize(j, size, error)) return false;
        std::vector<T> values(size);
        for (std::size_t i = 0; i < size; ++i) {
            if (!FieldCodec<T>::FromJson(values[i], detail::ArrayElement(j, i), ctx, error)) {
                error = "element " + std::to_string(i) + ": " + error;
                return false;
            }
        }
        out = std::move(values);
        return true;
    }
    static std::string ToText(const std::vector<T>& v) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            s += FieldCodec<T>::ToText(v[i]);
        }
        return s + "]";
    }
    // "[a, b, c]" or "a, b, c"; elements may not contain commas.
    static bool FromText(std::vector<T>& out, std::string_view text, std::string& error) {
        auto trim = [](std::string_view s) {
            while (!s.empty() && s.front() == ' ')
                s.remove_prefix(1);
            while (!s.empty() && s.back() == ' ')
                s.remove_suffix(1);
            return s;
        };
        text = trim(text);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            text = trim(text.substr(1, text.size() - 2));
        }
        std::vector<T> values;
        while (!text.empty()) {
            const std::size_t comma = text.find(',');
            T value{};
            if (!FieldCodec<T>::FromText(value, trim(text.substr(0, comma)), error)) return false;
            values.push_back(std::move(value));
            text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        }
        out = std::move(values);
        return true;
    }
};

// Whether a codec can name the object a value refers to (refs do).
template <class T, class = void>
struct HasReferenced : std::false_type {};
template <class T>
struct HasReferenced<T, std::void_t<decltype(FieldCodec<T>::Referenced(std::declval<const T&>()))>>
    : std::true_type {};

}  // namespace engine
