/*
 * Builds the tester's window and keeps its texts current. A press on one of its buttons reaches an
 * AdInspectorButtons component by method name; that component finds the world's AdInspector and
 * hands it the network of its row, and the inspector changes a backend setting and rewrites the
 * texts. Two frame loop systems drive the rest: one tests the key, the other counts time towards
 * the next refresh. Build makes the objects and stores refs to the texts, which the Refresh
 * methods then fill from AdBackend, so Build has to come first and both sides must index networks
 * and formats alike.
 */
#include "packages/ads/ad_inspector.h"

#include <algorithm>
#include <iterator>
#include <typeindex>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "packages/ads/ad_backend.h"

namespace ads {

// The targets of the inspector's buttons: one on each network's row, and one on the window for
// its close button.
class AdInspectorButtons : public engine::Component {
public:
    // Position in kNetworks, set by Build for each row. The window's own component leaves it at 0,
    // because Close does not look at it.
    std::int32_t network = 0;

    void Fill(float fill) {
        if (AdInspector* inspector = Inspector()) inspector->SetFill(Row(), fill);
    }
    void LatencyDown() {
        if (AdInspector* inspector = Inspector())
            inspector->ChangeLatency(Row(), -AdInspector::kLatencyStep);
    }
    void LatencyUp() {
        if (AdInspector* inspector = Inspector())
            inspector->ChangeLatency(Row(), AdInspector::kLatencyStep);
    }
    void Offline() {
        if (AdInspector* inspector = Inspector()) inspector->ToggleOffline(Row());
    }
    void Close() {
        if (AdInspector* inspector = Inspector()) inspector->Close();
    }

private:
    AdInspector* Inspector() const { return AdInspector::Find(GetWorld()); }
    // The index is a plain registered field, so it is clamped before the lookup. A negative value
    // first becomes a huge unsigned one: -1 ends at kNetworkCount - 1 and picks the last network,
    // not the first.
    Network Row() const {
        return kNetworks[std::clamp<std::size_t>(static_cast<std::size_t>(network), 0,
                                                 kNetworkCount - 1)];
    }
};

// MakeButton names its click method with a string, so a name changed here must change in Build's
// calls too.
HS_REGISTER_TYPE(AdInspectorButtons) {
    type.Field("network", &AdInspectorButtons::network)
        .Method("Fill", &AdInspectorButtons::Fill)
        .Method("LatencyDown", &AdInspectorButtons::LatencyDown)
        .Method("LatencyUp", &AdInspectorButtons::LatencyUp)
        .Method("Offline", &AdInspectorButtons::Offline)
        .Method("Close", &AdInspectorButtons::Close);
}

namespace {

constexpr int kUiLayer = 5;
constexpr float kWindowWidth = 1880.0f;
constexpr float kWindowHeight = 1040.0f;
// The columns of a network's row, in the window's units from its left edge.
constexpr float kNameX = 20.0f;
// Format columns start at 210, 510 and 810 for the indexes 0 to 2. The fill column starts at 1110,
// so a fourth format would run into it unless the columns to the right move.
constexpr float kFormatX = 210.0f;
constexpr float kFormatStride = 300.0f;
constexpr float kFillX = 1110.0f;
constexpr float kLatencyX = 1465.0f;
constexpr float kOfflineX = 1720.0f;
constexpr float kRowsY = 140.0f;
constexpr float kRowStride = 100.0f;
// Rows are 90 high and 100 apart from 140 on, so the row with index 4 ends at 630, just above the
// lists. One more network would overlap the list headers.
constexpr float kListsY = 650.0f;
constexpr float kLineHeight = 27.0f;
constexpr float kJournalX = 950.0f;
// Runs parallel to kFillLabels: Build walks both with one index and takes the count from this
// array, so they must keep the same length and order.
constexpr float kFills[] = {0.0f, 0.5f, 1.0f};
constexpr const char* kFillLabels[] = {"0", ".5", "1"};

engine::SceneObject& Child(engine::World& world, engine::SceneObject& parent, std::string name) {
    engine::SceneObject& object =
        world.CreateObject(std::move(name), engine::kPersistentScene, &parent.transform);
    object.SetLayer(kUiLayer);
    return object;
}

// A rect at (x, y) from the window's top-left corner, y downwards, as a designer measures it.
void Place(engine::SceneObject& object, float x, float y, float width, float height) {
    // Both anchors and the pivot sit at the parent's top-left corner, where the interface's y
    // grows upwards, hence the minus: a label at (720, 15) gets the position (720, -15). The
    // parent may be a row, in which case the coordinates count from that row's corner.
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {x, -y};
    rect.sizeDelta = {width, height};
}

engine::Text& Label(engine::World& world, engine::SceneObject& parent, std::string name, float x,
                    float y, float width, float height, int fontSize, std::string_view text,
                    std::int32_t alignment = engine::Text::kAlignLeft) {
    engine::SceneObject& object = Child(world, parent, std::move(name));
    Place(object, x, y, width, height);
    auto& label = object.AddComponent<engine::Text>();
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.SetText(text);
    return label;
}

// Returns the caption and not the button, so that a caller can rewrite it later, as RefreshRow
// does with the offline button. The method must be one registered for AdInspectorButtons, and the
// argument is passed to it on a click.
engine::Text& MakeButton(engine::World& world, engine::SceneObject& parent,
                         AdInspectorButtons& target, std::string name, std::string_view label,
                         float x, float y, float width, const char* method,
                         engine::MethodArg argument = {}) {
    constexpr float kHeight = 60.0f;
    engine::SceneObject& object = Child(world, parent, std::move(name));
    Place(object, x, y, width, kHeight);
    auto& image = object.AddComponent<engine::Image>();
    image.color = {0.2f, 0.5f, 0.9f, 1.0f};
    image.cornerRadius = 12.0f;
    image.outlineWidth = 2.0f;
    image.outlineColor = {0.85f, 0.93f, 1.0f, 1.0f};
    object.AddComponent<engine::Button>().onClick.Add(target, method, std::move(argument));
    engine::SceneObject& text = Child(world, object, "Label");
    auto& rect = text.AddComponent<engine::RectTransform>();
    // The caption's anchors span the whole button and the size delta is zero, so it takes the
    // button's size whatever width was asked for.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& caption = text.AddComponent<engine::Text>();
    caption.fontSize = 24;
    caption.SetText(label);
    return caption;
}

}  // namespace

AdInspector& AdInspector::Install(engine::World& world) {
    return world.GetServices().FindOrEmplace<AdInspector>(world);
}

// Gives null in a world where Install has not run, which is why the button methods test the result
// before using it.
AdInspector* AdInspector::Find(engine::World& world) {
    return world.GetServices().Find<AdInspector>();
}

AdInspector::AdInspector(engine::World& world) : world_(world) {
    // A world without a frame loop still gets an inspector: Open, Close and the setters work, but
    // there is no key and no timed refresh. The pointer is kept for the destructor, so the loop
    // has to outlive the inspector.
    loop_ = world.GetServices().Find<engine::FrameLoop>();
    if (!loop_) return;
    // In the Input phase, after the poll: the interface has not taken the keys yet, and function
    // keys stay the tester's even while an overlay holds the input.
    keySystem_ =
        loop_->Add(engine::FramePhase::Input, "ads: F4 opens the inspector", [this](float) {
            // Looked up on every run and not stored, so a world without Input merely leaves the
            // key without effect.
            const auto* input = world_.GetServices().Find<engine::Input>();
            if (input && input->GetKeyDown(engine::Key::F4)) Toggle();
        });
    // After the frame's events and the components' work, so the texts tell this frame's state.
    textSystem_ = loop_->Add(engine::FramePhase::LateUpdate, "ads: inspector texts",
                             [this](float seconds) { Tick(seconds); });
}

// Both systems capture this, so they must leave the loop before the inspector goes. Without a loop
// neither was added and there is nothing to remove.
AdInspector::~AdInspector() {
    if (!loop_) return;
    loop_->Remove(keySystem_);
    loop_->Remove(textSystem_);
}

// Set by Build and left alone by Close, so a non-null result does not mean that the window is
// showing; IsOpen tells that.
engine::SceneObject* AdInspector::Window() const {
    return window_.Get();
}

// Build does its work on the first call and returns early after that. The texts are rewritten at
// once, since they may be as old as the last time the window was open, and the timer restarts so
// that the next refresh comes a full interval later.
void AdInspector::Open() {
    Build();
    if (!root_) return;
    open_ = true;
    root_->SetActive(true);
    Refresh();
    sinceRefresh_ = 0.0;
}

void AdInspector::Close() {
    open_ = false;
    if (root_) root_->SetActive(false);
}

void AdInspector::Toggle() {
    if (open_) {
        Close();
    } else {
        Open();
    }
}

// The backend takes settings as text, so the number is formatted first, 0.5 becoming "0.5". If the
// backend refuses, its message is logged and the refresh shows the value still in force.
void AdInspector::SetFill(Network network, float fill) {
    std::string error;
    if (!AdBackend::Of(world_).ChangeSetting(network, "fill", fmt::format("{}", fill), error))
        engine::Log::Warning("ad inspector: " + error);
    if (open_) Refresh();
}

void AdInspector::ChangeLatency(Network network, double by) {
    AdBackend& backend = AdBackend::Of(world_);
    // Latency stops at zero: a step of -0.5 from 0.3 gives 0 and not -0.2. A step up then leads to
    // 0.5, so down followed by up does not restore a value smaller than one step.
    const double latency = std::max(0.0, backend.Settings(network).latency + by);
    std::string error;
    if (!backend.ChangeSetting(network, "latency", fmt::format("{}", latency), error))
        engine::Log::Warning("ad inspector: " + error);
    if (open_) Refresh();
}

void AdInspector::ToggleOffline(Network network) {
    AdBackend& backend = AdBackend::Of(world_);
    std::string error;
    // The word names the new state, the opposite of the current one: a network that is offline
    // gets "off", which brings it back online.
    if (!backend.ChangeSetting(network, "offline", backend.Settings(network).offline ? "off" : "on",
                               error))
        engine::Log::Warning("ad inspector: " + error);
    if (open_) Refresh();
}

void AdInspector::Tick(float seconds) {
    if (!open_) return;
    sinceRefresh_ += seconds;
    // The tiny tolerance lets a sum of frame times that rounding left a hair under the interval
    // still count as reached. The timer then restarts from zero and drops any excess, so frames of
    // 0.1 s refresh every 0.3 s, not every 0.25 s.
    if (sinceRefresh_ + 1e-9 < kRefreshSeconds) return;
    sinceRefresh_ = 0.0;
    Refresh();
}

// Makes every object of the window once and leaves the root inactive; Open switches it on. Texts
// that change later are created empty and their refs stored, while headers and fixed captions are
// written here and not kept.
void AdInspector::Build() {
    if (root_) return;
    engine::SceneObject& root = world_.CreateObject("AdInspector", engine::kPersistentScene);
    root.SetLayer(kUiLayer);
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    rootRect.anchorMin = rootRect.anchorMax = {0.0f, 0.0f};
    rootRect.sizeDelta = {1920.0f, 1080.0f};
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    root_ = &root;

    engine::SceneObject& window = Child(world_, root, "Window");
    auto& windowRect = window.AddComponent<engine::RectTransform>();
    windowRect.sizeDelta = {kWindowWidth, kWindowHeight};
    auto& backdrop = window.AddComponent<engine::Image>();
    backdrop.color = {0.04f, 0.05f, 0.08f, 0.9f};
    backdrop.cornerRadius = 16.0f;
    backdrop.outlineWidth = 2.0f;
    backdrop.outlineColor = {0.4f, 0.45f, 0.55f, 1.0f};
    auto& windowButtons = window.AddComponent<AdInspectorButtons>();
    window_ = &window;

    Label(world_, window, "Title", 20.0f, 15.0f, 700.0f, 60.0f, 44, "AD INSPECTOR");
    clock_ = &Label(world_, window, "Clock", 720.0f, 15.0f, 700.0f, 60.0f, 28, "");
    MakeButton(world_, window, windowButtons, "Close", "CLOSE (F4)", 1680.0f, 15.0f, 180.0f,
               "Close");

    Label(world_, window, "NetworkHeader", kNameX, 90.0f, 180.0f, 40.0f, 24, "NETWORK");
    for (const Format format : kFormats) {
        const float x = kFormatX + kFormatStride * static_cast<float>(IndexOf(format));
        Label(world_, window, fmt::format("{}Header", ToString(format)), x, 90.0f, 290.0f, 40.0f,
              24, ToString(format));
    }
    Label(world_, window, "FillHeader", kFillX, 90.0f, 340.0f, 40.0f, 24, "fill");
    Label(world_, window, "LatencyHeader", kLatencyX, 90.0f, 240.0f, 40.0f, 24, "latency");
    Label(world_, window, "OfflineHeader", kOfflineX, 90.0f, 140.0f, 40.0f, 24, "servers");

    for (const Network network : kNetworks) {
        const std::size_t i = IndexOf(network);
        const float y = kRowsY + kRowStride * static_cast<float>(i);
        engine::SceneObject& row = Child(world_, window, DisplayName(network));
        // The row starts at the window's left edge and has its full width, so the column constants
        // hold for the row's children as well. Their y counts from the top of the row.
        Place(row, 0.0f, y, kWindowWidth, 90.0f);
        auto& buttons = row.AddComponent<AdInspectorButtons>();
        // Row() reads this back as a position in kNetworks, so IndexOf has to agree with the order
        // of that array. If they differed, a button would change another network than the one
        // named on its row.
        buttons.network = static_cast<std::int32_t>(i);
        Row& r = rows_[i];
        Label(world_, row, "Name", kNameX, 0.0f, 180.0f, 90.0f, 32, DisplayName(network));
        for (const Format format : kFormats) {
            const float x = kFormatX + kFormatStride * static_cast<float>(IndexOf(format));
            r.formats[IndexOf(format)] =
                &Label(world_, row, ToString(format), x, 0.0f, 290.0f, 90.0f, 22, "");
        }
        r.fill = &Label(world_, row, "Fill", kFillX, 0.0f, 100.0f, 90.0f, 26, "");
        // Buttons start at 1215, 1295 and 1375 and are 72 wide, so the last ends at 1447, before
        // the latency column at 1465.
        for (std::size_t f = 0; f < std::size(kFills); ++f) {
            MakeButton(world_, row, buttons, fmt::format("Fill{}", kFillLabels[f]), kFillLabels[f],
                       kFillX + 105.0f + 80.0f * static_cast<float>(f), 15.0f, 72.0f, "Fill",
                       kFills[f]);
        }
        r.latency = &Label(world_, row, "Latency", kLatencyX, 0.0f, 110.0f, 90.0f, 26, "");
        MakeButton(world_, row, buttons, "LatencyDown", "-", kLatencyX + 115.0f, 15.0f, 60.0f,
                   "LatencyDown");
        MakeButton(world_, row, buttons, "LatencyUp", "+", kLatencyX + 180.0f, 15.0f, 60.0f,
                   "LatencyUp");
        // The caption doubles as the display of the state, so it starts empty and RefreshRow
        // writes it.
        r.offline =
            &MakeButton(world_, row, buttons, "Offline", "", kOfflineX, 15.0f, 140.0f, "Offline");
    }

    Label(world_, window, "PendingHeader", 20.0f, kListsY, 900.0f, 40.0f, 26,
          "PENDING: network requests and timers, delayed calls");
    Label(world_, window, "JournalHeader", kJournalX, kListsY, 900.0f, 40.0f, 26, "LAST EVENTS");
    for (std::size_t line = 0; line < kListLines; ++line) {
        // The first line is at 695 and the twelfth at 992, ending at 1019 inside the window's
        // 1040. A larger kListLines needs a taller window or a smaller line height.
        const float y = kListsY + 45.0f + kLineHeight * static_cast<float>(line);
        pending_[line] = &Label(world_, window, fmt::format("Pending{}", line), 20.0f, y, 900.0f,
                                kLineHeight, 20, "");
        journal_[line] = &Label(world_, window, fmt::format("Event{}", line), kJournalX, y, 910.0f,
                                kLineHeight, 20, "");
    }
    root.SetActive(false);
}

// Rewrites every changing text from the backend's current state. The helpers all build their
// strings in scratch_, so each one clears it before writing and hands the result to its text
// before the next begins.
void AdInspector::Refresh() {
    const AdBackend& backend = AdBackend::Of(world_);
    if (clock_) {
        scratch_.clear();
        fmt::format_to(std::back_inserter(scratch_), "ad time {:.1f} s", backend.Now());
        clock_->SetText(scratch_);
    }
    for (const Network network : kNetworks)
        RefreshRow(network);
    RefreshPending();
    RefreshJournal();
}

void AdInspector::RefreshRow(Network network) {
    const AdBackend& backend = AdBackend::Of(world_);
    Row& row = rows_[IndexOf(network)];
    for (const Format format : kFormats) {
        engine::Text* cell = row.formats[IndexOf(format)].Get();
        if (!cell) continue;
        const bool ready = backend.AnyReady(network, format);
        const bool shown = backend.AnyVisible(network, format);
        const std::size_t waiting = backend.PendingRequests(network, format);
        const AdBackend::Activity& a = backend.ActivityOf(network, format);
        scratch_.clear();
        // The iterator appends to the string, so the same one can serve several format calls in a
        // row. A cell may read "ready, 2 waiting" with "loads 5  shows 3  hides 2" below it.
        auto out = std::back_inserter(scratch_);
        fmt::format_to(out, "{}",
                       ready && shown ? "ready, on screen"
                       : ready        ? "ready"
                       : shown        ? "on screen"
                                      : "not ready");
        if (waiting > 0) fmt::format_to(out, ", {} waiting", waiting);
        fmt::format_to(out, "\nloads {}  shows {}  hides {}", a.loads, a.shows, a.hides);
        cell->SetText(scratch_);
    }
    const NetworkSettings& s = backend.Settings(network);
    if (engine::Text* fill = row.fill.Get()) {
        scratch_.clear();
        // Two significant digits, so 0.5 shows as "0.5" and 0.333 as "0.33". The display is
        // rounded; the setting itself is not.
        fmt::format_to(std::back_inserter(scratch_), "{:.2g}", s.fill);
        fill->SetText(scratch_);
    }
    if (engine::Text* latency = row.latency.Get()) {
        scratch_.clear();
        fmt::format_to(std::back_inserter(scratch_), "{:.1f} s", s.latency);
        latency->SetText(scratch_);
    }
    if (engine::Text* offline = row.offline.Get())
        offline->SetText(s.offline ? "OFFLINE" : "online");
}

// Lists the backend's timers first and the world's delayed calls after them. The two groups are
// not merged by time, because they count on different clocks, which each line names at its end.
void AdInspector::RefreshPending() {
    const AdBackend& backend = AdBackend::Of(world_);
    std::size_t line = 0;
    std::size_t more = 0;
    // `format` writes one line into the scratch text.
    const auto write = [&](const auto& format) {
        // Entries beyond the last line are counted but not formatted. So more can be above zero
        // only when line has reached kListLines.
        if (line >= kListLines) {
            ++more;
            return;
        }
        scratch_.clear();
        format(std::back_inserter(scratch_));
        if (engine::Text* text = pending_[line].Get()) text->SetText(scratch_);
        ++line;
    };
    for (const AdBackend::PendingTimer& timer : backend.PendingTimers()) {
        write([&](auto out) {
            fmt::format_to(out, "{:5.1f} s  {} (ad time)", timer.secondsLeft, timer.what);
        });
    }
    world_.Invokes().ForEachPending(
        [&](engine::ObjectId target, const engine::MethodInfo& method, double secondsLeft) {
            const engine::Component* component = world_.ResolveComponent(target);
            // A call whose target no longer resolves to a component is left out altogether: it
            // takes no line and is not counted in the remainder.
            if (!component) return;
            // The lookup goes by the component's dynamic type, so the line names the derived
            // class; a type without a registry entry shows as "?".
            const engine::TypeInfo* type =
                engine::Registry::Instance().Find(std::type_index(typeid(*component)));
            write([&](auto out) {
                fmt::format_to(out, "{:5.1f} s  {}.{} on \"{}\" (game time)", secondsLeft,
                               type ? std::string_view(type->name) : std::string_view("?"),
                               method.name, component->GetObject().Name());
            });
        });
    if (line == 0 && kListLines > 0) {
        if (engine::Text* text = pending_[0].Get()) text->SetText("nothing pending");
        line = 1;
    }
    // The notice replaces the entry on the last line, so that entry joins the count. With 15
    // entries, 12 are written and more is 3; the last line then reads "... and 4 more", and 11
    // stay visible.
    if (more > 0 && line > 0) {
        scratch_.clear();
        fmt::format_to(std::back_inserter(scratch_), "... and {} more", more + 1);
        if (engine::Text* text = pending_[kListLines - 1].Get()) text->SetText(scratch_);
    }
    // Blanks the lines this pass did not reach, which would otherwise keep entries from a longer
    // list of an earlier refresh.
    for (; line < kListLines; ++line) {
        if (engine::Text* text = pending_[line].Get()) text->SetText("");
    }
}

void AdInspector::RefreshJournal() {
    const AdBackend& backend = AdBackend::Of(world_);
    const auto& journal = backend.Journal();
    std::size_t line = 0;
    // Newest first.
    for (auto it = journal.rbegin(); it != journal.rend() && line < kListLines; ++it, ++line) {
        scratch_.clear();
        fmt::format_to(std::back_inserter(scratch_), "{:7.1f} s  {} {}: {}", it->time,
                       DisplayName(it->network), ToString(it->format), it->what);
        if (engine::Text* text = journal_[line].Get()) text->SetText(scratch_);
    }
    if (line == 0) {
        if (engine::Text* text = journal_[0].Get()) text->SetText("no events yet");
        // Counts the notice as a used line, so the loop below does not blank it.
        line = 1;
    }
    for (; line < kListLines; ++line) {
        if (engine::Text* text = journal_[line].Get()) text->SetText("");
    }
}

}  // namespace ads
