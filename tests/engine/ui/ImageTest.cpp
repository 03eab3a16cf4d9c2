// Images: the fill amount's range, the geometry of each fill, sliced borders and hit areas.

#include "UiTestSupport.h"

#include "engine/ui/UiMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace engine;

// Checks images by the mesh they produce, measured by total area and by bounding box, and by
// whether a pointer position hits them. Area sums triangles without regard to winding, so pieces
// that overlap count twice and show up as too much. The fixture holds one filled bar; its tests
// set a fill, build a fresh mesh and compare it with the share worked out by hand. Sliced sprites
// and failed file loads have tests of their own.
float Area(const UiMesh& mesh) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                c = mesh.vertices[mesh.indices[i + 2]].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

Rect Extent(const UiMesh& mesh) {
    // Starts from an inside-out box that the first vertex replaces. A mesh with no vertices would
    // leave it inside out.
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
    // Starts from an empty mesh on each call, so areas from successive fill amounts never add up.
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
    // Finite values are clamped to the nearer end, but values that are not finite read as 0.
    // Infinity therefore empties the bar instead of filling it as 1.7 does.
    for (auto c : {Case{0.35f, 0.35f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                   Case{std::numeric_limits<float>::infinity(), 0.0f}}) {
        bar->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.read) << "set " << c.set;
        // The geometry must follow the amount that was stored and not the one passed in: 0.35
        // gives 14000 of the 40000 square units.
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
    // At 0.35 a horizontal fill shows 140 of 400 units and a vertical one 35 of 100. From the left
    // that is -200 to -60, and from the top 15 to 50.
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
            // At the cut, x = -60 gives (-60 + 200) / 400 = 0.35, so the picture is cropped and
            // not squeezed into the filled part.
            EXPECT_NEAR(v.uv.x, (v.position.x + 200.0f) / 400.0f, 1e-4f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 50.0f) / 100.0f, 1e-4f);
        }
    }
}

TEST_F(ImageFill, RadialFillSweepsItsShareOfTheRectangle) {
    bar->fillMethod = FillMethod::Radial360;
    bar->GetUiRect().sizeDelta = {200, 200};
    // The sweep is by angle: in eighths it reaches the square's corners, so the area is that share.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        bar->SetFillAmount(amount);
        EXPECT_NEAR(Area(Build()), 200.0f * 200.0f * amount, 1.0f) << amount;
    }
    // A tenth: 36 degrees from the bottom's middle, a triangle reaching tan(36) along the bottom edge.
    bar->SetFillAmount(0.1f);
    // The area is about 3633 and not a tenth of 40000, because equal angles cut unequal areas from
    // a square unless they end at its corners or edge middles.
    EXPECT_NEAR(Area(Build()), 0.5f * 100.0f * 100.0f * std::tan(36.0f * Mathf::Deg2Rad), 1.0f);
    // Clockwise from the bottom: a quarter covers the bottom-left quarter.
    bar->SetFillAmount(0.25f);
    Rect e = Extent(Build());
    EXPECT_NEAR(e.XMax(), 0.0f, 1e-3f);
    EXPECT_NEAR(e.YMax(), 0.0f, 1e-3f);
}

TEST_F(ImageFill, OnlyTheFilledPartIsHit) {
    // The fill method and origin are left at their defaults, so the test depends on those filling
    // from the left.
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
    // Nine pieces, each a quad of six indices: four corners, four edges and the middle.
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(Area(mesh), 300.0f * 100.0f, 1e-2f);
    // The bottom-left corner piece is 16 by 16 and shows the sprite's corner.
    int cornerVertices = 0;
    for (const UiVertex& v : mesh.vertices)
        if (v.position.x == -150.0f + 16.0f && v.position.y == -50.0f + 16.0f) {
            ++cornerVertices;
            EXPECT_NEAR(v.uv.x, 16.0f / 64.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 16.0f / 64.0f, 1e-5f);
        }
    // Without this the texture checks would pass unseen if no vertex sat at the corner point.
    EXPECT_GT(cornerVertices, 0);

    // Smaller than both borders: the borders shrink together.
    panel->GetUiRect().sizeDelta = {20, 20};
    mesh.Clear();
    panel->Populate(mesh, {});
    // Two borders of 16 need 32 units and only 20 are there. Unshrunk, the pieces would overlap
    // and the summed area would exceed 20 x 20 = 400.
    EXPECT_NEAR(Area(mesh), 400.0f, 1e-3f);
}

TEST(SpriteFiles, MissingOrBrokenFilesSayWhy) {
    std::string error;
    EXPECT_EQ(Sprite::Load("/nonexistent/icon.png", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/icon.png"), std::string::npos);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
    // This file exists and opens, so the load gets as far as decoding and must report a different
    // reason.
    EXPECT_EQ(Sprite::Load(RAZORLINE_SOURCE_DIR "/CMakeLists.txt", &error), nullptr);
    EXPECT_NE(error.find("not a readable image"), std::string::npos);
}

}  // namespace
