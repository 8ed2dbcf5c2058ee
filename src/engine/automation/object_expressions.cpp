// Expressions on the objects and components of the running world:
//   static:TYPE.NAME  count:TYPE
//   field:TYPE[#N].FIELD[i]  text:TYPE[#N].FIELD[i]  active:TYPE[#N].FIELD[i]
//   text:@PATH  active:@PATH  position:TYPE[#N]  euler:TYPE[#N]  position:@PATH  euler:@PATH
//   playing:@PATH
// `text:` reads the label of the object a field refers to (or at a path), `active:` whether that
// object is active; `position:` and `euler:` the world position and Euler angles as "x y z";
// `playing:` whether the AudioSource on the object is playing (a click, the music).

#include <memory>

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/script_lookup.h"
#include "engine/automation/tokenizer.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace engine::automation {
namespace {

// Reads values out of the running world as text: static values, component counts, fields, labels,
// active states, placements and playing sources. For each kind a Parse function turns the text
// after the prefix into an Expression, or returns null with the reason in why. Where a type is
// named, Validate checks it against the registry without touching the world. Evaluate looks the
// object or component up anew on each call, so no pointer into the world is kept between calls.
// Several Evaluate methods use the registry's answers without a test and need Validate to have
// passed first.
class StaticExpression : public Expression {
public:
    explicit StaticExpression(MemberSelector member) : member_(std::move(member)) {}
    bool Validate(ScriptContext&, std::string& error) const override {
        const TypeInfo* type = Registry::Instance().Find(member_.component.type);
        if (!type) return error = fmt::format("unknown type \"{}\"", member_.component.type), false;
        if (type->FindStatic(member_.name)) return true;
        return error = fmt::format("{} has no process-wide value \"{}\"", type->name, member_.name),
               false;
    }
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        // Neither Find nor FindStatic is tested here: both answered in Validate, which must come
        // first.
        return Registry::Instance()
            .Find(member_.component.type)
            ->FindStatic(member_.name)
            ->toText(context.GetWorld());
    }
    std::string Describe() const override {
        return "static " + member_.component.type + "." + member_.name;
    }

private:
    MemberSelector member_;
};

std::unique_ptr<Expression> ParseStatic(std::string_view rest, std::string& why) {
    MemberSelector member;
    // The two flags are false because a static value belongs to the type, not to one component:
    // neither #N nor [i] is accepted.
    why = ReadMember(rest, {"static:TYPE.NAME", "static name", false, false}, member);
    if (!why.empty()) return nullptr;
    return std::make_unique<StaticExpression>(std::move(member));
}

class CountExpression : public Expression {
public:
    explicit CountExpression(std::string type) : type_(std::move(type)) {}
    bool Validate(ScriptContext&, std::string& error) const override {
        return ComponentType(type_, error) != nullptr;
    }
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        // Dereferences the registry's answer, which relies on Validate having found the type; a
        // type with no components in the world reads "0".
        return std::to_string(
            context.GetWorld().CountComponents(*Registry::Instance().Find(type_)));
    }
    std::string Describe() const override { return "count " + type_; }

private:
    std::string type_;
};

std::unique_ptr<Expression> ParseCount(std::string_view rest, std::string& why) {
    ComponentSelector component;
    why = ReadComponent(rest, {"count:TYPE", "", false, false}, component);
    // ReadComponent takes what it reads off the front of rest, so whatever is left is an error.
    // The test on why keeps a reason that was already given.
    if (why.empty() && !rest.empty()) why = "unexpected " + Quoted(rest) + " after the type";
    if (!why.empty()) return nullptr;
    return std::make_unique<CountExpression>(std::move(component.type));
}

// What a member expression reads of the field it names.
enum class Reading { Value, Text, Active };
// Indexed by the numeric value of Reading, so the words must stay in the order of its enumerators:
// Reading::Active is 2 and gives "active".
constexpr const char* kReadingWords[] = {"field", "text", "active"};

// Each outcome is a text a script can compare with: "null" for no object, "(no text)" for an
// object without a Text component.
std::string LabelOf(const SceneObject* object) {
    if (!object) return "null";
    const Text* text = object->GetComponent<Text>();
    return text ? text->GetText() : "(no text)";
}

// Three results, not two: a field that refers to nothing reads "null", so it cannot be mistaken
// for an inactive object, "false".
std::string ActiveOf(const SceneObject* object) {
    return object ? (object->ActiveInHierarchy() ? "true" : "false") : "null";
}

