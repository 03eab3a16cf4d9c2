#pragma once
// Sets or clears environment variables for one scope and puts the old values back, time zone
// included (TZ changes take effect at once).

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <vector>

namespace test {

class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) Apply(it->first, it->second);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // nullopt unsets the variable.
    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = getenv(name.c_str());
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

  private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
        if (name == "TZ") tzset();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace test
