/*
 * Builds the services' settings from JSON in layers: Load starts with the defaults, applies the
 * shipped file and then, if present, the player's file to the same object. ReadAll walks the
 * expected fields through a FieldReader, which checks a value before storing it, so a missing or
 * bad field keeps what the layer before gave. Complaints are collected as text lines instead of
 * stopping the reading, and a reader reports the names nobody asked for when it is destroyed.
 */
#include "sdk/ServicesConfig.h"

#include "sdk/attribution/LocalAttribution.h"

#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/DataDocument.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace sdk {

namespace {

using engine::DataValue;

// Reads the fields of one object, reporting each bad one by its dotted path and leaving its target
// as it was; names it never asked for are reported as unknown when it is done.
class FieldReader {
public:
    FieldReader(const DataValue& object, std::string file, std::string path, std::vector<std::string>& errors)
        : _object(object), _file(std::move(file)), _path(std::move(path)), _errors(errors) {}
    // A nested reader ends inside Object, so its unknown names come before those of its parent;
    // the root's come last, as Apply returns.
    ~FieldReader() {
        // Reported in name order, whatever order the file wrote them in.
        std::vector<std::string> names = _object.Keys();
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            if (!_asked.count(name)) Error(name, "unknown field");
    }

    // Both limits are allowed values. The isfinite test is needed because NaN would pass the two
    // comparisons. A fillRate of 1.5 is above its limit of 1.0, so out keeps its value and one
    // error is added.
    void Number(const char* name, double& out, double min, double max) {
        Read(name, [&](const DataValue& v) -> std::string {
            if (!v.IsNumber()) return "must be a number";
            double d = v.AsNumber();
            if (!std::isfinite(d) || d < min || d > max)
                return fmt::format("must be from {} to {}", min, max);
            out = d;
            return {};
        });
    }
    void Integer(const char* name, int& out, int min, int max) {
        Read(name, [&](const DataValue& v) -> std::string {
            if (!v.IsIntegerLiteral()) return "must be a whole number";
            auto i = v.AsInteger();
            // Compared before the narrowing to int: 5000000000 is refused here and cannot wrap
            // into a valid-looking number.
            if (i < min || i > max) return fmt::format("must be from {} to {}", min, max);
            out = static_cast<int>(i);
            return {};
        });
    }
    void Bool(const char* name, bool& out) {
        Read(name, [&](const DataValue& v) -> std::string {
            if (!v.IsBool()) return "must be true or false";
            out = v.AsBool();
            return {};
        });
    }
    // check returns an empty string to accept a text, or the complaint. Without a check any text
    // is taken, an empty one included.
    void Text(const char* name, std::string& out,
              const std::function<std::string(const std::string&)>& check = {}) {
        Read(name, [&](const DataValue& v) -> std::string {
            if (!v.IsString()) return "must be text";
            std::string s = v.AsString();
            if (check)
                if (std::string why = check(s); !why.empty()) return why;
            out = s;
            return {};
        });
    }
    // A nested object; absent is fine.
    void Object(const char* name, const std::function<void(FieldReader&)>& read) {
        // Marked as asked before the type is known, so a value of the wrong kind gets one error
        // and is not reported as unknown as well.
        _asked.insert(name);
        DataValue value = _object.Find(name);
        if (value.IsAbsent()) return;
        if (!value.IsObject()) return Error(name, "must be an object");
        FieldReader inner(value, _file, Path(name), _errors);
        read(inner);
    }
    // Hands the raw value over, for fields whose forms the caller knows best.
    void Raw(const char* name, const std::function<std::string(const DataValue&)>& take) { Read(name, take); }

private:
    // The shared path of the single-value readers. take stores the value and returns an empty
    // string, or returns a complaint and must leave its target alone. An explicit null is not
    // absent: it reaches take, which remoteConfigDelaySeconds relies on.
    void Read(const char* name, const std::function<std::string(const DataValue&)>& take) {
        _asked.insert(name);
        DataValue value = _object.Find(name);
        if (value.IsAbsent()) return;
        if (std::string why = take(value); !why.empty())
            Error(name, fmt::format("{} (found {})", why, Shown(value)));
    }
    static std::string Shown(const DataValue& v) {
        std::string text = v.ToText();
        return text.size() > 60 ? text.substr(0, 60) + "..." : text;
    }
    std::string Path(const std::string& name) const { return _path.empty() ? name : _path + "." + name; }
    void Error(const std::string& name, const std::string& what) {
        _errors.push_back(fmt::format("{}: {}: {}", _file, Path(name), what));
    }

