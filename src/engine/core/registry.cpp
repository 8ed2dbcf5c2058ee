/*
 * Keeps the descriptions of registered types and turns scene JSON and text into the values those
 * descriptions work with. Registration adds entries through Add, lookups scan them by name or by
 * C++ type, and callers then use the functions stored in the field, method or static they found.
 * The parsers share one convention: false means the input was refused, with a message in the error
 * string where the function takes one. Instance shares a single registry across the program, and
 * entries keep their address once added.
 */
#include "engine/core/registry.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/std_compat.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The demangler returns a malloc'd buffer, so the text is copied into a std::string before it is
// freed. When demangling fails the raw type name is used, and free on null does nothing.
std::string DemangledName(std::type_index type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace

// The local static is built on the first call, so registrations that run as static initialisers in
// other source files find a ready registry whatever order they run in.
Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

// Only the name is checked for duplicates. The same C++ type can be added under a second name, and
// Find by type then returns the entry added first.
TypeInfo* Registry::Add(std::string name, std::type_index type) {
    if (const TypeInfo* taken = Find(name)) {
        std::string problem =
            fmt::format("the type name \"{}\" is taken by {}; {} cannot be registered under it too",
                        name, DemangledName(taken->cppType), DemangledName(type));
        std::fprintf(stderr, "registry: %s\n", problem.c_str());
        problems_.push_back(std::move(problem));
        return nullptr;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = type;
    // Each entry has its own heap allocation, so the pointer returned here, and those from Find,
    // stay valid when types_ grows and moves its elements.
    types_.push_back(std::move(info));
    return types_.back().get();
}

const TypeInfo* Registry::Find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    for (const auto& t : types_) {
        if (t->cppType == type) return t.get();
    }
    return nullptr;
}

// Calls each reset without testing it, so a StaticInfo must carry one: Static stores a copy of the
// starting value, WorldValue a function that does nothing.
void Registry::ResetStatics() const {
    for (const auto& t : types_) {
        for (const auto& s : t->statics)
            s.reset();
    }
}

const TypeInfo* FindTypeInfo(std::type_index type) {
    return Registry::Instance().Find(type);
}

// A linear search where the first match wins. The pointer leads into the fields vector, so adding
// another field to the type may invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const auto& m : methods) {
        if (m.name == methodName) return &m;
    }
    return nullptr;
}

const StaticInfo* TypeInfo::FindStatic(std::string_view staticName) const {
    for (const auto& s : statics) {
        if (s.name == staticName) return &s;
    }
    return nullptr;
}

const char* ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "nothing";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

// A case that cannot parse breaks out of the switch to the shared message below and leaves out
// unchanged. For Int, "12" stores 12, while "1.5" stops at the point and gives: expected an int,
// got "1.5". None accepts whatever text it is given.
bool ParseMethodArg(ArgKind kind, std::string_view text, MethodArg& out, std::string& error) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Int: {
            std::int32_t v = 0;
            if (!detail::ParseInt32(text, v)) break;
            out = v;
            return true;
        }
        case ArgKind::Bool: {
            bool v = false;
            if (!detail::ParseBool(text, v)) break;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v = 0;
            if (!detail::ParseFloat(text, v)) break;
            out = v;
            return true;
        }
        case ArgKind::String:
            out = std::string(text);
            return true;
    }
    error = fmt::format("expected {}, got \"{}\"", ToString(kind), text);
    return false;
}

// Converts by JSON type, not by spelling: for Int the string "5" is refused, and so is 5.0, which
// the JSON library holds as a floating-point number.
bool MethodArgFromJson(ArgKind kind, const Json& j, MethodArg& out, std::string& error) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            // The range is tested in 64 bits before narrowing: 3000000000 is above INT32_MAX and
            // is refused, where a direct 32-bit read would change its value.
            if (j.is_number_integer() && j.get<std::int64_t>() >= INT32_MIN &&
                j.get<std::int64_t>() <= INT32_MAX) {
                out = j.get<std::int32_t>();
                return true;
            }
            break;
        case ArgKind::Bool:
            if (j.is_boolean()) return out = j.get<bool>(), true;
            break;
        case ArgKind::Float:
            if (j.is_number()) {
                float value = 0.0f;
                // ReadFloat is given error to fill, so a failure returns at once; breaking out
                // would replace its message with the general one below.
                if (!detail::ReadFloat(j, value, error)) return false;
                out = value;
                return true;
            }
            break;
        case ArgKind::String:
            if (j.is_string()) return out = j.get<std::string>(), true;
            break;
    }
    error =
        fmt::format("the method takes {}, the argument is {}", ToString(kind), detail::JsonKind(j));
    return false;
}

