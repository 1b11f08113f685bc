// Posterize: a screen effect that reduces every colour channel to a few levels.
#include "effects/Posterize.h"

#include "engine/Inspector.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"

#include <algorithm>

void Posterize::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (!posterizeMaterial) {
        // The frame that makes the material shows the picture as it is.
        posterizeMaterial = std::make_shared<engine::Material>(std::string(kShaderName));
        engine::Graphics::Blit(source, destination);
        return;
    }
    posterizeMaterial->SetInt("_NumberOfBins", numberOfBins);
    engine::Graphics::Blit(source, destination, posterizeMaterial);
}

void Posterize::OnValidate() {
    numberOfBins = std::max(numberOfBins, 1);
}

void Posterize::Inspect(engine::Inspector& in) const {
    in.Field("numberOfBins", numberOfBins);
    in.Field("material", posterizeMaterial != nullptr);
}