// Reads a field of a component, or the label or active state of the object it refers to. One class
// serves field:, text: and active:, with reading_ choosing the last step, since finding the
// component and the field is the same for all three.
class MemberExpression : public Expression {
public:
    MemberExpression(Reading reading, MemberSelector member)
        : reading_(reading), member_(std::move(member)) {}

    bool Validate(ScriptContext&, std::string& error) const override {
        const TypeInfo* type = ComponentType(member_.component.type, error);
        if (!type) return false;
        const FieldInfo* field = type->FindField(member_.name);
        if (!field) {
            return error = fmt::format("{} has no field \"{}\"", type->name, member_.name), false;
        }
        // An index on a field without a size function is refused here, so Evaluate may call
        // elementText without testing that the field is an array.
        if (member_.element && !field->size) {
            return error = fmt::format("{}.{} is not an array", type->name, field->name), false;
        }
        // `referenced` leads from the field to an object; text: and active: need it, while field:
        // reads the field itself and does without.
        if (reading_ != Reading::Value && !field->referenced) {
            return error =
                       fmt::format("{}.{} does not refer to an object", type->name, field->name),
                   false;
        }
        return true;
    }

    std::optional<std::string> Evaluate(ScriptContext& context, std::string& error) const override {
        Component* c = FindComponent(context.GetWorld(), member_.component, error);
        if (!c) return std::nullopt;
        const FieldInfo* field = c->Type()->FindField(member_.name);
        std::optional<std::size_t> element;
        if (member_.element) element = static_cast<std::size_t>(*member_.element);
        switch (reading_) {
            case Reading::Value:
                return element ? field->elementText(c, *element) : field->toText(c);
            case Reading::Text:
                return LabelOf(field->referenced(c, element));
            case Reading::Active:
                return ActiveOf(field->referenced(c, element));
        }
        return std::nullopt;
    }

    std::string Describe() const override {
        return std::string(kReadingWords[static_cast<int>(reading_)]) + " " + ToString(member_);
    }

private:
    Reading reading_;
    MemberSelector member_;
};

// text:@PATH and active:@PATH: an object that is missing reads "missing".
class PathExpression : public Expression {
public:
    // No Validate here: a path names an object of the world, not a type, so there is nothing in
    // the registry to check beforehand, and absence is an ordinary result.
    PathExpression(Reading reading, std::string path) : reading_(reading), path_(std::move(path)) {}
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        // Inactive objects must be found too; otherwise active:@PATH could not answer "false" for
        // one and would read "missing".
        SceneObject* o = context.GetWorld().FindByPath(path_, /*includeInactive=*/true);
        if (!o) return std::string("missing");
        return reading_ == Reading::Text ? LabelOf(o) : ActiveOf(o);
    }
    std::string Describe() const override {
        return std::string(kReadingWords[static_cast<int>(reading_)]) + " @" + Quoted(path_);
    }

private:
    Reading reading_;
    std::string path_;
};

// Chooses between the two forms by the first character: '@' starts a path, anything else is read
// as a selector. For Reading::Value the '@' branch is skipped, so field:@PATH goes to ReadMember
// as a selector.
template <Reading R>
std::unique_ptr<Expression> ParseMember(std::string_view rest, std::string& why) {
    if (R != Reading::Value && !rest.empty() && rest[0] == '@') {
        if (rest.size() == 1) {
            why = "expected an object path after '@'";
            return nullptr;
        }
        return std::make_unique<PathExpression>(R, std::string(rest.substr(1)));
    }
    MemberSelector member;
    why = ReadMember(rest, {"TYPE[#N].FIELD[i]", "field name", true, true}, member);
    if (!why.empty()) return nullptr;
    return std::make_unique<MemberExpression>(R, std::move(member));
}

// Where an object is: its world position or its Euler angles.
enum class Placement { Position, Euler };

std::string PlacementOf(const Transform& t, Placement placement) {
    return FieldCodec<Vector3>::ToText(placement == Placement::Position ? t.Position()
                                                                        : t.EulerAngles());
}

// Exactly one of path_ and component_ is in use, and an empty path_ marks the component form.
// ParsePlacement keeps this up by refusing a lone '@' before it builds the path form.
class PlacementExpression : public Expression {
public:
    PlacementExpression(Placement placement, ComponentSelector component)
        : placement_(placement), component_(std::move(component)) {}
    PlacementExpression(Placement placement, std::string path)
        : placement_(placement), path_(std::move(path)) {}

