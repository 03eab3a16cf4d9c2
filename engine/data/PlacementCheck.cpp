/*
 * Looks up a field's value in the sources, first match winning, and turns references into placed
 * objects or reports a failure at a field.
 */
#include "engine/data/PlacementCheck.h"

namespace engine {

// A null counts as given, so it hides a value in a later source.
const PlacementCheck::Source* PlacementCheck::SourceOf(const char* field) const {
    for (const Source& s : _sources)
        if (s.fields.IsObject() && !s.fields.Find(field).IsAbsent()) return &s;
    return nullptr;
}

std::optional<PlacedObject> PlacementCheck::ObjectAt(const char* field) {
    const Source* source = SourceOf(field);
    if (!source) return std::nullopt;
    DataValue value = source->fields.Find(field);
    if (!value.IsString()) return std::nullopt;  // null; the field check refused anything else
    return source->resolve(value.AsString());
}

std::optional<PlacedObject> PlacementCheck::FindInFile(std::type_index component) const {
    for (const PlacedObject& top : _file)
        if (auto found = top.FindWith(component)) return found;
    return std::nullopt;
}

void PlacementCheck::Fail(std::string_view field, std::string_view message) {
    // Without this the field would read as nested below names still pushed.
    _ctx.ClearFields();
    _ctx.PushField(field);
    _ctx.Fail(message);
}

}  // namespace engine
