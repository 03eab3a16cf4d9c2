#pragma once
// Private to engine/data, so the JSON library stays out of every other module: one parsed data file.
// The JSON text is kept so that views (DataValue) and per-value results stay valid for as long as the
// document is shared. Code outside engine/data parses through DataDocument.

#include "engine/data/AssetHandle.h"
#include "engine/data/DataValue.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>

namespace engine {

class ComponentRegistry;

using Json = nlohmann::ordered_json;

struct JsonDocument {
    std::string file;                             // content-relative path, as named in messages
    const ComponentRegistry* registry = nullptr;  // outlives the document: its types are named in it
    Json root;
    // Assets named by values of this document, resolved when it was loaded (keyed by DataValue::Identity).
    std::unordered_map<const void*, AssetHandle> assets;

    DataValue Root() const { return DataValue(&root); }

    // Parses `text`; a syntax error becomes a ContentError naming the file, line and column.
    static void Parse(const std::string& text, JsonDocument& into);
};

}  // namespace engine
