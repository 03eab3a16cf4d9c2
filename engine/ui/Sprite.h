#pragma once
// A picture for UI images: a texture, the part of it the sprite covers, and optional borders that a
// sliced image keeps at their size while the middle stretches.

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "engine/ui/UiTexture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Sprite {
public:
    std::shared_ptr<UiTexture> texture;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // 0..1 in the texture
    Vector2 size;                     // pixels
    Vector4 border;                   // pixels kept at size by sliced images: left, bottom, right, top

    // The whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<UiTexture> texture);
    // A PNG (or any format stb_image reads), with its borders from a data file of the same name ending .json
    // beside it when there is one ({"border": [left, bottom, right, top]}). On failure: nullptr, and `error` says why.
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, std::string* error = nullptr);
    // A white disc with a soft one-pixel rim, `diameter` pixels across (toggle marks, round buttons).
    static std::shared_ptr<Sprite> Circle(int diameter);
    // A white rounded rectangle of `size` pixels whose corners (the borders) keep their radius when sliced.
    static std::shared_ptr<Sprite> RoundedRect(int size, int radius);
};

}  // namespace engine
