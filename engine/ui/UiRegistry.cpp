/*
 * Tells the component registry which UI components, enum values and asset kinds exist, giving each
 * the text name that data files use. One function does it all by filling the registry it is
 * handed, and it keeps no state of its own. The sprite and font loaders registered at the end run
 * later, when the registry calls them, and report a failed load as an exception that carries the
 * asset's path.
 */
#include "engine/ui/UiRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/ui/Billboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/transition/FadeTransition.h"
#include "engine/ui/transition/RotateTransition.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "engine/ui/transition/ScreenFade.h"
#include "engine/ui/tween/ColorTween.h"
#include "engine/ui/tween/PositionTween.h"
#include "engine/ui/tween/ScaleTween.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& r) {
    // The string is what data is matched by, apart from the C++ type: a class can be renamed
    // without touching content, while a changed string breaks the files that use the old one.
    r.Add<UiRect>("UiRect");
    r.Add<Canvas>("Canvas");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<SafeArea>("SafeArea");
    r.Add<UiRaycaster>("UiRaycaster");
    r.Add<UiImage>("UiImage");
    r.Add<RawImage>("RawImage");
    r.Add<Text>("Text");
    r.Add<Mask>("Mask");
    r.Add<Button>("Button");
    r.Add<Toggle>("Toggle");
    r.Add<Slider>("Slider");
    r.Add<InputField>("InputField");
    r.Add<ScrollView>("ScrollView");
    r.Add<Billboard>("Billboard");
    r.Add<ColorTween>("ColorTween");
    r.Add<ScaleTween>("ScaleTween");
    r.Add<PositionTween>("PositionTween");
    r.Add<ScaleTransition>("ScaleTransition");
    r.Add<RotateTransition>("RotateTransition");
    r.Add<FadeTransition>("FadeTransition");
    r.Add<ScreenFade>("ScreenFade");

    // Enumerators are listed by hand and spelled as in the C++ enum, so a new one needs its own
    // entry here before data can name it.
    r.AddEnum<CanvasRenderMode>(
        {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}, {"WorldSpace", CanvasRenderMode::WorldSpace}});
    r.AddEnum<ImageType>({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    r.AddEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                           {"Vertical", FillMethod::Vertical},
                           {"Radial360", FillMethod::Radial360}});
    r.AddEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                           {"UpperCenter", TextAnchor::UpperCenter},
                           {"UpperRight", TextAnchor::UpperRight},
                           {"MiddleLeft", TextAnchor::MiddleLeft},
                           {"MiddleCenter", TextAnchor::MiddleCenter},
                           {"MiddleRight", TextAnchor::MiddleRight},
                           {"LowerLeft", TextAnchor::LowerLeft},
                           {"LowerCenter", TextAnchor::LowerCenter},
                           {"LowerRight", TextAnchor::LowerRight}});
    r.AddEnum<SelectableTransition>({{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
    r.AddEnum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                {"RightToLeft", SliderDirection::RightToLeft},
                                {"BottomToTop", SliderDirection::BottomToTop},
                                {"TopToBottom", SliderDirection::TopToBottom}});
    r.AddEnum<ScrollMovement>({{"Unrestricted", ScrollMovement::Unrestricted}, {"Clamped", ScrollMovement::Clamped}});
    r.AddEnum<TweenStyle>({{"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"PingPong", TweenStyle::PingPong}});
    r.AddEnum<Ease>({{"Linear", Ease::Linear},
                     {"EaseIn", Ease::EaseIn},
                     {"EaseOut", Ease::EaseOut},
                     {"EaseInOut", Ease::EaseInOut},
                     {"Pulse", Ease::Pulse},
                     {"BackOut", Ease::BackOut}});

    // The lambda captures nothing and works from the AssetSource alone, so it can be kept and
    // called long after this function has returned.
    r.AddAssetKind<Sprite>("Sprite", [](const AssetSource& source) {
        std::string error;
        auto sprite = Sprite::Load(source.file, &error);
        // A failed load gives null and leaves its reason in error. The file is opened through
        // source.file but reported by source.path, so the message reads like "path: reason" and
        // tells which asset is at fault.
        if (!sprite) throw ContentError(source.path + ": " + error);
        return sprite;
    });
    // Keeps the same contract as the sprite loader: the caller gets a font that is not null, or a
    // ContentError.
    r.AddAssetKind<Font>("Font", [](const AssetSource& source) {
        std::string error;
        auto font = Font::Load(source.file, &error);
        if (!font) throw ContentError(source.path + ": " + error);
        return font;
    });
}

}  // namespace engine