    DataValue _object;
    std::string _file;
    std::string _path;
    std::vector<std::string>& _errors;
    std::set<std::string> _asked;
};

std::string CheckSdkKey(const std::string& key) {
    return LocalAttribution::IsWellFormedKey(key) ? std::string()
                                                  : "must be 32 upper-case letters and digits";
}

// Lists every name the file may hold: a new setting must be read here, or files that use it get an
// unknown field error. The lambdas run at once, inside the call, so they can capture by reference.
void ReadAll(FieldReader& root, ServicesConfig& c) {
    constexpr double kLong = 3600.0;  // an hour: longer waits are typing mistakes
    root.Object("ads", [&](FieldReader& f) {
        AdsConfig& a = c.ads;
        f.Number("initializeDelaySeconds", a.initializeDelaySeconds, 0.0, kLong);
        f.Number("loadDelaySeconds", a.loadDelaySeconds, 0.0, kLong);
        f.Number("fillRate", a.fillRate, 0.0, 1.0);
        f.Integer("failFirstLoads", a.failFirstLoads, 0, 1000000);
        f.Number("displayFailRate", a.displayFailRate, 0.0, 1.0);
        f.Number("interstitialSeconds", a.interstitialSeconds, 0.0, kLong);
        f.Number("rewardedSeconds", a.rewardedSeconds, 0.0, kLong);
        f.Bool("autoClose", a.autoClose);
        f.Text("networkName", a.networkName, [](const std::string& s) {
            return s.empty() ? std::string("must not be empty") : std::string();
        });
        f.Object("revenue", [&](FieldReader& r) {
            r.Number("banner", a.bannerRevenue, 0.0, 1000.0);
            r.Number("interstitial", a.interstitialRevenue, 0.0, 1000.0);
            r.Number("rewarded", a.rewardedRevenue, 0.0, 1000.0);
        });
        f.Object("reward", [&](FieldReader& r) {
            r.Text("label", a.rewardLabel);
            r.Integer("amount", a.rewardAmount, 0, std::numeric_limits<int>::max());
        });
        // Read raw because the upper limit does not fit the int that Integer handles. The literal
        // test comes first and keeps AsInteger from being called on other kinds of value.
        f.Raw("seed", [&](const DataValue& v) -> std::string {
            if (!v.IsIntegerLiteral() || v.AsInteger() < 0 || v.AsInteger() > 0xFFFFFFFFll)
                return "must be a whole number from 0 to 4294967295";
            a.seed = static_cast<unsigned>(v.AsInteger());
            return {};
        });
    });
    root.Object("progressAnalytics", [&](FieldReader& f) {
        f.Raw("remoteConfigDelaySeconds", [&](const DataValue& v) -> std::string {
            // null is a setting of its own: it empties the optional, so a player's file can
            // replace a shipped delay by never. Leaving the field out keeps that delay.
            if (v.IsNull()) {
                c.progressAnalytics.remoteConfigDelaySeconds.reset();
                return {};
            }
            if (!v.IsNumber() || v.AsNumber() < 0.0 || v.AsNumber() > kLong)
                return "must be a number of seconds from 0 to 3600, or null for never";
            c.progressAnalytics.remoteConfigDelaySeconds = v.AsNumber();
            return {};
        });
    });
    root.Object("appAnalytics", [&](FieldReader& f) {
        f.Number("checkDelaySeconds", c.appAnalytics.checkDelaySeconds, 0.0, kLong);
        f.Raw("dependencyStatus", [&](const DataValue& v) -> std::string {
            auto status = v.IsString() ? DependencyStatusFromName(v.AsString()) : std::nullopt;
            if (!status)
                return "must be one of available, disabled, invalid, missing, permission, updating, "
                       "update-required, other";
            c.appAnalytics.dependencyStatus = *status;
            return {};
        });
        f.Bool("collectionEnabled", c.appAnalytics.collectionEnabled);
    });
    root.Object("attribution", [&](FieldReader& f) { f.Text("sdkKey", c.attribution.sdkKey, CheckSdkKey); });
    root.Object("review",
                [&](FieldReader& f) { f.Number("noticeSeconds", c.review.noticeSeconds, 0.0, kLong); });
    root.Object("network", [&](FieldReader& f) {
        f.Raw("reachability", [&](const DataValue& v) -> std::string {
            std::string text = v.IsString() ? v.AsString() : std::string();
            if (text == "system") {
                // system is stored as an empty optional, so the player's file can undo a fixed
                // value from the shipped one.
                c.network.reachability.reset();
                return {};
            }
            auto fixed = ReachabilityFromSetting(text);
            if (!fixed) return "must be one of system, none, carrier, local";
            c.network.reachability = fixed;
            return {};
        });
    });
}

}  // namespace

