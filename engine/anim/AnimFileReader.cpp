/*
 * Checks and converts single values of an animation file, failing at the reader's current
 * location, so a caller must have entered the field before reading it.
 */
#include "engine/anim/AnimFileReader.h"

#include <cmath>

namespace engine {

AnimFileReader::AnimFileReader(const std::string& text, const std::string& file, std::string kind)
    : _ctx(text, file, std::move(kind)) {}

DataValue AnimFileReader::Member(const DataValue& object, const char* key) const {
    DataValue value = object.Find(key);
    if (value.IsAbsent()) Fail(std::string("missing \"") + key + "\"");
    return value;
}

float AnimFileReader::Number(const DataValue& value) const {
    if (!value.IsNumber()) Fail("expected a number");
    auto v = static_cast<float>(value.AsNumber());
    // Tested after the narrowing, so a number too large for a float fails here too.
    if (!std::isfinite(v)) Fail("expected a finite number");
    return v;
}

Vector3 AnimFileReader::Vec(const DataValue& value) {
    if (!value.IsArray() || value.Size() != 3) Fail("expected [x, y, z]");
    float v[3];
    // Each component is read one level deeper, so a bad y is reported at index 1.
    for (std::size_t i = 0; i < 3; ++i) v[i] = At(i, [&] { return Number(value[i]); });
    return {v[0], v[1], v[2]};
}

std::string AnimFileReader::Text(const DataValue& value) const {
    if (!value.IsString()) Fail("expected a string");
    return value.AsString();
}

}  // namespace engine
