/*
 * Builds sprites either from a picture file or from shapes computed in memory, and both routes end
 * in FromTexture, which makes the sprite cover its texture's full pixel size. Load decodes the
 * picture first and then looks for borders beside it; a missing border file or entry is fine, but
 * a malformed one fails the whole load. The shape makers pass a signed-distance function to
 * WhiteShape, which turns each pixel's distance into alpha.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/math/Mathf.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/ContentError.h"
#include "engine/data/DataDocument.h"
#include "engine/render/Image.h"

#include <vector>

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<UiTexture> texture) {
    auto sprite = std::make_shared<Sprite>();
    // The size must be read before the move below empties the pointer; a null texture leaves it at
    // its default.
    if (texture) sprite->size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Sprite> {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    };
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ContentPaths::ReadFile(file, bytes, why)) return fail("cannot be opened");
    if (bytes.empty()) return fail("is empty");
    std::optional<Image> image = Image::Decode(bytes, why);
    if (!image) return fail(why);
    image->FlipVertically();  // textures run bottom to top
    auto sprite = FromTexture(UiTexture::FromRgba(image->Width(), image->Height(), image->Pixels()));
    // Sliced sprites carry their borders in a data file of the same name beside the picture.
    std::filesystem::path sidecar = file;
    sidecar.replace_extension(".json");
    std::error_code exists;
    // With the error_code overload a failed lookup does not throw; it counts as no border file, so
    // the plain sprite is returned.
    if (!std::filesystem::exists(sidecar, exists)) return sprite;
    std::string text;
    if (!ContentPaths::ReadFile(sidecar, text, why)) return fail(sidecar.filename().string() + " cannot be opened");
    // A ContentError raised in here becomes a nullptr result with its message; other exception
    // types pass through to the caller.
    try {
        DataDocument document(text, sidecar.string());
        DataValue border = document.Root().Find("border");
        if (border.IsAbsent()) return sprite;
        if (!border.IsArray() || border.Size() != 4) return fail(sidecar.filename().string() + ": border must be four numbers");
        float b[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!border[i].IsNumber() || border[i].AsNumber() < 0.0)
                return fail(sidecar.filename().string() + ": border must be four numbers of at least 0");
            b[i] = static_cast<float>(border[i].AsNumber());
        }
        sprite->border = {b[0], b[1], b[2], b[3]};
    } catch (const ContentError& e) {
        return fail(e.what());
    }
    return sprite;
}

namespace {

// Coverage of a pixel by a shape given as a signed distance (negative inside), with a one-pixel ramp.
std::uint8_t Coverage(float distance) {
    // Alpha is 255 from half a pixel inside the edge and 0 from half a pixel outside; a distance
    // of 0.25 gives 0.25 * 255, rounded to 64.
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(0.5f - distance) * 255.0f));
}

std::shared_ptr<UiTexture> WhiteShape(int w, int h, float (*distance)(float x, float y, int w, int h, int r), int r) {
    auto texture = std::make_shared<UiTexture>(w, h, UiTextureFormat::Rgba8);
    auto& px = texture->EditPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Colour stays white even where alpha is 0, so filtering across the rim brings in no
            // dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = Coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, w, h, r));
        }
    return texture;
}

float DiscDistance(float x, float y, int w, int h, int) {
    float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
    // Half the width serves as the radius, so width and height must be equal.
    return Mathf::Sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - cx;
}

float RoundedRectDistance(float x, float y, int w, int h, int r) {
    float radius = static_cast<float>(r);
    // Distance past the inner box left after taking the radius off each side: with w 32 and r 8, x
    // = 0.5 gives 15.5 - 8 = 7.5.
    float qx = Mathf::Abs(x - static_cast<float>(w) * 0.5f) - (static_cast<float>(w) * 0.5f - radius);
    float qy = Mathf::Abs(y - static_cast<float>(h) * 0.5f) - (static_cast<float>(h) * 0.5f - radius);
    float ox = Mathf::Max(qx, 0.0f), oy = Mathf::Max(qy, 0.0f);
    return Mathf::Sqrt(ox * ox + oy * oy) + Mathf::Min(Mathf::Max(qx, qy), 0.0f) - radius;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Circle(int diameter) {
    diameter = Mathf::Clamp(diameter, 2, 1024);
    return FromTexture(WhiteShape(diameter, diameter, DiscDistance, 0));
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int size, int radius) {
    size = Mathf::Clamp(size, 2, 1024);
    // Clamped after size, since its limit depends on it; opposite corners therefore never overlap.
    radius = Mathf::Clamp(radius, 0, size / 2);
    auto sprite = FromTexture(WhiteShape(size, size, RoundedRectDistance, radius));
    float b = static_cast<float>(radius);
    sprite->border = {b, b, b, b};
    return sprite;
}

}  // namespace engine
