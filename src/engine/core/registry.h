#pragma once
// The type registry: each component type (and each plain record type used in fields) lists its
// editor fields, its public methods callable by name and its process-wide values. Scene files
// name types, fields and methods through it; buttons, toggles and delayed calls call methods
// through it; the automation reads and writes every field and value as text.
//
//   class Spinner : public engine::Component { public: float speed = 90; void Reverse(); ... };
//   HS_REGISTER_TYPE(Spinner) {
//       type.Field("speed", &Spinner::speed);
//       type.Method("Reverse", &Spinner::Reverse);
//   }
//
// Methods callable by name take nothing, an int, a bool, a float or a string; what they return
// is ignored. Process-wide values are static members: `type.Static("count", &Spinner::count)`.
// A package's run-long setting that lives in one of the world's services is shown to the
// automation the same way, through a getter and a setter that may refuse a value:
//
//   type.WorldValue("mobileController", &VehicleController::GetMobileController,
//                   &VehicleController::TrySetMobileController);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine {

enum class ArgKind { None, Int, Bool, Float, String };
using MethodArg = std::variant<std::monostate, std::int32_t, bool, float, std::string>;

const char* ToString(ArgKind kind);
// Reads a method argument of `kind` from text; false with `error` when it does not parse.
bool ParseMethodArg(ArgKind kind, std::string_view text, MethodArg& out, std::string& error);
// Reads a method argument from scene data (a JSON value of the kind's type).
bool MethodArgFromJson(ArgKind kind, const Json& j, MethodArg& out, std::string& error);

struct FieldInfo {
    std::string name;
    std::string kind;  // "int", "array", ... for messages
    // `target` is the component (or record) to set; null in the validation pass.
    std::function<bool(void* target, const Json& value, LoadContext& ctx, std::string& error)>
        fromJson;
    std::function<std::string(const void* target)> toText;
    std::function<bool(void* target, std::string_view text, std::string& error)> fromText;
    // Whether `text` has the field's form, with no component at hand (a script's lines are
    // checked before the run): false with `error` for what fromText would refuse whatever the
    // scene; references pass, their objects are found only when the line runs.
    std::function<bool(std::string_view text, std::string& error)> checkText;
    // For arrays: the number of elements and one element as text. Empty for other fields.
    std::function<std::size_t(const void* target)> size;
    std::function<std::string(const void* target, std::size_t index)> elementText;
    // For references (and arrays of them): the object referred to, or null. `index` picks an
    // array element. Empty for fields that refer to nothing.
    std::function<SceneObject*(const void* target, std::optional<std::size_t> index)> referenced;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component& target, const MethodArg& arg)> invoke;
};

// A process-wide value, or a value kept by a service of the world (perWorld). Either way it is
// read and written as text for a world; a process-wide one ignores which.
struct StaticInfo {
    std::string name;
    std::string kind;
    bool perWorld = false;
    std::function<std::string(World& world)> toText;
    std::function<bool(World& world, std::string_view text, std::string& error)> fromText;
    // As FieldInfo::checkText: the value's form, before any world runs.
    std::function<bool(std::string_view text, std::string& error)> checkText;
    // Back to the value it had when the program started; nothing for a per-world value, which
    // starts afresh with every world.
    std::function<void()> reset;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = std::type_index(typeid(void));
    // Makes a fresh component; empty for records.
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<StaticInfo> statics;
    // Which of FixedUpdate, Update and LateUpdate the type overrides (FrameHooks bits).
    std::uint8_t frameHooks = kEveryFrameHook;

    bool IsComponent() const { return static_cast<bool>(create); }
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const StaticInfo* FindStatic(std::string_view staticName) const;
};

template <class T>
class TypeBuilder;

namespace detail {
// Whether T (or a class between it and Component) overrides a hook: `&T::Update` names the class
// that declares the Update it finds. An override that cannot be named from here (a private one)
// counts as one.
template <class T>
constexpr std::uint8_t FrameHooksOf() {
    using Hook = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!requires { &T::FixedUpdate; }) {
        hooks |= kFixedUpdateHook;
    } else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) {
        hooks |= kFixedUpdateHook;
    }
    if constexpr (!requires { &T::Update; }) {
        hooks |= kUpdateHook;
    } else if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) {
        hooks |= kUpdateHook;
    }
    if constexpr (!requires { &T::LateUpdate; }) {
        hooks |= kLateUpdateHook;
    } else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) {
        hooks |= kLateUpdateHook;
    }
    return hooks;
}
}  // namespace detail

class Registry {
public:
    // The program's registry, which HS_REGISTER_TYPE fills before main runs.
    static Registry& Instance();
    // A registry of its own (for tests of the registry itself).
    Registry() = default;

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

    // Describes T under `name`; `describe` adds its fields, methods and statics. A name already
    // taken by another type is refused: nothing is added, false is returned and the problem,
    // naming both C++ types, is kept in Problems() (and written to stderr, since registration
    // runs before the log is set up).
    template <class T>
    bool Register(std::string name, void (*describe)(TypeBuilder<T>&));
    // What registration refused, one line each; the program refuses to start while any is here.
    const std::vector<std::string>& Problems() const { return problems_; }

    // Puts every process-wide value back to its starting value (a new process, for tests).
    void ResetStatics() const;

private:
    // The new entry, or null (with the problem kept) when the name is taken.
    TypeInfo* Add(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::string> problems_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member);
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (T::*method)(A...));
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (T::*method)(A...) const);
    template <class V>
    TypeBuilder& Static(std::string name, V* value);
    // A value kept by one of the world's services. `set` returns false (and says why in the log)
    // for a value it refuses.
    template <class V>
    TypeBuilder& WorldValue(std::string name, V (*get)(const World&), bool (*set)(World&, V));

