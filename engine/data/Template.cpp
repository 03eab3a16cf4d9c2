/*
 * Owns a template's document and root object entry, both allocated at construction so that the
 * accessors and SetRoot can dereference them unchecked.
 */
#include "engine/data/Template.h"

#include "engine/data/internal/JsonDocument.h"
#include "engine/data/ObjectEntry.h"

namespace engine {

Template::Template() : _document(std::make_unique<JsonDocument>()), _root(std::make_unique<ObjectEntry>()) {}

Template::~Template() = default;

const std::string& Template::Path() const { return _document->file; }

const std::string& Template::Name() const { return _root->name; }

void Template::SetRoot(ObjectEntry root) { *_root = std::move(root); }

}  // namespace engine
