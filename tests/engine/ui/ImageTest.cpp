// Images: the fill amount's range, the geometry of each fill, sliced borders and hit areas.

#include "UiTestSupport.h"

#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

namespace {

using namespace engine;

// Adds up half the absolute cross product of each triangle's edges in x and y, so winding does not
// matter. Overlapping triangles count twice, which means an exact match with the expected area
// also rules out overlaps. Writing the bound as i + 2 < size keeps an empty mesh at 0 without an
// unsigned subtraction that would wrap.
float Area(const UiMesh& mesh) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                c = mesh.vertices[mesh.indices[i + 2]].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

// Covers every vertex, whether or not an index uses it. An empty mesh would leave the inverted
// start values, so the tests call this only after a fill above zero.
Rect Extent(const UiMesh& mesh) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const UiVertex& v : mesh.vertices) {
        lo = Vector2::Min(lo, {v.position.x, v.position.y});
        hi = Vector2::Max(hi, {v.position.x, v.position.y});
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

class ImageFill : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas();
        // 400x100 units, pivot at the centre: local x -200..200, y -50..50.
        bar = ui.MakeImage("Bar", &canvas->GetTransform(), {400, 100});
        bar->type = ImageType::Filled;
    }
    // Each call starts from a fresh mesh, so geometry from an earlier fill amount cannot leak into
    // Area or Extent.
    UiMesh Build() {
        UiMesh mesh;
        bar->Populate(mesh, {});
        return mesh;
    }
    test::UiWorld ui;
    Canvas* canvas = nullptr;
    UiImage* bar = nullptr;
};

TEST_F(ImageFill, AmountIsClampedToZeroToOne) {
    struct Case {
        float set, read;
    };
    // Finite values clamp to the nearer end, but infinity reads back as 0 rather than 1: anything
    // that is not finite counts as empty. The area check then shows that the mesh uses the stored
    // amount, for example 0.35 of 40000 is 14000.
    for (auto c : {Case{0.35f, 0.35f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                   Case{std::numeric_limits<float>::infinity(), 0.0f}}) {
        bar->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.read) << "set " << c.set;
        EXPECT_NEAR(Area(Build()), 400.0f * 100.0f * c.read, 1e-2f) << "set " << c.set;
    }
}

TEST_F(ImageFill, EachMethodShowsItsShareFromItsOrigin) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        Rect extent;
    };
    // With 0.35 the shown part is 140 units wide or 35 high. From the left it ends at -200 + 140 =
    // -60, from the right it starts at 200 - 140 = 60, and the vertical pair gives -50 + 35 = -15
    // and 50 - 35 = 15.
    for (auto c : {Case{"from the left", FillMethod::Horizontal, 0, Rect::MinMaxRect(-200, -50, -60, 50)},
                   Case{"from the right", FillMethod::Horizontal, 1, Rect::MinMaxRect(60, -50, 200, 50)},
                   Case{"from the bottom", FillMethod::Vertical, 0, Rect::MinMaxRect(-200, -50, 200, -15)},
                   Case{"from the top", FillMethod::Vertical, 1, Rect::MinMaxRect(-200, 15, 200, 50)}}) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->SetFillAmount(0.35f);
        UiMesh mesh = Build();
        Rect e = Extent(mesh);
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(e.XMin(), c.extent.XMin(), 1e-3f);
        EXPECT_NEAR(e.XMax(), c.extent.XMax(), 1e-3f);
        EXPECT_NEAR(e.YMin(), c.extent.YMin(), 1e-3f);
        EXPECT_NEAR(e.YMax(), c.extent.YMax(), 1e-3f);
        // Texture coordinates follow the part shown, not the whole picture.
        for (const UiVertex& v : mesh.vertices) {
            // The mapping is that of the full bar, so a fill from the left ends at u = 140 / 400 =
            // 0.35 and one from the right starts at u = 260 / 400 = 0.65. Squeezing the whole
            // picture into the part shown would fail here.
            EXPECT_NEAR(v.uv.x, (v.position.x + 200.0f) / 400.0f, 1e-4f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 50.0f) / 100.0f, 1e-4f);
        }
    }
}

