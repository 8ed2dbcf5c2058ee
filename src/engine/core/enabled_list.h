#pragma once
// The components of one type that are enabled on active objects in a world, kept up to date as
// they come and go, so that per-frame code (a renderer, a particle system) never searches the
// world for them. The list lives among the world's services; the order is not kept.
//
//   class MeshRenderer : public Component {
//       void OnEnable() override { listed_.Join(*this); }
//       void OnDisable() override { listed_.Leave(); }
//       EnabledList<MeshRenderer>::Entry listed_;
//   };
//   for (MeshRenderer* r : EnabledList<MeshRenderer>::Of(world)) ...
//
// Joining and leaving cost the same however many there are (leaving swaps with the last one).

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class EnabledList {
public:
    // The world's enabled ones (empty when none ever joined).
    static const std::vector<T*>& Of(const World& world) {
        static const std::vector<T*> none;
        const auto* list = world.GetServices().template Find<EnabledList<T>>();
        return list ? list->items_ : none;
    }

    // A component's place in its world's list: joined while enabled.
    class Entry {
    public:
        Entry() = default;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // A component freed some other way than through the world must not stay listed.
        ~Entry() { Leave(); }

        void Join(T& self) {
            if (list_) return;
            list_ = &self.GetWorld().GetServices().template FindOrEmplace<EnabledList<T>>();
            index_ = list_->items_.size();
            list_->items_.push_back(&self);
            list_->entries_.push_back(this);
        }
        void Leave() {
            if (!list_) return;
            EnabledList& list = *list_;
            list.items_[index_] = list.items_.back();
            list.entries_[index_] = list.entries_.back();
            list.entries_[index_]->index_ = index_;
            list.items_.pop_back();
            list.entries_.pop_back();
            list_ = nullptr;
        }
        bool Listed() const { return list_ != nullptr; }

    private:
        EnabledList* list_ = nullptr;
        std::size_t index_ = 0;
    };

private:
    std::vector<T*> items_;
    std::vector<Entry*> entries_;  // items_[i]'s entry, to tell the one moved where it went
};

}  // namespace engine
