#pragma once
// Values written as data-file text, in the form DataDocument reads back: for the few places that store a
// small value list of their own (the event log's parameters) without a document to write.

#include <string>
#include <string_view>

namespace engine {

class DataText {
public:
    // A quoted text with its escapes: He said "hi" -> "He said \"hi\"".
    static std::string Quote(std::string_view text);
    // The shortest text that reads back as the same number; null for a value that is not finite.
    static std::string Number(double value);
    static std::string Number(long long value);
};

}  // namespace engine