TEST_F(ImageFill, RadialFillSweepsItsShareOfTheRectangle) {
    bar->fillMethod = FillMethod::Radial360;
    // A square is needed for the corners to lie at odd eighths of a turn. Each eighth is then a
    // right triangle with legs of 100, whose area of 5000 is exactly one eighth of 40000.
    bar->GetUiRect().sizeDelta = {200, 200};
    // The sweep is by angle: in eighths it reaches the square's corners, so the area is that share.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        bar->SetFillAmount(amount);
        EXPECT_NEAR(Area(Build()), 200.0f * 200.0f * amount, 1.0f) << amount;
    }
    // A tenth: 36 degrees from the bottom's middle, a triangle reaching tan(36) along the bottom edge.
    bar->SetFillAmount(0.1f);
    // This comes to about 3633, while a tenth of the area would be 4000. The tolerance of 1
    // therefore tells a sweep by angle from one by area, which the eighths above cannot do.
    EXPECT_NEAR(Area(Build()), 0.5f * 100.0f * 100.0f * std::tan(36.0f * Mathf::Deg2Rad), 1.0f);
    // Clockwise from the bottom: a quarter covers the bottom-left quarter.
    bar->SetFillAmount(0.25f);
    // The two upper limits are enough to fix the direction: a counter-clockwise quarter from the
    // same start would reach x = 100.
    Rect e = Extent(Build());
    EXPECT_NEAR(e.XMax(), 0.0f, 1e-3f);
    EXPECT_NEAR(e.YMax(), 0.0f, 1e-3f);
}

TEST_F(ImageFill, OnlyTheFilledPartIsHit) {
    // The fill method and origin stay at their defaults, and both probes count on that meaning
    // horizontal from the left. The second probe lies inside the bar's rectangle, so only the fill
    // can make it miss.
    bar->SetFillAmount(0.35f);
    // The bar covers pixels 170..370 across; 35% reaches 240.
    EXPECT_TRUE(ui.ui->IsPointerOverUi(Vector2{200, 480}));
    EXPECT_FALSE(ui.ui->IsPointerOverUi(Vector2{300, 480}));
}

TEST(ImageSliced, BordersKeepTheirSizeAndTheMiddleStretches) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* panel = ui.MakeImage("Panel", &canvas->GetTransform(), {300, 100});
    panel->SetSprite(Sprite::RoundedRect(64, 16));
    panel->type = ImageType::Sliced;
    UiMesh mesh;
    panel->Populate(mesh, {});
    // Nine pieces of two triangles each. The columns are 16, 268 and 16 wide and the rows 16, 68
    // and 16 high, which together cover the panel once.
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(Area(mesh), 300.0f * 100.0f, 1e-2f);
    // The bottom-left corner piece is 16 by 16 and shows the sprite's corner.
    int cornerVertices = 0;
    // Comparing floats with == works here because -134 and -34 are exact in binary. Pieces may
    // share this point or each have their own vertex there, so matches are counted and only zero
    // is an error.
    for (const UiVertex& v : mesh.vertices)
        if (v.position.x == -150.0f + 16.0f && v.position.y == -50.0f + 16.0f) {
            ++cornerVertices;
            EXPECT_NEAR(v.uv.x, 16.0f / 64.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 16.0f / 64.0f, 1e-5f);
        }
    // Without this check the loop would pass when no vertex lies on the corner at all.
    EXPECT_GT(cornerVertices, 0);

    // Smaller than both borders: the borders shrink together.
    panel->GetUiRect().sizeDelta = {20, 20};
    // The mesh is reused, so the geometry of the 300 by 100 panel has to go before the area is
    // measured again.
    mesh.Clear();
    panel->Populate(mesh, {});
    // Borders kept at 16 would give columns of 16, -12 and 16. Area takes absolute values, so it
    // would report 44 * 44 = 1936 instead of 400.
    EXPECT_NEAR(Area(mesh), 400.0f, 1e-3f);
}

