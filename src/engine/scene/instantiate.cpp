/*
 * Builds live objects from parsed scene data and hands back the root of a copied template.
 * BuildObjects creates the objects with their components, then applies the field values through an
 * ApplyContext, and calls World::Place last. The vector of new objects runs parallel to
 * data.objects, and parent links, reference lookups and cleanup all rest on that shared index. The
 * Instantiate overloads choose scene, placement and parent, then go through BuildCopy, which logs
 * a failed build and returns null.
 */
#include "engine/scene/instantiate.h"

#include <fmt/format.h>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/object_reference.h"
#include "engine/scene/scene_data.h"

namespace engine {
namespace {

// The application pass: references resolve to the objects just made from the same data.
class ApplyContext : public LoadContext {
public:
    // Keeps references to the data and the object vector, so both must outlive the context, and
    // the vector must be complete before a reference is resolved.
    ApplyContext(World& world, const TemplateData& data, const std::vector<SceneObject*>& objects,
                 AssetStore* assets)
        : world_(world), data_(data), objects_(objects), assets_(assets) {}

    bool Validating() const override { return false; }

    bool ResolveObject(std::string_view reference, SceneObject*& out, std::string& error) override {
        bool hostPath = false;
        // `scope` is set by BuildObjects before each fromJson call, so the same id can name one
        // object in a prefab's value and another in its host's.
        const int index = ResolveReference(data_, scope, reference, error, &hostPath);
        if (index >= 0) {
            out = objects_[static_cast<std::size_t>(index)];
            return true;
        }
        // A template made at run time names objects of the scene it joins by their path.
        if (hostPath) out = world_.FindByPath(reference.substr(1), /*includeInactive=*/true);
        return out != nullptr;
    }

    bool ResolveComponent(std::string_view id, std::string_view typeName, Component*& out,
                          std::string& error) override {
        // Must start as null: ResolveObject leaves it alone when an id is not found, and then
        // tests it for its result.
        SceneObject* object = nullptr;
        if (!ResolveObject(id, object, error)) return false;
        // Without a type name the object's first component is taken; an object that has none ends
        // in the error below, as does an unregistered type name.
        if (typeName.empty()) {
            out = object->Components().empty() ? nullptr : object->Components().front().get();
        } else {
            const TypeInfo* type = Registry::Instance().Find(typeName);
            out = type ? object->GetComponent(*type) : nullptr;
        }
        if (!out) {
            error = fmt::format("object \"{}\" has no {} component", id,
                                typeName.empty() ? "" : typeName);
            return false;
        }
        return true;
    }

