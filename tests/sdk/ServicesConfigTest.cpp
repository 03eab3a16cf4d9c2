/*
 * Checks how the services' settings are built up from JSON: defaults first, then the shipped file,
 * then an optional override, merged field by field. Each test writes its files to a temporary
 * folder, loads them, and compares both the resulting struct and the collected error lines.
 * Problems are added to a vector instead of stopping the load, so a rejected field leaves the
 * value from the layer below. The error texts are compared literally or by prefix, so changing a
 * message means changing it here too.
 */
#include "sdk/ServicesConfig.h"
#include "sdk/analytics/RemoteConfigFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// 26 letters and 6 digits make the 32 characters a key must have. The shipped files written here
// carry it so that no error about the key joins the ones under test.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// A stream does not create folders, so the parent is made first; the override under "data" needs
// this.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

TEST(ServicesConfig, ShippedFileLoadsWithoutErrors) {
    std::vector<std::string> errors;
    // An empty override path leaves the shipped file on its own, so an error here can only come
    // from that file.
    auto config =
        sdk::ServicesConfig::Load(sdk::ServicesConfig::ContentFile(RAZORLINE_CONTENT_DIR), {}, errors);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    EXPECT_EQ(config.attribution.sdkKey.size(), 32u);
}

TEST(ServicesConfig, OverrideIsLaidOverTheShippedFileFieldByField) {
    test::TempFolder folder;
    // The raw string is ended around kKey so the constant can be spliced into the JSON, then
    // resumed.
    Write(folder / "content.json", std::string(R"({
        "ads": {"loadDelaySeconds": 3, "fillRate": 0.5, "revenue": {"rewarded": 0.02}},
        "progressAnalytics": {"remoteConfigDelaySeconds": 4},
        "attribution": {"sdkKey": ")") +
                                       kKey + R"("},
        "network": {"reachability": "carrier"}})");
    // Covers each way two layers can meet: fillRate 0.5 becomes 0.25, loadDelaySeconds stays 3,
    // and inside the nested "revenue" object banner is added without dropping rewarded.
    Write(folder / "data" / "services.json", R"({
        "ads": {"fillRate": 0.25, "revenue": {"banner": 0.5}},
        "progressAnalytics": {"remoteConfigDelaySeconds": null},
        "appAnalytics": {"dependencyStatus": "missing"},
        "network": {"reachability": "system"}})");
    std::vector<std::string> errors;
    auto c = sdk::ServicesConfig::Load(folder / "content.json",
                                       sdk::ServicesConfig::OverrideFile(folder / "data"), errors);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    EXPECT_EQ(c.ads.loadDelaySeconds, 3.0);
    EXPECT_EQ(c.ads.fillRate, 0.25);
    EXPECT_EQ(c.ads.rewardedRevenue, 0.02);
    EXPECT_EQ(c.ads.bannerRevenue, 0.5);
    EXPECT_EQ(c.ads.interstitialRevenue, sdk::AdsConfig{}.interstitialRevenue)
        << "untouched fields keep defaults";
    // A null in the override is a value in its own right: it empties the optional that the shipped
    // file had set to 4, where leaving the field out would have kept the 4.
    EXPECT_FALSE(c.progressAnalytics.remoteConfigDelaySeconds.has_value()) << "null: never ready";
    EXPECT_EQ(c.appAnalytics.dependencyStatus, sdk::DependencyStatus::UnavailableMissing);
    // "system" likewise clears the "carrier" below it, since an empty optional stands for asking
    // the system.
    EXPECT_FALSE(c.network.reachability.has_value()) << "the player's file asks the system again";
    EXPECT_EQ(c.attribution.sdkKey, kKey);
}