TEST(SpriteFiles, MissingOrBrokenFilesSayWhy) {
    std::string error;
    EXPECT_EQ(Sprite::Load("/nonexistent/icon.png", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/icon.png"), std::string::npos);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
    // This file exists and opens, so the load gets past the first failure and has to fail on its
    // content, with a different message.
    EXPECT_EQ(Sprite::Load(RAZORLINE_SOURCE_DIR "/CMakeLists.txt", &error), nullptr);
    EXPECT_NE(error.find("not a readable image"), std::string::npos);
}

// A PNG of a few dozen bytes whose header claims a picture of `side` x `side` grey pixels, with a valid
// (empty) image stream: a decoder that trusts the header asks for side * side bytes at once.
std::vector<unsigned char> PngClaiming(std::uint32_t side) {
    // The CRC-32 that PNG requires on each chunk, computed bit by bit. Subtracting the low bit
    // from 0 gives a mask of all ones or all zeros, so the polynomial is applied only when that
    // bit is set.
    auto crc = [](const unsigned char* p, size_t n) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG stores integers with the highest byte first: 16384 becomes 00 00 40 00.
    auto be32 = [&](std::vector<unsigned char>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
    };
    // The length counts the data alone, while the checksum covers the type and the data. The type
    // must have at least four characters, as four are copied. Empty data is fine and gives a
    // length of 0.
    auto chunk = [&](const char* type, std::vector<unsigned char> data) {
        be32(png, static_cast<std::uint32_t>(data.size()));
        std::vector<unsigned char> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        be32(png, crc(body.data(), body.size()));
    };
    std::vector<unsigned char> header;
    be32(header, side);
    be32(header, side);
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // zlib of nothing
    chunk("IEND", {});
    return png;
}

TEST(SpriteFiles, AHugePictureIsRefusedFromItsHeaderAlone) {
    test::TempFolder folder;
    // Control: a real picture does go through the measured decoder.
    Image small(8, 8);
    ASSERT_TRUE(small.WritePng(folder / "small.png"));
    // The peak is static and outlives a single load, so it is reset before the load it should
    // measure.
    Image::ResetDecoderPeak();
    std::string error;
    ASSERT_NE(Sprite::Load(folder / "small.png", &error), nullptr) << error;
    // Shows that the counter really moves on a successful decode. Otherwise the upper bound on the
    // refused picture below would prove nothing.
    EXPECT_GT(Image::DecoderPeakBytes(), 0u);

    // 16384 x 16384 would decode to a quarter of a gigabyte of grey, a gigabyte as RGBA.
    std::vector<unsigned char> bomb = PngClaiming(16384);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before Load reads them. Binary mode keeps the line ending bytes in the signature from being
    // translated.
    std::ofstream(folder / "bomb.png", std::ios::binary).write(reinterpret_cast<const char*>(bomb.data()),
                                                               static_cast<std::streamsize>(bomb.size()));
    Image::ResetDecoderPeak();
    EXPECT_EQ(Sprite::Load(folder / "bomb.png", &error), nullptr);
    EXPECT_EQ(error, (folder / "bomb.png").string() + ": is larger than 4096 pixels on a side (16384 x 16384)");
    EXPECT_FALSE(Image::ReadPng(folder / "bomb.png").has_value());
    // One mebibyte, against the 268435456 bytes the header claims. There is no reset between the
    // two calls above, so the bound covers both Load and ReadPng.
    EXPECT_LT(Image::DecoderPeakBytes(), size_t(1) << 20);

    // Right at the limit the header passes: the decoder then finds the stream too short.
    Image::ResetDecoderPeak();
    std::vector<unsigned char> edge = PngClaiming(4096);
    std::ofstream(folder / "edge.png", std::ios::binary).write(reinterpret_cast<const char*>(edge.data()),
                                                               static_cast<std::streamsize>(edge.size()));
    EXPECT_EQ(Sprite::Load(folder / "edge.png", &error), nullptr);
    // Both sizes are refused, so only the message shows that 4096 itself passed the size check.
    EXPECT_NE(error.find("is not a readable image"), std::string::npos) << error;
}


TEST(SpriteFiles, BordersComeFromTheDataFileBesideThePicture) {
    test::TempFolder folder;
    Image picture(64, 64);
    ASSERT_TRUE(picture.WritePng(folder / "plain.png"));
    ASSERT_TRUE(picture.WritePng(folder / "button.png"));
    // Four different numbers, so any swap of sides would show up in the checks below.
    std::ofstream(folder / "button.json") << R"({"border": [24, 20, 16, 12]})";
    std::string error;
    auto plain = Sprite::Load(folder / "plain.png", &error);
    ASSERT_NE(plain, nullptr) << error;
    EXPECT_EQ(plain->border.x + plain->border.y + plain->border.z + plain->border.w, 0.0f);
    auto button = Sprite::Load(folder / "button.png", &error);
    ASSERT_NE(button, nullptr) << error;
    EXPECT_EQ(button->border.x, 24.0f);
    EXPECT_EQ(button->border.y, 20.0f);
    EXPECT_EQ(button->border.z, 16.0f);
    EXPECT_EQ(button->border.w, 12.0f);

    struct Case {
        const char* text;
        const char* says;
    };
    // Too few entries, an entry of the wrong type, a negative width, and text cut off in the
    // middle. The last one fails in parsing, so its message is matched by the data file's name.
    for (const Case& c : {Case{R"({"border": [24, 24, 24]})", "border must be four numbers"},
                          Case{R"({"border": [24, "a", 24, 24]})", "border must be four numbers"},
                          Case{R"({"border": [24, -1, 24, 24]})", "at least 0"},
                          Case{R"({"border": [24, 24)", "broken.json"}}) {
        ASSERT_TRUE(picture.WritePng(folder / "broken.png"));
        std::ofstream(folder / "broken.json") << c.text;
        // Cleared so that a message left by the previous case cannot satisfy this one.
        error.clear();
        // A bad data file makes the whole load fail, although the picture beside it is valid. It
        // does not fall back to zero borders as a missing data file does.
        EXPECT_EQ(Sprite::Load(folder / "broken.png", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find("broken"), std::string::npos) << error;
    }
}

}  // namespace
