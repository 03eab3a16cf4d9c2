/*
 * Turns queued pointer events into a per-frame picture of mouse buttons, touches and axis motion.
 * BeginFrame drains PointerEvents into one process-wide State, and the query methods read from it,
 * so what they report stays put until the next BeginFrame. The Inject methods only post to that
 * same queue, so their effect is not visible at once. A finger can also drive mouse button 0 and
 * the mouse position, which is why touch handling writes button state too.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct State {
    bool rawMouse[Input::kMouseButtons] = {};  // the mouse device's own buttons
    bool held[Input::kMouseButtons] = {};      // button 0 also follows the primary finger
    bool down[Input::kMouseButtons] = {};
    bool up[Input::kMouseButtons] = {};
    Vector2 mousePosition;
    std::vector<Touch> touches;
    std::set<int> ignoredFingers;  // fingers put down while multi-touch was off and another was down
    int primaryFinger = -1;        // the finger acting as mouse button 0
    int primaryThisFrame = -1;     // the primary finger seen this frame, even if it lifted
    // In pixels, before axisScale is applied, so a new scale affects GetAxis at once.
    Vector2 axisDelta;
    // Events BeginFrame held back because their pointer had already changed phase that frame; the
    // next frame applies them first.
    std::vector<PointerEvent> deferred;
    bool multiTouch = true;
    float axisScale = Input::kDefaultAxisScale;
    std::set<std::string, std::less<>> reportedAxes;
};

// Built on the first call, so it exists even if another file's static initialiser gets here first.
State& S() {
    static State state;
    return state;
}

// Skips touches that lifted this frame but are still listed for readers. The result points into
// the touches vector, so adding or erasing a touch invalidates it.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

// Button 0 is held while the mouse's left button or the primary finger is down.
void SetHeld(int button, bool held) {
    State& s = S();
    // An unchanged value raises no edge: pressing the mouse while a finger already holds button 0
    // gives no second down, and up comes only when both are released.
    if (s.held[button] == held) return;
    s.held[button] = held;
    (held ? s.down : s.up)[button] = true;
}

void RefreshButtonZero() { SetHeld(0, S().rawMouse[0] || S().primaryFinger >= 0); }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().down[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().held[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().up[button]; }
Vector2 Input::MousePosition() { return S().mousePosition; }

float Input::GetAxis(std::string_view name) {
    State& s = S();
    if (name == "Mouse X") return s.axisDelta.x * s.axisScale;
    if (name == "Mouse Y") return s.axisDelta.y * s.axisScale;
    if (s.reportedAxes.find(name) == s.reportedAxes.end()) {
        s.reportedAxes.emplace(name);
        Log::Error("Input: no axis named \"{}\" (there are \"Mouse X\" and \"Mouse Y\")", name);
    }
    return 0.0f;
}

float Input::PointerAxisScale() { return S().axisScale; }
void Input::SetPointerAxisScale(float scale) { S().axisScale = scale; }

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input: touch index {} out of range (touch count {})", index, TouchCount());
        return {};
    }
    return S().touches[index];
}

bool Input::MultiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

void Input::InjectPointerDown(Vector2 position, int button) {
    PointerEvents::Post({PointerSource::Mouse, button, PointerPhase::Down, position});
}
void Input::InjectPointerMove(Vector2 position) {
    PointerEvents::Post({PointerSource::Mouse, 0, PointerPhase::Move, position});
}
void Input::InjectPointerUp(Vector2 position, int button) {
    PointerEvents::Post({PointerSource::Mouse, button, PointerPhase::Up, position});
}
void Input::InjectTouch(int fingerId, PointerPhase phase, Vector2 position) {
    PointerEvents::Post({PointerSource::Touch, fingerId, phase, position});
}

void Input::BeginFrame() {
    State& s = S();
    std::fill(std::begin(s.down), std::end(s.down), false);
    std::fill(std::begin(s.up), std::end(s.up), false);
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
    // Remembered before events run, because an Up clears primaryFinger while that finger's last
    // motion still has to count below.
    s.primaryThisFrame = s.primaryFinger;
    Vector2 mouseStart = s.mousePosition;

    // Held-over events are older than the drained ones, so they go first to keep arrival order.
    std::vector<PointerEvent> events = std::move(s.deferred);
    s.deferred.clear();
    for (PointerEvent& e : PointerEvents::Drain()) events.push_back(e);

    std::set<std::pair<int, int>> changed;  // (source, id) that changed phase this frame
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerEvent& e = events[i];
        bool phaseChange = e.phase != PointerPhase::Move;
        auto key = std::make_pair(static_cast<int>(e.source), e.id);
        // A second phase change by the same pointer ends this frame's work. It and everything
        // behind it wait, other pointers' events included, so order is kept. Down, Up, Down queued
        // for one button shows as down this frame, up in the next and down again in the third.
        if (phaseChange && !changed.insert(key).second) {
            s.deferred.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
            break;
        }
        if (e.source == PointerSource::Mouse) {
            s.mousePosition = e.position;
            if (!phaseChange || !ValidButton(e.id)) continue;
            s.rawMouse[e.id] = e.phase == PointerPhase::Down;
            if (e.id == 0)
                RefreshButtonZero();
            else
                SetHeld(e.id, s.rawMouse[e.id]);
            continue;
        }
        Touch* touch = FindTouch(e.id);
        switch (e.phase) {
        case PointerPhase::Down:
            if (touch || s.ignoredFingers.count(e.id)) break;  // a repeated press: nothing new
            // A finger ignored here stays ignored until its own Up or Cancel, even if multi-touch
            // is switched on or the first finger lifts meanwhile.
            if (!s.multiTouch && !s.touches.empty()) {
                s.ignoredFingers.insert(e.id);
                break;
            }
            s.touches.push_back({e.id, e.position, Vector2::zero, TouchPhase::Began});
            if (s.primaryFinger < 0) {
                s.primaryFinger = s.primaryThisFrame = e.id;
                s.mousePosition = e.position;
                RefreshButtonZero();
            }
            break;
        case PointerPhase::Move:
            if (!touch) break;
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            // Began is kept when a finger moves in the frame it went down, so readers still see
            // the press.
            if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
            if (e.id == s.primaryFinger) s.mousePosition = e.position;
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (!touch) {
                s.ignoredFingers.erase(e.id);
                break;
            }
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            touch->phase = e.phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.id == s.primaryFinger) {
                s.mousePosition = e.position;
                // Fingers still down do not take over; the next one to go down becomes primary.
                s.primaryFinger = -1;
                RefreshButtonZero();
            }
            break;
        }
    }

    // Net movement over the frame: a mouse going from x 100 to 130 gives 30, which GetAxis returns
    // as 3 at the default scale of 0.1.
    s.axisDelta = s.mousePosition - mouseStart;
    if (s.primaryThisFrame >= 0) {
        // A finger's first frame moves the pointer from wherever it was: that jump is not motion.
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == s.primaryThisFrame; });
        s.axisDelta = it != s.touches.end() ? it->deltaPosition : Vector2::zero;
    }
}

void Input::Reset() {
    // Queued events are dropped too, otherwise the next BeginFrame would apply them to the fresh
    // state. The axis scale and multi-touch setting also return to their defaults.
    PointerEvents::Drain();
    S() = State{};
}

namespace {
const ProcessReset kReset(&Input::Reset);
}  // namespace

}  // namespace engine
