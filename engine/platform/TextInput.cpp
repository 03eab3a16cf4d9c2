#include "engine/platform/TextInput.h"

#include "engine/core/ProcessReset.h"

#include <mutex>

namespace engine {

namespace {

// The queue is posted to from whichever thread pumps the system's events; the keyboard request
// belongs to the main thread.
struct State {
    std::mutex mutex;
    std::vector<TextInputEvent> queue;
    std::function<void(bool)> keyboard;
    bool requested = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void TextInput::Post(const TextInputEvent& event) {
    std::lock_guard lock(S().mutex);
    S().queue.push_back(event);
}

std::vector<TextInputEvent> TextInput::Drain() {
    std::lock_guard lock(S().mutex);
    std::vector<TextInputEvent> out;
    out.swap(S().queue);
    return out;
}

void TextInput::SetKeyboardHandler(std::function<void(bool)> handler) { S().keyboard = std::move(handler); }

void TextInput::RequestKeyboard(bool shown) {
    if (S().requested == shown) return;
    S().requested = shown;
    if (S().keyboard) S().keyboard(shown);
}

bool TextInput::KeyboardRequested() { return S().requested; }

void TextInput::Reset() {
    Drain();
    RequestKeyboard(false);  // through the handler, so the system's text input closes too
}

namespace {
const ProcessReset kReset(&TextInput::Reset);
}  // namespace

}  // namespace engine
