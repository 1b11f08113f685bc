// BilateralBlur: its program and weights.
#include "effects/BilateralBlur.h"

#include "engine/Inspector.h"

// Supplies the bilateral program and its three weights; passes, textures and radius stay with
// ConvolutionKernel. The base loads the program once in Start but calls SetAdditionalProperties on
// each convolved frame before dispatching, so a weight changed at run time shows in the next
// picture.
std::shared_ptr<engine::ComputeShader> BilateralBlur::GetComputeShader() {
    return engine::ComputeShader::Load("ConvolutionKernels/BilateralBlur");
}

void BilateralBlur::SetAdditionalProperties(engine::ComputeShader& program) {
    static const int kSpatial = engine::ComputeShader::PropertyToID("spatialWeight");
    static const int kTonal = engine::ComputeShader::PropertyToID("tonalWeight");
    static const int kPerChannel = engine::ComputeShader::PropertyToID("perChannelTonalWeight");
    program.Set(kSpatial, spatialWeight);
    program.Set(kTonal, tonalWeight);
    program.Set(kPerChannel, perChannelTonalWeight);
}

void BilateralBlur::Inspect(engine::Inspector& in) const {
    ConvolutionKernel::Inspect(in);
    in.Field("spatialWeight", spatialWeight);
    in.Field("tonalWeight", tonalWeight);
    in.Field("perChannelTonalWeight", perChannelTonalWeight);
}
