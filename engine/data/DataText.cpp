/*
 * Wraps a value in a JSON node and dumps it, so escapes and number forms are the library's own.
 */
#include "engine/data/DataText.h"

#include "engine/data/internal/JsonDocument.h"

namespace engine {

std::string DataText::Quote(std::string_view text) { return Json(std::string(text)).dump(); }

std::string DataText::Number(double value) { return Json(value).dump(); }

std::string DataText::Number(long long value) { return Json(value).dump(); }

}  // namespace engine
