#include "sdk/ServicesConfig.h"

#include "sdk/attribution/LocalAttribution.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

namespace sdk {

namespace {

using nlohmann::json;

// Reads the fields of one object, reporting each bad one by its dotted path and leaving its target
// as it was; names it never asked for are reported as unknown when it is done.
class FieldReader {
public:
    FieldReader(const json& object, std::string file, std::string path, std::vector<std::string>& errors)
        : _object(object), _file(std::move(file)), _path(std::move(path)), _errors(errors) {}
    ~FieldReader() {
        for (auto& [name, value] : _object.items())
            if (!_asked.count(name)) Error(name, "unknown field");
    }

    void Number(const char* name, double& out, double min, double max) {
        Read(name, [&](const json& v) -> std::string {
            if (!v.is_number()) return "must be a number";
            double d = v.get<double>();
            if (!std::isfinite(d) || d < min || d > max)
                return fmt::format("must be from {} to {}", min, max);
            out = d;
            return {};
        });
    }
    void Integer(const char* name, int& out, int min, int max) {
        Read(name, [&](const json& v) -> std::string {
            if (!v.is_number_integer()) return "must be a whole number";
            auto i = v.get<long long>();
            if (i < min || i > max) return fmt::format("must be from {} to {}", min, max);
            out = static_cast<int>(i);
            return {};
        });
    }
    void Bool(const char* name, bool& out) {
        Read(name, [&](const json& v) -> std::string {
            if (!v.is_boolean()) return "must be true or false";
            out = v.get<bool>();
            return {};
        });
    }
    void Text(const char* name, std::string& out,
              const std::function<std::string(const std::string&)>& check = {}) {
        Read(name, [&](const json& v) -> std::string {
            if (!v.is_string()) return "must be text";
            std::string s = v.get<std::string>();
            if (check)
                if (std::string why = check(s); !why.empty()) return why;
            out = s;
            return {};
        });
    }
    // A nested object; absent is fine.
    void Object(const char* name, const std::function<void(FieldReader&)>& read) {
        _asked.insert(name);
        auto it = _object.find(name);
        if (it == _object.end()) return;
        if (!it->is_object()) return Error(name, "must be an object");
        FieldReader inner(*it, _file, Path(name), _errors);
        read(inner);
    }
    // Hands the raw value over, for fields whose forms the caller knows best.
    void Raw(const char* name, const std::function<std::string(const json&)>& take) { Read(name, take); }

private:
    void Read(const char* name, const std::function<std::string(const json&)>& take) {
        _asked.insert(name);
        auto it = _object.find(name);
        if (it == _object.end()) return;
        if (std::string why = take(*it); !why.empty())
            Error(name, fmt::format("{} (found {})", why, Shown(*it)));
    }
    static std::string Shown(const json& v) {
        std::string text = v.dump();
        return text.size() > 60 ? text.substr(0, 60) + "..." : text;
    }
    std::string Path(const std::string& name) const { return _path.empty() ? name : _path + "." + name; }
    void Error(const std::string& name, const std::string& what) {
        _errors.push_back(fmt::format("{}: {}: {}", _file, Path(name), what));
    }

    const json& _object;
    std::string _file;
    std::string _path;
    std::vector<std::string>& _errors;
    std::set<std::string> _asked;
};

std::string CheckSdkKey(const std::string& key) {
    return LocalAttribution::IsWellFormedKey(key) ? std::string()
                                                  : "must be 32 upper-case letters and digits";
}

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
        f.Raw("seed", [&](const json& v) -> std::string {
            if (!v.is_number_unsigned() || v.get<unsigned long long>() > 0xFFFFFFFFull)
                return "must be a whole number from 0 to 4294967295";
            a.seed = static_cast<unsigned>(v.get<unsigned long long>());
            return {};
        });
    });
    root.Object("progressAnalytics", [&](FieldReader& f) {
        f.Raw("remoteConfigDelaySeconds", [&](const json& v) -> std::string {
            if (v.is_null()) {
                c.progressAnalytics.remoteConfigDelaySeconds.reset();
                return {};
            }
            if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > kLong)
                return "must be a number of seconds from 0 to 3600, or null for never";
            c.progressAnalytics.remoteConfigDelaySeconds = v.get<double>();
            return {};
        });
    });
    root.Object("appAnalytics", [&](FieldReader& f) {
        f.Number("checkDelaySeconds", c.appAnalytics.checkDelaySeconds, 0.0, kLong);
        f.Raw("dependencyStatus", [&](const json& v) -> std::string {
            auto status = v.is_string() ? DependencyStatusFromName(v.get<std::string>()) : std::nullopt;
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
        f.Raw("reachability", [&](const json& v) -> std::string {
            std::string text = v.is_string() ? v.get<std::string>() : std::string();
            if (text == "system") {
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

bool ServicesConfig::Apply(const std::filesystem::path& file, ServicesConfig& config,
                           std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(fmt::format("{}: cannot be read", file.string()));
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json root = json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(fmt::format("{}: not valid JSON", file.string()));
        return false;
    }
    if (!root.is_object()) {
        errors.push_back(fmt::format("{}: must hold one JSON object", file.string()));
        return false;
    }
    FieldReader reader(root, file.string(), "", errors);
    ReadAll(reader, config);
    return true;
}

ServicesConfig ServicesConfig::Load(const std::filesystem::path& contentFile,
                                    const std::filesystem::path& overrideFile,
                                    std::vector<std::string>& errors,
                                    std::vector<std::string>* overrideErrors) {
    ServicesConfig config;
    Apply(contentFile, config, errors);
    std::error_code ec;
    if (!overrideFile.empty() && std::filesystem::exists(overrideFile, ec))
        Apply(overrideFile, config, overrideErrors ? *overrideErrors : errors);
    if (config.attribution.sdkKey.empty())
        errors.push_back(fmt::format("{}: attribution.sdkKey: missing", contentFile.string()));
    return config;
}

std::filesystem::path ServicesConfig::ContentFile(const std::filesystem::path& contentFolder) {
    return contentFolder / "config" / "services.json";
}

std::filesystem::path ServicesConfig::OverrideFile(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / "services.json";
}

}  // namespace sdk