    bool Validate(ScriptContext&, std::string& error) const override {
        return !path_.empty() || ComponentType(component_.type, error) != nullptr;
    }
    std::optional<std::string> Evaluate(ScriptContext& context, std::string& error) const override {
        if (!path_.empty()) {
            SceneObject* o = context.GetWorld().FindByPath(path_, /*includeInactive=*/true);
            if (!o) {
                // Unlike text:@PATH, a missing object has no placement to show, so this is a
                // failed reading with a reason and not the value "missing".
                error = fmt::format("there is no object at \"{}\"", path_);
                return std::nullopt;
            }
            return PlacementOf(o->transform, placement_);
        }
        Component* c = FindComponent(context.GetWorld(), component_, error);
        if (!c) return std::nullopt;
        return PlacementOf(c->GetTransform(), placement_);
    }
    std::string Describe() const override {
        const char* word = placement_ == Placement::Position ? "position" : "euler";
        return path_.empty() ? std::string(word) + " " + ToString(component_)
                             : std::string(word) + " @" + Quoted(path_);
    }

private:
    Placement placement_;
    ComponentSelector component_;
    std::string path_;  // empty: the component's object
};

template <Placement P>
std::unique_ptr<Expression> ParsePlacement(std::string_view rest, std::string& why) {
    if (!rest.empty() && rest[0] == '@') {
        if (rest.size() == 1) {
            why = "expected an object path after '@'";
            return nullptr;
        }
        return std::make_unique<PlacementExpression>(P, std::string(rest.substr(1)));
    }
    ComponentSelector component;
    // The flags allow #N but no [i], as a placement belongs to one component's object and has no
    // elements.
    why = ReadComponent(rest, {"TYPE[#N]", "", true, false}, component);
    if (why.empty() && !rest.empty()) why = "unexpected " + Quoted(rest) + " after TYPE[#N]";
    if (!why.empty()) return nullptr;
    return std::make_unique<PlacementExpression>(P, std::move(component));
}

// playing:@PATH: "true" or "false"; "missing" without the object, "(no audio source)" without
// a source on it.
class PlayingExpression : public Expression {
public:
    explicit PlayingExpression(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        const SceneObject* o = context.GetWorld().FindByPath(path_, /*includeInactive=*/true);
        if (!o) return std::string("missing");
        const AudioSource* source = o->GetComponent<AudioSource>();
        if (!source) return std::string("(no audio source)");
        return std::string(source->IsPlaying() ? "true" : "false");
    }
    std::string Describe() const override { return "playing @" + Quoted(path_); }

private:
    std::string path_;
};

std::unique_ptr<Expression> ParsePlaying(std::string_view rest, std::string& why) {
    // At least two characters are needed, '@' and one of the path: "@" alone and "Music" without
    // the '@' are both refused.
    if (rest.size() < 2 || rest[0] != '@') {
        why = "expected playing:@PATH";
        return nullptr;
    }
    return std::make_unique<PlayingExpression>(std::string(rest.substr(1)));
}

}  // namespace

// The macro provides `table`. field, text and active share ParseMember, and position and euler
// share ParsePlacement; the template argument is what tells them apart, so each word needs its own
// entry here.
HS_REGISTER_AUTOMATION(ObjectExpressions) {
    table.Add(ExpressionDefinition{"static", true, "static:TYPE.NAME", &ParseStatic});
    table.Add(ExpressionDefinition{"count", true, "count:TYPE", &ParseCount});
    table.Add(ExpressionDefinition{"field", true, "field:TYPE[#N].FIELD[i]",
                                   &ParseMember<Reading::Value>});
    table.Add(ExpressionDefinition{"text", true, "text:TYPE[#N].FIELD[i] or text:@PATH",
                                   &ParseMember<Reading::Text>});
    table.Add(ExpressionDefinition{"active", true, "active:TYPE[#N].FIELD[i] or active:@PATH",
                                   &ParseMember<Reading::Active>});
    table.Add(ExpressionDefinition{"position", true, "position:TYPE[#N] or position:@PATH",
                                   &ParsePlacement<Placement::Position>});
    table.Add(ExpressionDefinition{"euler", true, "euler:TYPE[#N] or euler:@PATH",
                                   &ParsePlacement<Placement::Euler>});
    table.Add(ExpressionDefinition{"playing", true, "playing:@PATH", &ParsePlaying});
}

}  // namespace engine::automation