    bool ResolveTemplate(std::string_view name, ObjectTemplate& out, std::string& error) override {
        // Checking the data loaded every template it names, so this is a lookup in the cache.
        if (!assets_) return error = "this world has no asset store", false;
        return assets_->LoadTemplate(name, out, error);
    }

private:
    World& world_;
    const TemplateData& data_;
    const std::vector<SceneObject*>& objects_;
    AssetStore* assets_;
};

}  // namespace

std::vector<SceneObject*> BuildObjects(World& world, const TemplateData& data, int sceneId,
                                       std::string& error, const RootPlacement* placement,
                                       Transform* rootParent) {
    std::vector<SceneObject*> objects;
    objects.reserve(data.objects.size());
    for (const ObjectData& o : data.objects) {
        // Indexes the objects made so far, so a parent must come before its children in the data:
        // an object whose parent is 2 needs three objects already in the vector.
        Transform* parent =
            o.parent >= 0 ? &objects[static_cast<std::size_t>(o.parent)]->transform : rootParent;
        // With place=false the object stays out of the world's life cycle until Place below, so no
        // Awake runs while fields still hold their defaults.
        SceneObject& object = world.CreateObject(o.name, sceneId, parent, /*place=*/false);
        object.SetTag(o.tag);
        object.SetLayer(o.layer);
        object.SetActive(o.active);
        // A given placement replaces position and rotation of parentless entries alone; their
        // scale still comes from the data.
        if (placement && o.parent < 0) {
            object.transform.SetLocalPosition(placement->position);
            object.transform.SetLocalRotation(placement->rotation);
        } else {
            object.transform.SetLocalPosition(o.position);
            object.transform.SetLocalEulerAngles(o.rotation);
        }
        object.transform.SetLocalScale(o.scale);
        // Components are added in data order because the second pass pairs them with their
        // ComponentData by index.
        for (const ComponentData& c : o.components)
            world.AddComponent(object, *c.type);
        objects.push_back(&object);
    }
    // Fields wait for this second pass since a value may refer to an object listed later. The
    // store may be null, which matters only once a field names a template.
    ApplyContext ctx(world, data, objects, world.GetServices().Find<AssetStore>());
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        const ObjectData& o = data.objects[i];
        for (std::size_t c = 0; c < o.components.size(); ++c) {
            const ComponentData& cd = o.components[c];
            Component& component = *objects[i]->Components()[c];
            for (const FieldValue& value : cd.fields) {
                const FieldInfo* field = cd.type->FindField(value.name);
                std::string problem;
                ctx.scope = value.scope;
                if (field && field->fromJson(&component, value.value, ctx, problem)) continue;
                error = fmt::format("{}: object \"{}\" (id \"{}\"), component {}, field \"{}\": {}",
                                    data.file, o.name, o.id, cd.type->name, value.name,
                                    field ? problem : "unknown field");
                // Destroying the roots is enough, as every other object hangs below one of them.
                // The pointers are dead afterwards, hence the empty result.
                for (std::size_t m = 0; m < objects.size(); ++m) {
                    if (data.objects[m].parent < 0) world.DestroyImmediate(*objects[m]);
                }
                return {};
            }
        }
    }
    world.Place(objects);
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        // The flag counts only for an object without any parent, so a root hung under `rootParent`
        // is passed over.
        if (data.objects[i].persistent && data.objects[i].parent < 0 && !rootParent &&
            world.Resolve(objects[i]->Id())) {
            world.DontDestroyOnLoad(*objects[i]);
        }
    }
    return objects;
}

namespace {

// Builds a copy of `source` in `sceneId` and returns its root; nullptr (logged) when it cannot.
SceneObject* BuildCopy(World& world, const ObjectTemplate& source, int sceneId,
                       const RootPlacement* placement, Transform* parent) {
    // Has to come first, because source.Data() is dereferenced next.
    if (!source) {
        Log::Error("Instantiate was given an empty template");
        return nullptr;
    }
    const TemplateData& data = *source.Data();
    std::string error;
    std::vector<SceneObject*> objects =
        BuildObjects(world, data, sceneId, error, placement, parent);
    // Two cases end here: a failed field, which filled `error`, and a template without objects,
    // which left it empty and gets its own message.
    if (objects.empty()) {
        Log::Error(error.empty() ? fmt::format("template \"{}\" is empty", data.name) : error);
        return nullptr;
    }
    // Returns the first root in file order; further roots are built as well but not reported to
    // the caller.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (data.objects[i].parent < 0) return objects[i];
    }
    return objects.front();
}

}  // namespace

SceneObject* Instantiate(World& world, const ObjectTemplate& source, const Vector3& position,
                         const Quaternion& rotation) {
    // The root is placed before anything wakes, so Awake already sees the final position.
    const RootPlacement placement{position, rotation};
    return BuildCopy(world, source, world.ActiveSceneId(), &placement, nullptr);
}

SceneObject* Instantiate(World& world, const ObjectTemplate& source) {
    // Forwarded so that BuildCopy logs the empty template; it returns before the two default
    // values are read.
    if (!source) return Instantiate(world, source, {}, {});
    for (const ObjectData& o : source.Data()->objects) {
        if (o.parent < 0) {
            // The data holds Euler angles in degrees while a placement takes a quaternion, hence
            // the conversion.
            return Instantiate(world, source, o.position, QuaternionFromEuler(o.rotation));
        }
    }
    return nullptr;
}

// World and scene come from the parent's object. Passing no placement makes BuildObjects use the
// data's own position and rotation, which are local to `parent`.
SceneObject* Instantiate(const ObjectTemplate& source, Transform& parent) {
    SceneObject& host = parent.Object();
    return BuildCopy(host.GetWorld(), source, host.SceneId(), nullptr, &parent);
}

}  // namespace engine
