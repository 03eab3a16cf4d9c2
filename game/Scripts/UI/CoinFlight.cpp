#include "game/Scripts/UI/CoinFlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/tween/Easing.h"

#include <string>

namespace {

const engine::ProcessReset kReset([] { CoinFlight::instance = nullptr; });

}  // namespace

void CoinFlight::Describe(engine::Fields<CoinFlight>& f) {
    f.Field("coin", &CoinFlight::coin);
    f.Field("coins", &CoinFlight::coins);
    f.Field("duration", &CoinFlight::duration);
    f.Field("stagger", &CoinFlight::stagger);
    f.Field("size", &CoinFlight::size);
}

void CoinFlight::Awake() { instance = this; }

void CoinFlight::OnDisable() {
    for (const auto& ref : _flying)
        if (engine::GameObject* flying = ref.Get()) engine::Destroy(flying);
    _flying.clear();
    _inFlight = 0;
}

void CoinFlight::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void CoinFlight::FromWorld(const engine::Vector3& world) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Vector3 point = camera->WorldToScreenPoint(world);
    if (point.z <= 0.0f) return;
    FromScreen({point.x, point.y});
}

void CoinFlight::FromScreen(engine::Vector2 screen) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    engine::Transform* parent = GetTransform().Parent();
    for (int i = 0; i < coins; ++i) {
        engine::GameObject* flying = engine::GameObject::Create("Flying Coin", parent);
        flying->SetLayer(GetGameObject().Layer());
        auto* image = flying->AddComponent<engine::UiImage>();
        image->sprite = coin;
        image->preserveAspect = true;
        image->raycastTarget = false;
        image->color = {1.0f, 0.82f, 0.25f, 1.0f};
        image->GetUiRect().sizeDelta = {size, size};
        engine::Vector3 from{screen.x, screen.y, 0.0f};
        flying->GetTransform().SetPosition(from);
        ++_inFlight;
        _flying.emplace_back(flying);
        StartRoutine(Fly(flying, from, stagger * static_cast<float>(i)));
    }
}

engine::Routine CoinFlight::Fly(engine::GameObject* flyingObject, engine::Vector3 from, float delay) {
    engine::Ref<engine::GameObject> flying(flyingObject);
    // Each coin bows out to its own side, so a handful reads as a spray rather than a line.
    float bow = (static_cast<float>(_inFlight % 3) - 1.0f) * 60.0f;
    float waited = 0.0f;
    float t = 0.0f;
    while (flying && t < 1.0f) {
        co_await engine::NextFrame();
        if (!flying) break;
        if (waited < delay) {
            waited += engine::Time::unscaledDeltaTime;
            continue;
        }
        t = duration > 0.0f ? engine::Mathf::Min(1.0f, t + engine::Time::unscaledDeltaTime / duration) : 1.0f;
        // Read every frame: the counter may move with the layout.
        engine::Vector3 to = GetTransform().Position();
        float eased = engine::Easing::Evaluate(engine::Ease::EaseIn, t);
        engine::Vector3 p = engine::Vector3::LerpUnclamped(from, to, eased);
        p.x += bow * engine::Mathf::Sin(t * engine::Mathf::PI);
        flying->GetTransform().SetPosition(p);
    }
    if (flying) engine::Destroy(flying.Get());
    --_inFlight;
    if (_inFlight == 0) _flying.clear();
}
