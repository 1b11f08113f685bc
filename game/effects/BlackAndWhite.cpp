// BlackAndWhite: a screen effect that turns the picture grey; the parking level switches it on when
// the player fails.
#include "effects/BlackAndWhite.h"

#include "engine/Inspector.h"
#include "engine/render/Graphics.h"

void BlackAndWhite::Start() {
    if (!blackAndWhiteMaterial)
        blackAndWhiteMaterial = std::make_shared<engine::Material>(std::string(kShaderName));
}

void BlackAndWhite::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    // Hooks may run on the frame the component is switched on, before its first-frame hook.
    if (!blackAndWhiteMaterial) Start();
    blackAndWhiteMaterial->SetInt("_ComputeLuminance", conversionMode == Mode::PerceivedBrightness ? 1 : 0);
    engine::Graphics::Blit(source, destination, blackAndWhiteMaterial);
}

void BlackAndWhite::Inspect(engine::Inspector& in) const {
    in.Field("conversionMode", static_cast<int>(conversionMode));
    in.Field("material", blackAndWhiteMaterial != nullptr);
}
