/*
 * Keeps the parsed tree behind a pointer, so the header needs only a forward declaration of
 * JsonDocument.
 */
#include "engine/data/DataDocument.h"

#include "engine/data/internal/JsonDocument.h"

namespace engine {

DataDocument::DataDocument(const std::string& text, std::string file)
    : _document(std::make_unique<JsonDocument>()) {
    // Set before parsing, because Parse puts the file name into the errors it throws.
    _document->file = std::move(file);
    JsonDocument::Parse(text, *_document);
}

// Defaulted here, where JsonDocument is complete, as unique_ptr requires for deletion.
DataDocument::~DataDocument() = default;
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;

DataValue DataDocument::Root() const { return _document->Root(); }

const std::string& DataDocument::File() const { return _document->file; }

}  // namespace engine