namespace detail {

void ReportArgumentMismatch(const Component& target, ArgKind wanted) {
    Log::Error(fmt::format("call on {} skipped: the method takes {}", target.TypeName(),
                           ToString(wanted)));
}

// Exactly four spellings count, case included: "True" is refused and out keeps its value.
bool ParseBool(std::string_view text, bool& out) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

// Both parse into a local first: from_chars may write a partial value, and a failed parse must
// leave the caller's value as it was.
bool ParseInt32(std::string_view text, std::int32_t& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    std::int32_t value = 0;
    auto [ptr, ec] = compat::from_chars(text.data(), end, value);
    // Parsing must reach the end of the text, so "12px" fails after its two digits. Empty text
    // fails too, including a lone "+" once its sign is removed, and a number beyond 32 bits comes
    // back as an error code.
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    float value = 0;
    auto [ptr, ec] = compat::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", so the finite test is what refuses them.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string FloatText(float value) {
    if (value == 0.0f) return "0";  // no "-0"
    // With no precision given, fmt writes the shortest text that reads back as the same float, so
    // 0.1f gives "0.1".
    return fmt::format("{}", value);
}

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Null means either that nothing was found for the text or that no world is current; the caller
// cannot tell which.
SceneObject* FindObjectForText(std::string_view text) {
    World* world = World::Current();
    return world ? world->FindByPath(text, /*includeInactive=*/true) : nullptr;
}

std::string ObjectText(const SceneObject* object) {
    return object ? object->Path() : "null";
}

// Fields are written as they are read, so a failure leaves the earlier ones changed. Fields absent
// from the JSON keep their values. A null record is passed on to each fromJson, which then reads
// into a scratch value, so the JSON is checked without a record to fill.
bool RecordFromJson(const TypeInfo& type, void* record, const Json& j, LoadContext& ctx,
                    std::string& error) {
    if (!j.is_object()) return error = "expected an object of " + type.name + " fields", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            error = fmt::format("{} has no field \"{}\"", type.name, it.key());
            return false;
        }
        if (!field->fromJson(record, it.value(), ctx, error)) {
            // Puts the field name in front of the message already in error: "expected a bool" on a
            // field named open becomes: field "open": expected a bool.
            error = fmt::format("field \"{}\": {}", it.key(), error);
            return false;
        }
    }
    return true;
}

// Two fields a and b whose texts are 1 and 2 give {a: 1, b: 2}; a type without fields gives {}.
std::string RecordToText(const TypeInfo& type, const void* record) {
    std::string s = "{";
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        if (i) s += ", ";
        s += type.fields[i].name + ": " + type.fields[i].toText(record);
    }
    return s + "}";
}

// JSON null fails the first test as well, so a caller that allows null must handle it before
// calling.
bool ComponentRefFromJson(const Json& j, std::string_view defaultType, Component*& out,
                          LoadContext& ctx, std::string& error) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        error = R"(expected {"ref": "object id"} (with an optional "component": "Type") or null)";
        return false;
    }
    std::string typeName(defaultType);
    if (j.contains("component")) {
        if (!j["component"].is_string()) return error = "\"component\" must be a type name", false;
        // An explicit name replaces the default: {"ref": "door", "component": "Hinge"} passes
        // "Hinge" to ctx whatever defaultType says.
        typeName = j["component"].get<std::string>();
    }
    return ctx.ResolveComponent(j["ref"].get<std::string>(), typeName, out, error);
}

// The view points into the entry's own name and must not outlive it.
std::string_view TypeNameOf(const TypeInfo* type) {
    return type ? std::string_view(type->name) : std::string_view{};
}

}  // namespace detail
}  // namespace engine
