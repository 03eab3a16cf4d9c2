/*
 * Reads and writes the text form of a model's cut into fragments. Parse walks the text once,
 * splitting it at ";" and each entry at ",", and reports trouble through a Warnings object that
 * lives as long as the call. Format writes the same layout, and CoveredCount measures how much of
 * a model the parsed entries reach. Nothing is kept between calls.
 */
#include "game/voxel/FragmentFile.h"

#include <algorithm>

#include "engine/core/Log.h"

#include <charconv>
#include <cstdint>

namespace Shardwell {

namespace {

// Returns a view into the same characters, so it is valid only as long as the text behind s; all
// blanks give an empty view.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Shows at most a short, printable excerpt of a bad piece.
std::string Excerpt(std::string_view s) {
    std::string out;
    // Control characters and bytes outside ASCII become "?", so a damaged file cannot garble the
    // log.
    for (char c : s.substr(0, 24)) out += (c >= 32 && c < 127) ? c : '?';
    if (s.size() > 24) out += "...";
    return out;
}

class Warnings {
public:
    explicit Warnings(const std::string& name) : _name(name) {}
    ~Warnings() {
        // The total is known only once parsing ends, hence the destructor: 11 problems print 8
        // lines and then "3 more".
        if (_count > FragmentFile::kMaxWarnings)
            engine::Log::Warning("[Fragments] {}: {} more problems not shown", _name,
                                 _count - FragmentFile::kMaxWarnings);
    }
    template <typename... Args>
    void Add(fmt::format_string<Args...> format, Args&&... args) {
        if (++_count <= FragmentFile::kMaxWarnings)
            engine::Log::Warning("[Fragments] {}: {}", _name,
                                 fmt::format(format, std::forward<Args>(args)...));
    }

private:
    // A reference, so the string passed in has to outlive this object.
    const std::string& _name;
    int _count = 0;
};

}  // namespace

std::string FragmentFile::PathFor(const std::string& voxPath, int modelIndex) {
    std::string replacement("_");
    replacement += std::to_string(modelIndex);
    replacement += ".txt";
    std::string_view rest = voxPath;
    std::string out;
    // The search resumes behind each match, so inserted text is not scanned again. "a/wall.vox"
    // with index 2 gives "a/wall_2.txt"; a path without ".vox" comes back unchanged.
    for (size_t at; (at = rest.find(".vox")) != std::string_view::npos; rest.remove_prefix(at + 4)) {
        out += rest.substr(0, at);
        out += replacement;
    }
    out += rest;
    return out;
}

std::vector<FragmentEntry> FragmentFile::Parse(std::string_view text, int cellCount,
                                               const std::string& name) {
    std::vector<FragmentEntry> out;
    Warnings warn(name);
    int k = 0;
    size_t from = 0;
    // k advances on skipped entries too, so numbers keep matching places in the file. With 8
    // cells, "0,1;;5,x;7" yields entry 0 with cells 0 and 1, and entry 3 with cell 7.
    for (bool last = false; !last; ++k) {
        size_t end = text.find(';', from);
        last = end == std::string_view::npos;
        std::string_view entry = text.substr(from, last ? std::string_view::npos : end - from);
        from = end + 1;
        if (Trim(entry).empty()) continue;

        FragmentEntry fragment;
        fragment.number = k;
        bool bad = false;
        size_t pieceFrom = 0;
        for (bool lastPiece = false; !lastPiece;) {
            size_t comma = entry.find(',', pieceFrom);
            lastPiece = comma == std::string_view::npos;
            std::string_view piece =
                Trim(entry.substr(pieceFrom, lastPiece ? std::string_view::npos : comma - pieceFrom));
            pieceFrom = comma + 1;
            if (piece.empty()) continue;  // "1,2," or "1,,2"
            int64_t value = 0;
            auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            // A number too long for 64 bits is still a number, so it only loses its own cell, like
            // any index outside the grid, and does not spoil the entry.
            if (ec == std::errc::result_out_of_range && ptr == piece.data() + piece.size()) {
                warn.Add("entry {}: cell {} is outside the grid of {} cells; dropped", k, Excerpt(piece),
                         cellCount);
                continue;
            }
            // The end pointer catches trailing characters: "12x" parses as 12 but stops before the
            // "x".
            if (ec != std::errc() || ptr != piece.data() + piece.size()) {
                warn.Add("entry {}: \"{}\" is not a cell index; entry skipped", k, Excerpt(piece));
                bad = true;
                break;
            }
            // Compared as 64 bits before narrowing, so 4294967296 is dropped and cannot wrap round
            // to cell 0.
            if (value < 0 || value >= cellCount) {
                warn.Add("entry {}: cell {} is outside the grid of {} cells; dropped", k, value, cellCount);
                continue;
            }
            fragment.cells.push_back(static_cast<int>(value));
        }
        // Cells gathered before a bad piece are discarded with their entry, and an entry that lost
        // every cell is left out.
        if (!bad && !fragment.cells.empty()) out.push_back(std::move(fragment));
    }
    return out;
}

int FragmentFile::CoveredCount(const std::vector<FragmentEntry>& entries, int cellCount,
                               const std::function<bool(int cell)>& active) {
    // A negative count is raised to 0, as it would otherwise convert to an enormous size.
    std::vector<bool> seen(static_cast<size_t>(std::max(cellCount, 0)), false);
    int covered = 0;
    for (const FragmentEntry& e : entries)
        for (int c : e.cells) {
            if (c < 0 || c >= cellCount || seen[static_cast<size_t>(c)]) continue;
            // Marked before active is asked, so a cell listed twice is tested and counted once.
            seen[static_cast<size_t>(c)] = true;
            if (active(c)) ++covered;
        }
    return covered;
}

std::string FragmentFile::Format(const std::vector<std::vector<int>>& fragments) {
    std::string out;
    for (size_t f = 0; f < fragments.size(); ++f) {
        // Separators go only between items. An empty fragment still keeps its place: {1}, {}, {2}
        // becomes "1;;2", which Parse reads back as entries 0 and 2.
        if (f > 0) out += ';';
        for (size_t i = 0; i < fragments[f].size(); ++i) {
            if (i > 0) out += ',';
            out += std::to_string(fragments[f][i]);
        }
    }
    return out;
}

}  // namespace Shardwell
