#pragma once
// One parsed data file for code outside engine/data (settings files, test fixtures): its values are read
// through DataValue views, which stay valid while the document lives.

#include "engine/data/DataValue.h"

#include <memory>
#include <string>

namespace engine {

struct JsonDocument;

class DataDocument {
public:
    // Parses `text`; a syntax error throws ContentError naming `file`, the line and the column.
    DataDocument(const std::string& text, std::string file);
    ~DataDocument();
    DataDocument(DataDocument&&) noexcept;
    DataDocument& operator=(DataDocument&&) noexcept;

    DataValue Root() const;
    const std::string& File() const;

private:
    std::unique_ptr<JsonDocument> _document;
};

}  // namespace engine
