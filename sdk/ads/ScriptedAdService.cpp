/*
 * Plays back ad outcomes queued in advance: a load takes the next entry of its unit's script, a
 * display the next of one shared script, and each falls back to a default when its script is
 * empty. Hold parks the ticket or showing id instead of answering, until CompleteHeldLoad or
 * Display resumes it; a withheld start-up waits for DeliverInitialized. Loads, held or not, end in
 * Finish, which turns the outcome into an optional error for the base class.
 */
#include "sdk/ads/ScriptedAdService.h"

#include <algorithm>

namespace sdk {

void ScriptedAdService::BeginInitialize() {
    if (_initializeOutcome == InitializeOutcome::Never) {
        _initializeHeld = true;
        return;
    }
    CompleteInitialize();
}

void ScriptedAdService::DeliverInitialized() {
    // Does nothing unless a start-up was really held, and clearing the flag first makes a repeated
    // call harmless.
    if (!_initializeHeld) return;
    _initializeHeld = false;
    CompleteInitialize();
}

void ScriptedAdService::ScriptLoads(const std::string& adUnitId, std::vector<LoadOutcome> outcomes) {
    auto& script = _loadScripts[adUnitId];
    // Outcomes are appended, so scripting a unit twice extends its queue rather than replacing
    // what is left of it.
    script.insert(script.end(), outcomes.begin(), outcomes.end());
}

void ScriptedAdService::BeginLoad(const LoadTicket& ticket) {
    LoadOutcome outcome = _defaultLoad;
    auto it = _loadScripts.find(ticket.adUnitId);
    if (it != _loadScripts.end() && !it->second.empty()) {
        outcome = it->second.front();
        it->second.pop_front();
    }
    if (outcome == LoadOutcome::Hold) {
        // One ticket is kept per unit id; a later held load of the same unit replaces it.
        _heldLoads[ticket.adUnitId] = ticket;
        return;
    }
    Finish(ticket, outcome);
}

bool ScriptedAdService::CompleteHeldLoad(const std::string& adUnitId, LoadOutcome outcome) {
    auto it = _heldLoads.find(adUnitId);
    if (it == _heldLoads.end() || outcome == LoadOutcome::Hold) return false;
    // The ticket is copied out because Finish takes a reference and erasing the entry destroys the
    // stored one.
    LoadTicket ticket = it->second;
    _heldLoads.erase(it);
    Finish(ticket, outcome);
    return true;
}

// Fill matches neither test and leaves the error empty, which means success. Hold would pass as
// success too, so both callers deal with it beforehand.
void ScriptedAdService::Finish(const LoadTicket& ticket, LoadOutcome outcome) {
    std::optional<AdError> failure;
    if (outcome == LoadOutcome::NoFill) failure = AdError{AdErrorCode::NoFill, "scripted: no fill"};
    if (outcome == LoadOutcome::NoNetwork) failure = AdError{AdErrorCode::NoNetwork, "scripted: offline"};
    CompleteLoad(ticket, failure);
}

void ScriptedAdService::ScriptDisplays(std::vector<DisplayOutcome> outcomes) {
    _displayScript.insert(_displayScript.end(), outcomes.begin(), outcomes.end());
}

void ScriptedAdService::BeginDisplay(const Showing& showing) {
    DisplayOutcome outcome = DisplayOutcome::Display;
    if (!_displayScript.empty()) {
        outcome = _displayScript.front();
        _displayScript.pop_front();
    }
    switch (outcome) {
        case DisplayOutcome::Display:
            CompleteDisplay(showing.id, std::nullopt);
            break;
        case DisplayOutcome::Fail:
            CompleteDisplay(showing.id, AdError{AdErrorCode::DisplayFailed, "scripted: display failed"});
            break;
        case DisplayOutcome::Hold:
            _heldDisplay = showing.id;
            break;
    }
}

bool ScriptedAdService::Display() {
    const Showing* s = CurrentShowing();
    // The held showing may have ended or been decided in the meantime, so the remembered id alone
    // is not enough.
    if (!s || s->id != _heldDisplay || s->displayDecided) return false;
    CompleteDisplay(_heldDisplay, std::nullopt);
    _heldDisplay = 0;
    return true;
}

AdInfo ScriptedAdService::DescribeAd(AdFormat format, const std::string& adUnitId) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = std::string(AdFormatName(format));
    info.networkName = _networkName;
    info.networkPlacement = "scripted-" + info.adFormat;
    // The map starts with all four formats and SetRevenue can only add or overwrite, so at() finds
    // its entry; operator[] would not compile in a const method.
    info.revenue = _revenue.at(format);
    return info;
}

void ScriptedAdService::Note(std::string_view call, std::string_view adUnitId) {
    std::string entry(call);
    if (!adUnitId.empty()) entry += ":" + std::string(adUnitId);
    _calls.push_back(std::move(entry));
}

int ScriptedAdService::CallCount(std::string_view call) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const std::string& c) {
        // "LoadInterstitial" counts the bare entry and "LoadInterstitial:unit1", but the ':' test
        // rejects a longer call name that merely starts the same. Passing "LoadInterstitial:unit1"
        // narrows the count to that unit.
        return c == call ||
               (c.size() > call.size() && c.compare(0, call.size(), call) == 0 && c[call.size()] == ':');
    }));
}

}  // namespace sdk