TEST(ServicesConfig, MissingOverrideIsFine) {
    test::TempFolder folder;
    Write(folder / "content.json", std::string(R"({"attribution": {"sdkKey": ")") + kKey + R"("}})");
    std::vector<std::string> errors;
    // Neither the file nor its folder exists. That is no error for the override, while a shipped
    // file that is absent is reported.
    sdk::ServicesConfig::Load(folder / "content.json", folder / "nowhere" / "services.json", errors);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(ServicesConfig, BadFieldsAreNamedAndKeepTheValueBelow) {
    struct Case {
        const char* overrideText;
        const char* expectedError;  // after "<file>: "
    };
    // Each text has one thing wrong: a range, a type, an empty name, an unknown field at either
    // depth, a word outside a fixed list, broken syntax or a root that is not an object. The
    // expected text gives the full path of the field and the value found.
    const Case cases[] = {
        {R"({"ads": {"fillRate": 1.5}})", "ads.fillRate: must be from 0 to 1 (found 1.5)"},
        {R"({"ads": {"fillRate": "most"}})", "ads.fillRate: must be a number (found \"most\")"},
        {R"({"ads": {"loadDelaySeconds": -1}})", "ads.loadDelaySeconds: must be from 0 to 3600 (found -1)"},
        {R"({"ads": {"failFirstLoads": 1.5}})", "ads.failFirstLoads: must be a whole number (found 1.5)"},
        {R"({"ads": {"autoClose": 1}})", "ads.autoClose: must be true or false (found 1)"},
        {R"({"ads": {"networkName": ""}})", "ads.networkName: must not be empty (found \"\")"},
        {R"({"ads": {"revenue": {"rewarded": "x"}}})",
         "ads.revenue.rewarded: must be a number (found \"x\")"},
        {R"({"ads": {"revenue": 3}})", "ads.revenue: must be an object"},
        {R"({"ads": {"seed": -4}})", "ads.seed: must be a whole number from 0 to 4294967295 (found -4)"},
        {R"({"ads": {"filRate": 0.5}})", "ads.filRate: unknown field"},
        {R"({"adds": {}})", "adds: unknown field"},
        {R"({"progressAnalytics": {"remoteConfigDelaySeconds": "soon"}})",
         "progressAnalytics.remoteConfigDelaySeconds: must be a number of seconds from 0 to 3600, "
         "or null for never (found \"soon\")"},
        {R"({"appAnalytics": {"dependencyStatus": "fine"}})",
         "appAnalytics.dependencyStatus: must be one of available, disabled, invalid, missing, permission, "
         "updating, update-required, other (found \"fine\")"},
        {R"({"attribution": {"sdkKey": "abc"}})",
         "attribution.sdkKey: must be 32 upper-case letters and digits (found \"abc\")"},
        {R"({"network": {"reachability": "wifi"}})",
         "network.reachability: must be one of system, none, carrier, local (found \"wifi\")"},
        {R"({"ads": )",
         "not valid JSON: parse error at line 1, column 9, field 'ads': syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {R"([1, 2])", "must hold one JSON object"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        Write(folder / "content.json",
              std::string(R"({"ads": {"fillRate": 0.75}, "attribution": {"sdkKey": ")") + kKey + R"("}})");
        Write(folder / "services.json", c.overrideText);
        std::vector<std::string> errors;
        auto config = sdk::ServicesConfig::Load(folder / "content.json", folder / "services.json", errors);
        // Exactly one error is required, so one mistake may not set off follow-up messages; the
        // assertion also guards errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.overrideText << "\n" << Joined(errors);
        EXPECT_EQ(errors[0], (folder / "services.json").string() + ": " + c.expectedError);
        // The 0.75 comes from the shipped file, so it shows that fillRate values such as 1.5 or
        // "most" were dropped and not clamped or reset.
        EXPECT_EQ(config.ads.fillRate, 0.75) << c.overrideText;
        EXPECT_EQ(config.attribution.sdkKey, kKey) << c.overrideText;
    }
}

// Inputs that once aborted the program or read as "not valid JSON" with no place given.
TEST(ServicesConfig, HostileNumbersAndNestingGiveOneLineNamingTheField) {
    struct Hostile {
        std::string text;
        std::string expected;  // after "<file>: "
    };
    // 50,000 arrays inside one another. Code that calls itself once per level could exhaust the
    // stack on this.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // 1e400 is valid JSON but lies beyond a double, whose largest value is about 1.8e308. For the
    // nested arrays only the start of the path is given, without its closing quote, because the
    // comparison below is by prefix.
    const Hostile cases[] = {
        {R"({"ads": {"fillRate": 1e400}, "review": {}})",
         "line 1, field 'ads.fillRate': the number 1e400 is beyond the range of a number"},
        {R"({"ads": {"fillRate": -1e400}, "review": {}})",
         "line 1, field 'ads.fillRate': the number -1e400 is beyond the range of a number"},
        {"{\"ads\": " + deep + ", \"review\": {}}", "line 1, field 'ads[0][0][0]"},
        {R"({"ads": {}, "ads": {}})", "line 1, field 'ads': the key \"ads\" is given twice in one object"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.expected);
        test::TempFolder folder;
        Write(folder / "services.json", c.text);
        sdk::ServicesConfig config;
        std::vector<std::string> errors;
        EXPECT_FALSE(sdk::ServicesConfig::Apply(folder / "services.json", config, errors));
        ASSERT_EQ(errors.size(), 1u) << Joined(errors);
        EXPECT_EQ(errors[0].rfind((folder / "services.json").string() + ": " + c.expected, 0), 0u) << errors[0];
        // However long the offending input, the report has to fit on one line.
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);

        std::string error;
        // The remote configuration reader gets the same file and must describe the fault with the
        // same opening text, though it returns an empty optional and fills a single string.
        EXPECT_FALSE(sdk::RemoteConfigFile::Read(folder / "services.json", error).has_value());
        EXPECT_EQ(error.rfind((folder / "services.json").string() + ": " + c.expected, 0), 0u) << error;
    }
}

TEST(ServicesConfig, PlayerFileErrorsCanBeKeptApart) {
    test::TempFolder folder;
    // The same field is wrong in both files, so only the file name at the start of each message
    // tells them apart.
    Write(folder / "content.json",
          std::string(R"({"review": {"noticeSeconds": "long"}, "attribution": {"sdkKey": ")") + kKey +
              R"("}})");
    Write(folder / "services.json", R"({"review": {"noticeSeconds": -2}})");
    std::vector<std::string> shipped, player;
    // With the fourth argument the override's errors go to their own list; the other tests leave
    // it out and find them in the shared one.
    sdk::ServicesConfig::Load(folder / "content.json", folder / "services.json", shipped, &player);
    ASSERT_EQ(shipped.size(), 1u);
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(shipped[0].rfind((folder / "content.json").string() + ": review.noticeSeconds", 0), 0u);
    EXPECT_EQ(player[0].rfind((folder / "services.json").string() + ": review.noticeSeconds", 0), 0u);
}

TEST(ServicesConfig, ShippedFileMustExistAndNameAKey) {
    test::TempFolder folder;
    std::vector<std::string> errors;
    auto config = sdk::ServicesConfig::Load(folder / "missing.json", {}, errors);
    // Two errors in a fixed order: the unreadable file, then the key, which is still checked when
    // nothing was loaded. The returned settings are the defaults.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], (folder / "missing.json").string() + ": cannot be read");
    EXPECT_EQ(errors[1], (folder / "missing.json").string() + ": attribution.sdkKey: missing");
    EXPECT_EQ(config.ads.fillRate, sdk::AdsConfig{}.fillRate);
}

}  // namespace
