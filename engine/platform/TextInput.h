#pragma once
// Typed text on its way to the focused input field: the window (or a test) posts characters and
// editing keys here; the UI drains them once a frame. Input fields ask for the on-screen keyboard
// through RequestKeyboard; the window connects a handler that opens or closes it (on desktop it
// starts and stops the system's text input, so typed text arrives only while a field has focus).

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TextInputKind { Text, Backspace, Submit, Cancel };

struct TextInputEvent {
    TextInputKind kind = TextInputKind::Text;
    std::string text;  // UTF-8, for Text
};

class TextInput {
public:
    static void Post(const TextInputEvent& event);
    static void PostText(const std::string& utf8) { Post({TextInputKind::Text, utf8}); }
    static void PostKey(TextInputKind kind) { Post({kind, {}}); }
    // Everything posted since the last drain, oldest first.
    static std::vector<TextInputEvent> Drain();

    // The handler hears every change of the request (not repeats); nullptr disconnects it.
    static void SetKeyboardHandler(std::function<void(bool shown)> handler);
    static void RequestKeyboard(bool shown);
    static bool KeyboardRequested();
    // Forgets queued text and withdraws the keyboard request (a new UI starts clean).
    static void Reset();
};

}  // namespace engine
