/*
 * Builds a dark pill with a centred label on its own overlay canvas and keeps it in step with what
 * the review flow reports. Awake makes the object tree and stores references to the pill and the
 * label. Refresh then copies the flow's notice into them, once from Create and again each
 * LateUpdate. With no flow or no notice, the pill is hidden.
 */
#include "sdk/ui/ReviewNotice.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "sdk/review/LocalReviewFlow.h"

namespace sdk {

namespace {
// Reference units of the 1080x1920 portrait canvas.
constexpr engine::Vector2 kPill{900.0f, 120.0f};
constexpr float kTopMargin = 60.0f;
const engine::Color kPillColor{0.10f, 0.10f, 0.14f, 0.90f};
const engine::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

ReviewNotice* ReviewNotice::Create(LocalReviewFlow& review) {
    engine::GameObject* root = engine::GameObject::Create("Review Notice");
    root->MarkPersistent();
    auto* notice = root->AddComponent<ReviewNotice>();
    // Set only after AddComponent returns, so Awake must not use _review. The pointer is not
    // owned.
    notice->_review = &review;
    notice->Refresh();
    return notice;
}

void ReviewNotice::Awake() {
    engine::GameObject& root = GetGameObject();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;

    engine::GameObject* area = engine::GameObject::Create("Area", &GetTransform());
    area->AddComponent<engine::SafeArea>();
    auto* areaRect = area->GetComponent<engine::UiRect>();
    if (!areaRect) areaRect = area->AddComponent<engine::UiRect>();
    areaRect->Stretch();

    engine::GameObject* pill = engine::GameObject::Create("Pill", &area->GetTransform());
    auto* rect = pill->AddComponent<engine::UiRect>();
    // Anchors and pivot all sit at top centre, so the offset of -60 puts the pill's top edge 60
    // units below the area's top and its bottom edge at 180.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = kPill;
    rect->SetAnchoredPosition({0.0f, -kTopMargin});
    auto* image = pill->AddComponent<engine::UiImage>();
    image->color = kPillColor;
    image->SetSprite(engine::Sprite::RoundedRect(64, 28));
    image->raycastTarget = false;

    engine::GameObject* label = engine::GameObject::Create("Label", &pill->GetTransform());
    auto* labelRect = label->AddComponent<engine::UiRect>();
    labelRect->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 40.0f;
    text->color = kTextColor;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;

    _pill = pill;
    _label = text;
}

void ReviewNotice::LateUpdate() { Refresh(); }

void ReviewNotice::Refresh() {
    std::optional<std::string> notice = _review ? _review->Notice() : std::nullopt;
    // The label is written only while there is a notice, so it keeps the last words once the pill
    // is hidden.
    if (engine::Text* text = _label.Get(); text && notice) text->text = *notice;
    if (engine::GameObject* pill = _pill.Get(); pill && pill->ActiveSelf() != notice.has_value())
        pill->SetActive(notice.has_value());
}

engine::Text* ReviewNotice::Label() const { return _label.Get(); }

bool ReviewNotice::IsShown() const {
    const engine::GameObject* pill = _pill.Get();
    return pill && pill->ActiveInHierarchy();
}

}  // namespace sdk
