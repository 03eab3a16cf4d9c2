/*
 * Finds the content folder and turns relative paths into files inside it. A path passes two
 * stages: Normalize judges the text without touching the disk, then Resolve follows links and
 * compares the real location with the real folder. Failures come back as text in `error` rather
 * than as exceptions, and the caller adds the context. The only shared state is the folder set by
 * SetRoot, which takes precedence over the one found near the executable.
 */
#include "engine/data/ContentPaths.h"

#include "engine/core/ProcessReset.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so it is ready even when another file's static
// initialiser calls SetRoot.
fs::path& SetRootValue() {
    static fs::path root;
    return root;
}

// Once this callback has run, Root goes back to the folder found near the executable.
const ProcessReset kReset([] { SetRootValue().clear(); });

bool HoldsContent(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "scenes" / "scenes.json", ec);
}

// True when `inner` is `outer` or below it; both canonical.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Compares whole path elements, not characters: "/srv/content2/a" shares a text prefix with
    // "/srv/content" but fails at the second name.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end()) break;  // trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

void ContentPaths::SetRoot(fs::path root) { SetRootValue() = std::move(root); }

fs::path ContentPaths::Root() {
    if (!SetRootValue().empty()) return SetRootValue();
    // Searched once, on the first call made with no folder set. The result is kept even when
    // empty, so a folder that appears later isn't noticed.
    static const fs::path found = FindNear(ExecutablePath());
    return found;
}

fs::path ContentPaths::ExecutablePath() {
    std::error_code ec;
    // This link exists on Linux; where it can't be read, the empty result makes FindNear return
    // empty too.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

fs::path ContentPaths::FindNear(const fs::path& executable) {
    if (executable.empty()) return {};
    fs::path dir = executable.parent_path();
    // The first match wins. For /opt/game/bin/run these are /opt/game/bin/content,
    // /opt/game/content, then the one under /opt/game/share.
    for (const fs::path& candidate : {dir / "content", dir.parent_path() / "content",
                                      dir.parent_path() / "share" / "razorline" / "content"})
        if (HoldsContent(candidate)) return candidate;
    return {};
}

std::optional<std::string> ContentPaths::Normalize(std::string_view relative, std::string& error) {
    if (relative.empty()) {
        error = "the path is empty";
        return std::nullopt;
    }
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos) {
        error = "the path \"" + std::string(relative) + "\" holds a backslash or NUL";
        return std::nullopt;
    }
    // The colon test catches drive prefixes such as "C:". A leading '/' must go because joining an
    // absolute path to the root with operator/ would discard the root.
    if (relative.front() == '/' || (relative.size() > 1 && relative[1] == ':')) {
        error = "the path \"" + std::string(relative) + "\" is absolute; content paths are relative";
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    size_t start = 0;
    // `<=` lets a trailing slash give one last empty part, which is dropped: "a//./b/" splits into
    // "a", "", ".", "b", "" and becomes "a/b".
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        std::string_view part =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Refused even where it would stay inside, as in "a/../b".
        if (part == "..") {
            error = "the path \"" + std::string(relative) + "\" leaves the content folder (\"..\")";
            return std::nullopt;
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) {
        error = "the path \"" + std::string(relative) + "\" names no file";
        return std::nullopt;
    }
    std::string out;
    for (auto p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

std::optional<fs::path> ContentPaths::Resolve(const fs::path& root, std::string_view relative,
                                              std::string& error) {
    auto normal = Normalize(relative, error);
    if (!normal) return std::nullopt;
    if (root.empty()) {
        error = "no content folder is set";
        return std::nullopt;
    }
    std::error_code ec;
    // `canonical` needs an existing folder and removes its links, so both sides of the IsWithin
    // test are in the same form.
    fs::path base = fs::canonical(root, ec);
    if (ec) {
        error = "the content folder " + root.string() + " cannot be opened: " + ec.message();
        return std::nullopt;
    }
    fs::path full = base / *normal;
    // weakly_canonical follows every link along the part of the path that exists.
    fs::path real = fs::weakly_canonical(full, ec);
    if (ec) {
        error = "the path \"" + *normal + "\" cannot be read: " + ec.message();
        return std::nullopt;
    }
    // Catches what the text can't show: if "art" is a link to /home/art, "art/a.png" resolves to
    // /home/art/a.png and is refused.
    if (!IsWithin(real, base)) {
        error = "the path \"" + *normal + "\" leads outside the content folder";
        return std::nullopt;
    }
    return real;
}

bool ContentPaths::ReadFile(const fs::path& file, std::string& out, std::string& error) {
    std::error_code ec;
    // Tested before opening, since opening a folder as a stream can succeed on some platforms.
    if (!fs::is_regular_file(file, ec)) {
        error = fs::exists(file, ec) ? "is not a file" : "does not exist";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it counts as read and gives an
    // empty string.
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    out = std::move(text).str();
    return true;
}

// Goes through the text overload so both share the same checks; `out` is left alone on failure.
bool ContentPaths::ReadFile(const fs::path& file, std::vector<std::uint8_t>& out, std::string& error) {
    std::string text;
    if (!ReadFile(file, text, error)) return false;
    out.assign(text.begin(), text.end());
    return true;
}

}  // namespace engine