private:
    TypeInfo& info_;
};

// ---------------------------------------------------------------------------------------------
// Implementation of the templates.

namespace detail {

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::int32_t>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else
        static_assert(sizeof(A) == 0, "methods callable by name take int, bool, float or string");
}

void ReportArgumentMismatch(const Component& target, ArgKind wanted);

// Values that name objects (references, and arrays of them): their text can only be read once
// the objects exist.
template <class V>
struct NamesObjects : std::false_type {};
template <class O>
struct NamesObjects<Ref<O>> : std::true_type {};
template <class E>
struct NamesObjects<std::vector<E>> : NamesObjects<E> {};

template <class V>
bool CheckText(std::string_view text, std::string& error) {
    if constexpr (NamesObjects<V>::value) {
        return true;
    } else {
        V scratch{};
        return FieldCodec<V>::FromText(scratch, text, error);
    }
}

}  // namespace detail

template <class T>
bool Registry::Register(std::string name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo* added = Add(std::move(name), std::type_index(typeid(T)));
    if (!added) return false;
    TypeInfo& info = *added;
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (std::is_base_of_v<Component, T>) info.frameHooks = detail::FrameHooksOf<T>();
    TypeBuilder<T> builder(info);
    describe(builder);
    return true;
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, V T::*member) {
    using Codec = FieldCodec<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec::kName;
    f.fromJson = [member](void* target, const Json& j, LoadContext& ctx, std::string& error) {
        if (!target) {
            V scratch{};
            return Codec::FromJson(scratch, j, ctx, error);
        }
        return Codec::FromJson(static_cast<T*>(target)->*member, j, ctx, error);
    };
    f.toText = [member](const void* target) {
        return Codec::ToText(static_cast<const T*>(target)->*member);
    };
    f.fromText = [member](void* target, std::string_view text, std::string& error) {
        return Codec::FromText(static_cast<T*>(target)->*member, text, error);
    };
    f.checkText = &detail::CheckText<V>;
    if constexpr (requires(V v) {
                      v.size();
                      v[0];
                      typename V::value_type;
                  } &&
                  !std::is_same_v<V, std::string>) {
        using E = typename V::value_type;
        f.size = [member](const void* target) {
            return (static_cast<const T*>(target)->*member).size();
        };
        f.elementText = [member](const void* target, std::size_t i) {
            const V& v = static_cast<const T*>(target)->*member;
            return i < v.size() ? FieldCodec<E>::ToText(v[i]) : std::string("<out of range>");
        };
        if constexpr (HasReferenced<E>::value) {
            f.referenced = [member](const void* target,
                                    std::optional<std::size_t> i) -> SceneObject* {
                const V& v = static_cast<const T*>(target)->*member;
                if (!i || *i >= v.size()) return nullptr;
                return FieldCodec<E>::Referenced(v[*i]);
            };
        }
    } else if constexpr (HasReferenced<V>::value) {
        f.referenced = [member](const void* target, std::optional<std::size_t>) {
            return Codec::Referenced(static_cast<const T*>(target)->*member);
        };
    }
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, R (T::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods callable by name take at most one argument");
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
        m.arg = ArgKind::None;
        m.invoke = [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); };
    } else {
        using First = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        m.arg = detail::ArgKindOf<First>();
        m.invoke = [method](Component& c, const MethodArg& arg) {
            if (const First* value = std::get_if<First>(&arg)) {
                (static_cast<T&>(c).*method)(*value);
            } else {
                detail::ReportArgumentMismatch(c, detail::ArgKindOf<First>());
            }
        };
    }
    info_.methods.push_back(std::move(m));
    return *this;
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, R (T::*method)(A...) const) {
    // A const method is called the same way; drop the qualifier through a forwarding lambda.
    static_assert(sizeof...(A) == 0, "const methods callable by name take no argument");
    MethodInfo m;
    m.name = std::move(name);
    m.invoke = [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); };
    info_.methods.push_back(std::move(m));
    return *this;
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Static(std::string name, V* value) {
    using Codec = FieldCodec<V>;
    StaticInfo s;
    s.name = std::move(name);
    s.kind = Codec::kName;
    s.toText = [value](World&) { return Codec::ToText(*value); };
    s.fromText = [value](World&, std::string_view text, std::string& error) {
        return Codec::FromText(*value, text, error);
    };
    s.checkText = &detail::CheckText<V>;
    s.reset = [value, initial = *value] { *value = initial; };
    info_.statics.push_back(std::move(s));
    return *this;
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::WorldValue(std::string name, V (*get)(const World&),
                                           bool (*set)(World&, V)) {
    using Codec = FieldCodec<V>;
    StaticInfo s;
    s.name = std::move(name);
    s.kind = Codec::kName;
    s.perWorld = true;
    s.toText = [get](World& world) { return Codec::ToText(get(world)); };
    s.fromText = [set](World& world, std::string_view text, std::string& error) {
        V value{};
        if (!Codec::FromText(value, text, error)) return false;
        if (set(world, value)) return true;
        error = "the value was refused (see the log)";
        return false;
    };
    s.checkText = &detail::CheckText<V>;
    s.reset = [] {};
    info_.statics.push_back(std::move(s));
    return *this;
}

}  // namespace engine

// Registers a type under its own name. Use it in the .cpp of the type, in the type's namespace.
#define HS_REGISTER_TYPE(Type)                                                    \
    static void HsDescribe_##Type(::engine::TypeBuilder<Type>& type);             \
    [[maybe_unused]] static const bool hsRegistered_##Type =                      \
        ::engine::Registry::Instance().Register<Type>(#Type, &HsDescribe_##Type); \
    static void HsDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)
