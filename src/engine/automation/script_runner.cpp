#include "engine/automation/script_runner.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/audio/audio_listener.h"
#include "engine/automation/extensions.h"
#include "engine/automation/value_compare.h"
#include "engine/core/log.h"
#include "engine/core/overloaded.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/pref_store.h"
#include "engine/runtime/engine.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui_render/interface.h"

namespace engine::automation {
namespace {

const char* kNotAvailable = "is not available yet: nothing in this build provides it";

const TypeInfo* ComponentType(const std::string& name, std::string& error) {
    const TypeInfo* type = Registry::Instance().Find(name);
    if (!type) {
        error = fmt::format("unknown type \"{}\"", name);
    } else if (!type->IsComponent()) {
        error = fmt::format("\"{}\" is not a component type", name);
        type = nullptr;
    }
    return type;
}

std::string VectorText(const Vector3& v) {
    return fmt::format("{} {} {}", detail::FloatText(v.x), detail::FloatText(v.y),
                       detail::FloatText(v.z));
}

}  // namespace

Extensions& InstalledExtensions() {
    static Extensions extensions;
    return extensions;
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// ----- Validation --------------------------------------------------------------------------------

bool ScriptRunner::Validate(const Script& script, ScriptError& error) {
    for (const Command& command : script.commands) {
        std::string problem;
        if (!ValidateCommand(command, problem)) {
            error = {script.file, command.line, 0, problem, command.lineText};
            return false;
        }
    }
    return true;
}

bool ScriptRunner::ValidateExpr(const Expr& expr, std::string& error) const {
    using K = Expr::Kind;
    switch (expr.kind) {
        case K::Static: {
            const TypeInfo* type = Registry::Instance().Find(expr.member.component.type);
            if (!type)
                return error = fmt::format("unknown type \"{}\"", expr.member.component.type),
                       false;
            if (!type->FindStatic(expr.member.name)) {
                return error = fmt::format("{} has no process-wide value \"{}\"", type->name,
                                           expr.member.name),
                       false;
            }
            return true;
        }
        case K::Field:
        case K::FieldText:
        case K::FieldActive: {
            const TypeInfo* type = ComponentType(expr.member.component.type, error);
            if (!type) return false;
            const FieldInfo* field = type->FindField(expr.member.name);
            if (!field) {
                return error = fmt::format("{} has no field \"{}\"", type->name, expr.member.name),
                       false;
            }
            if (expr.member.element && !field->size) {
                return error = fmt::format("{}.{} is not an array", type->name, field->name), false;
            }
            if (expr.kind != K::Field && !field->referenced) {
                return error = fmt::format("{}.{} does not refer to an object", type->name,
                                           field->name),
                       false;
            }
            return true;
        }
        case K::Count:
        case K::Position:
        case K::Euler:
            return ComponentType(expr.member.component.type, error) != nullptr;
        case K::Ad:
            if (!InstalledExtensions().adValue)
                return error = std::string("ad: ") + kNotAvailable, false;
            return true;
        default:
            return true;
    }
}

bool ScriptRunner::ValidateCommand(const Command& command, std::string& error) {
    const Input& input = engine_.GetInput();
    const AssetStore& assets = engine_.Assets();
    return std::visit(
        Overloaded{
            [&](const cmd::Ads&) {
                if (InstalledExtensions().ads) return true;
                return error = std::string("ads ") + kNotAvailable, false;
            },
            [&](const cmd::Autopilot&) {
                if (InstalledExtensions().autopilot) return true;
                return error = std::string("autopilot ") + kNotAvailable, false;
            },
            [&](const cmd::Screenshot&) {
                if (InstalledExtensions().screenshot) return true;
                return error = std::string(
                           "screenshot needs a window: run without --headless (or with "
                           "--offscreen)"),
                       false;
            },
            [&](const cmd::Load& c) {
                if (assets.BuildIndexOf(c.scene)) return true;
                return error = fmt::format("scene \"{}\" is not in the build list", c.scene), false;
            },
            [&](const cmd::LoadIndex& c) {
                if (c.index < static_cast<int>(assets.BuildList().size())) return true;
                return error = fmt::format("there is no scene at build index {} (the build has {})",
                                           c.index, assets.BuildList().size()),
                       false;
            },
            [&](const cmd::KeyDown& c) {
                if (KeyFromName(c.key)) return true;
                return error = fmt::format("unknown key \"{}\"", c.key), false;
            },
            [&](const cmd::KeyUp& c) {
                if (KeyFromName(c.key)) return true;
                return error = fmt::format("unknown key \"{}\"", c.key), false;
            },
            [&](const cmd::Axis& c) {
                if (input.HasAxis(c.name)) return true;
                return error = fmt::format("unknown axis \"{}\"", c.name), false;
            },
            [&](const cmd::Button& c) {
                if (input.HasButton(c.name)) return true;
                return error = fmt::format("unknown button \"{}\"", c.name), false;
            },
            [&](const cmd::Call& c) {
                const TypeInfo* type = ComponentType(c.component.type, error);
                if (!type) return false;
                const MethodInfo* method = type->FindMethod(c.method);
                if (!method) {
                    return error = fmt::format("{} has no method \"{}\"", type->name, c.method),
                           false;
                }
                if (method->arg == ArgKind::None && c.argument) {
                    return error = fmt::format("{}.{} takes no argument", type->name, c.method),
                           false;
                }
                if (method->arg != ArgKind::None && !c.argument) {
                    return error = fmt::format("{}.{} takes {}", type->name, c.method,
                                               ToString(method->arg)),
                           false;
                }
                MethodArg arg;
                if (c.argument && !ParseMethodArg(method->arg, *c.argument, arg, error)) {
                    error = fmt::format("{}.{}: {}", type->name, c.method, error);
                    return false;
                }
                return true;
            },
            [&](const cmd::Set& c) {
                const TypeInfo* type = Registry::Instance().Find(c.member.component.type);
                if (!type) {
                    return error = fmt::format("unknown type \"{}\"", c.member.component.type),
                           false;
                }
                if (c.member.element) {
                    return error = std::string("set takes a whole field, not one element"), false;
                }
                if (type->FindStatic(c.member.name)) return true;
                if (type->IsComponent() && type->FindField(c.member.name)) return true;
                return error = fmt::format("{} has no field or process-wide value \"{}\"",
                                           type->name, c.member.name),
                       false;
            },
            [&](const cmd::Expect& c) { return ValidateExpr(c.expr, error); },
            [&](const auto&) { return true; },
        },
        command.body);
}

// ----- Evaluation --------------------------------------------------------------------------------

std::optional<std::string> ScriptRunner::Evaluate(const Expr& expr, std::string& error) const {
    Engine& engine = engine_;
    World& world = engine.GetWorld();
    using K = Expr::Kind;

    auto component = [&](const ComponentSelector& sel) -> Component* {
        const TypeInfo* type = Registry::Instance().Find(sel.type);
        Component* c =
            type ? world.FindComponent(*type, static_cast<std::size_t>(sel.index)) : nullptr;
        if (!c) error = fmt::format("there is no live {}#{}", sel.type, sel.index);
        return c;
    };
    auto referenced = [&](const MemberSelector& m, bool& found) -> SceneObject* {
        found = false;
        Component* c = component(m.component);
        if (!c) return nullptr;
        const FieldInfo* field = c->Type()->FindField(m.name);
        found = true;
        std::optional<std::size_t> element;
        if (m.element) element = static_cast<std::size_t>(*m.element);
        return field->referenced(c, element);
    };
    auto textOf = [](const SceneObject* o) -> std::string {
        if (!o) return "null";
        const Text* text = o->GetComponent<Text>();
        return text ? text->GetText() : "(no text)";
    };

    switch (expr.kind) {
        case K::Pref: {
            PrefStore& prefs = engine.Prefs();
            switch (expr.prefKind) {
                case PrefKind::Int:
                    return std::to_string(prefs.GetInt(expr.key));
                case PrefKind::Float:
                    return detail::FloatText(prefs.GetFloat(expr.key));
                case PrefKind::String:
                    return prefs.GetString(expr.key);
            }
            return std::nullopt;
        }
        case K::HasKey:
            return engine.Prefs().HasKey(expr.key) ? "true" : "false";
        case K::Static:
            return Registry::Instance()
                .Find(expr.member.component.type)
                ->FindStatic(expr.member.name)
                ->toText(world);
        case K::Field: {
            Component* c = component(expr.member.component);
            if (!c) return std::nullopt;
            const FieldInfo* field = c->Type()->FindField(expr.member.name);
            if (expr.member.element)
                return field->elementText(c, static_cast<std::size_t>(*expr.member.element));
            return field->toText(c);
        }
        case K::FieldText: {
            bool found = false;
            SceneObject* o = referenced(expr.member, found);
            if (!found) return std::nullopt;
            return textOf(o);
        }
        case K::FieldActive: {
            bool found = false;
            SceneObject* o = referenced(expr.member, found);
            if (!found) return std::nullopt;
            return o ? (o->ActiveInHierarchy() ? "true" : "false") : "null";
        }
        case K::PathText: {
            SceneObject* o = world.FindByPath(expr.path, /*includeInactive=*/true);
            return o ? textOf(o) : "missing";
        }
        case K::PathActive: {
            SceneObject* o = world.FindByPath(expr.path, /*includeInactive=*/true);
            return o ? (o->ActiveInHierarchy() ? "true" : "false") : "missing";
        }
        case K::Count:
            return std::to_string(
                world.CountComponents(*Registry::Instance().Find(expr.member.component.type)));
        case K::Position:
        case K::Euler: {
            Component* c = component(expr.member.component);
            if (!c) return std::nullopt;
            const Transform& t = c->GetTransform();
            return VectorText(expr.kind == K::Position ? t.Position() : t.EulerAngles());
        }
        case K::PathPosition:
        case K::PathEuler: {
            SceneObject* o = world.FindByPath(expr.path, /*includeInactive=*/true);
            if (!o) {
                error = fmt::format("there is no object at \"{}\"", expr.path);
                return std::nullopt;
            }
            return VectorText(expr.kind == K::PathPosition ? o->transform.Position()
                                                           : o->transform.EulerAngles());
        }
        case K::Ad:
            return InstalledExtensions().adValue(expr, error);
        case K::Volume:
            return detail::FloatText(engine.Audio().Volume());
        case K::TimeScale:
            return detail::FloatText(world.GetTime().TimeScale());
        case K::Scene:
            return engine.Scenes().ActiveScene().name;
        case K::SceneIndex:
            return std::to_string(engine.Scenes().ActiveScene().buildIndex);
        case K::Frame:
            return std::to_string(world.GetTime().FrameCount());
        case K::Time:
            return fmt::format("{}", world.GetTime().GameTime());
        case K::Log:
            return std::string("(the log)");
        case K::LogCount:
            return std::to_string(Log::Count(expr.key));
    }
    return std::nullopt;
}

// ----- Running -----------------------------------------------------------------------------------

int ScriptRunner::Run(const Script& script) {
    for (const Command& command : script.commands) {
        if (const auto* expect = std::get_if<cmd::Expect>(&command.body)) {
            if (!Check(script, command, *expect)) return 1;
            continue;
        }
        std::string error;
        const bool done = Execute(command, error);
        // The command may have changed what the interface shows, between frames.
        engine_.Interface().Invalidate();
        if (!done) {
            out_ << fmt::format("{}:{}: {}\n    {}\n", script.file, command.line, error,
                                command.lineText);
            return 1;
        }
    }
    out_ << fmt::format("{}: {} expectation{} held\n", script.file, expectations_,
                        expectations_ == 1 ? "" : "s");
    return 0;
}

bool ScriptRunner::Check(const Script& script, const Command& command, const cmd::Expect& expect) {
    ++expectations_;
    std::string error;
    std::optional<std::string> actual;
    bool holds = false;
    if (expect.expr.kind == Expr::Kind::Log) {
        holds = Log::Contains(expect.value);
        actual = holds ? "a line containing it" : "no line containing it";
    } else {
        actual = Evaluate(expect.expr, error);
        if (actual) holds = CompareValues(*actual, expect.op, expect.value, error);
    }
    if (holds) return true;
    out_ << fmt::format("{}:{}: expectation failed\n    {}\n", script.file, command.line,
                        command.lineText);
    out_ << fmt::format("  expression: {}\n  wanted:     {} \"{}\"\n  actual:     {}\n",
                        expect.expr.text, ToString(expect.op), expect.value,
                        actual ? "\"" + *actual + "\"" : "(none)");
    if (!error.empty()) out_ << "  because:    " << error << "\n";
    return false;
}

bool ScriptRunner::Execute(const Command& command, std::string& error) {
    Engine& engine = engine_;
    World& world = engine.GetWorld();
    auto findActive = [&](const std::string& path, const char* what) -> SceneObject* {
        SceneObject* o = world.FindByPath(path, /*includeInactive=*/true);
        if (!o) {
            error = fmt::format("{}: there is no object at \"{}\"", what, path);
        } else if (!o->ActiveInHierarchy()) {
            error = fmt::format("{}: \"{}\" is not active", what, path);
            o = nullptr;
        }
        return o;
    };
    auto runFrames = [&](long count) {
        for (long i = 0; i < count; ++i)
            engine.Step();
    };
    return std::visit(
        Overloaded{
            [&](const cmd::PrefsClear&) {
                engine.Prefs().DeleteAll();
                return engine.Prefs().Save();
            },
            [&](const cmd::PrefsSet& c) {
                PrefStore& prefs = engine.Prefs();
                switch (c.kind) {
                    case PrefKind::Int:
                        prefs.SetInt(c.key, std::stoi(c.value));
                        break;
                    case PrefKind::Float:
                        prefs.SetFloat(c.key, std::stof(c.value));
                        break;
                    case PrefKind::String:
                        prefs.SetString(c.key, c.value);
                        break;
                }
                return true;
            },
            [&](const cmd::PrefsDelete& c) {
                engine.Prefs().DeleteKey(c.key);
                return true;
            },
            [&](const cmd::Network& c) {
                engine.GetApp().SetReachabilityOverride(ParseReachability(c.state));
                return true;
            },
            [&](const cmd::Ads& c) { return InstalledExtensions().ads(c, error); },
            [&](const cmd::Autopilot& c) { return InstalledExtensions().autopilot(c.on, error); },
            [&](const cmd::Screenshot& c) {
                return InstalledExtensions().screenshot(c.file, error);
            },
            [&](const cmd::Load& c) {
                if (engine.Scenes().LoadNow(c.scene)) return true;
                return error =
                           fmt::format("scene \"{}\" could not be loaded (see the log)", c.scene),
                       false;
            },
            [&](const cmd::LoadIndex& c) {
                if (engine.Scenes().LoadNow(c.index)) return true;
                return error = fmt::format("build index {} could not be loaded", c.index), false;
            },
            [&](const cmd::Frames& c) {
                runFrames(c.count);
                return true;
            },
            [&](const cmd::Seconds& c) {
                runFrames(std::lround(std::ceil(c.seconds / engine.FrameTime() - 1e-9)));
                return true;
            },
            [&](const cmd::FrameTime& c) {
                engine.SetFrameTime(c.seconds);
                return true;
            },
            [&](const cmd::KeyDown& c) {
                engine.Scripted().KeyDown(*KeyFromName(c.key));
                return true;
            },
            [&](const cmd::KeyUp& c) {
                engine.Scripted().KeyUp(*KeyFromName(c.key));
                return true;
            },
            [&](const cmd::Axis& c) {
                engine.Scripted().Axis(c.name, c.value);
                return true;
            },
            [&](const cmd::Button& c) {
                engine.Scripted().Button(c.name, c.down);
                return true;
            },
            [&](const cmd::Click& c) {
                // A press at the button's centre, through the same hit test as a finger: what
                // covers the button there takes the press, and the line fails.
                SceneObject* o = findActive(c.path, "click");
                return o && engine.Interface().Press(*o, Interface::PressKind::Click, error);
            },
            [&](const cmd::Toggle& c) {
                SceneObject* o = findActive(c.path, "toggle");
                if (!o || !engine.Interface().Press(*o, Interface::PressKind::Toggle, error))
                    return false;
                auto* toggle = o->GetComponent<engine::Toggle>();
                if (toggle->interactable) toggle->SetIsOn(c.on);
                return true;
            },
            [&](const cmd::Drag& c) {
                SceneObject* o = findActive(c.path, "drag");
                if (!o || !engine.Interface().Press(*o, Interface::PressKind::Drag, error))
                    return false;
                auto* scroll = o->GetComponent<ScrollRect>();
                if (c.begin) {
                    scroll->BeginDrag();
                } else {
                    scroll->EndDrag();
                }
                return true;
            },
            [&](const cmd::Call& c) {
                const TypeInfo* type = Registry::Instance().Find(c.component.type);
                Component* target =
                    world.FindComponent(*type, static_cast<std::size_t>(c.component.index));
                if (!target) {
                    return error = fmt::format("call: there is no live {}#{}", c.component.type,
                                               c.component.index),
                           false;
                }
                const MethodInfo* method = type->FindMethod(c.method);
                MethodArg arg;
                if (c.argument && !ParseMethodArg(method->arg, *c.argument, arg, error))
                    return false;
                method->invoke(*target, arg);
                return true;
            },
            [&](const cmd::Set& c) {
                const TypeInfo* type = Registry::Instance().Find(c.member.component.type);
                if (const StaticInfo* s = type->FindStatic(c.member.name)) {
                    if (s->fromText(world, c.value, error)) return true;
                    error = fmt::format("set {}.{}: {}", type->name, c.member.name, error);
                    return false;
                }
                Component* target =
                    world.FindComponent(*type, static_cast<std::size_t>(c.member.component.index));
                if (!target) {
                    return error = fmt::format("set: there is no live {}#{}", type->name,
                                               c.member.component.index),
                           false;
                }
                if (type->FindField(c.member.name)->fromText(target, c.value, error)) return true;
                error = fmt::format("set {}.{}: {}", type->name, c.member.name, error);
                return false;
            },
            [&](const cmd::Dump& c) {
                Dump(c.file);
                return true;
            },
            [&](const cmd::Expect&) { return true; },
        },
        command.body);
}

}  // namespace engine::automation