// False means the file as a whole was unusable and config is untouched. Bad fields still give
// true, with their errors added and the good fields applied.
bool ServicesConfig::Apply(const std::filesystem::path& file, ServicesConfig& config,
                           std::vector<std::string>& errors) {
    std::string text, why;
    if (!engine::ContentPaths::ReadFile(file, text, why)) {
        errors.push_back(fmt::format("{}: cannot be read", file.string()));
        return false;
    }
    std::optional<engine::DataDocument> document;
    try {
        document.emplace(text, file.string());
    } catch (const engine::ContentError& e) {
        // The parser's message names the file, the line and the field.
        errors.push_back(e.what());
        return false;
    }
    DataValue root = document->Root();
    if (!root.IsObject()) {
        errors.push_back(fmt::format("{}: must hold one JSON object", file.string()));
        return false;
    }
    // Declared after document so that it is destroyed first: its destructor still reads the
    // object's keys.
    FieldReader reader(root, file.string(), "", errors);
    ReadAll(reader, config);
    return true;
}

ServicesConfig ServicesConfig::Load(const std::filesystem::path& contentFile,
                                    const std::filesystem::path& overrideFile,
                                    std::vector<std::string>& errors,
                                    std::vector<std::string>* overrideErrors) {
    ServicesConfig config;
    // With loadDelaySeconds 2 here and 5000 in the player's file, the second is above 3600, so 2
    // stays and the complaint goes to overrideErrors, or to errors when that is null.
    Apply(contentFile, config, errors);
    std::error_code ec;
    if (!overrideFile.empty() && std::filesystem::exists(overrideFile, ec))
        Apply(overrideFile, config, overrideErrors ? *overrideErrors : errors);
    // Checked after both files, since either may supply the key. A malformed key was not stored,
    // so it does not count as given.
    if (config.attribution.sdkKey.empty())
        errors.push_back(fmt::format("{}: attribution.sdkKey: missing", contentFile.string()));
    return config;
}

std::filesystem::path ServicesConfig::ContentFile(const std::filesystem::path& contentFolder) {
    return contentFolder / "config" / "services.json";
}

std::filesystem::path ServicesConfig::OverrideFile(const std::filesystem::path& dataFolder) {
    // An empty folder must give an empty path, which Load skips; joining would yield services.json
    // in the working directory.
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / "services.json";
}

}  // namespace sdk
