// EdgeDetection: its program, four kernels and the gradient passes.
#include "effects/EdgeDetection.h"

#include "engine/Inspector.h"

// Replaces the base's two chained passes with gradients that both read the source, one into alpha
// and one into beta, then merges them in beta. The final result has to end up in beta, because the
// base's OnRenderImage copies that texture to the destination. The base also sets radius and size
// before it calls SetAdditionalProperties and Convolve.
std::shared_ptr<engine::ComputeShader> EdgeDetection::GetComputeShader() {
    return engine::ComputeShader::Load("ConvolutionKernels/EdgeDetection");
}

bool EdgeDetection::FindKernels(engine::ComputeShader& program) {
    horizontalGradient = program.FindKernel("HorizontalGradient");
    verticalGradient = program.FindKernel("VerticalGradient");
    combined = program.FindKernel("Combined");
    overlay = program.FindKernel("Overlay");
    // Overlay is required even when overlayAgainstOriginalImage is off, so the option can be
    // switched on later without another lookup.
    return horizontalGradient >= 0 && verticalGradient >= 0 && combined >= 0 && overlay >= 0;
}

void EdgeDetection::SetAdditionalProperties(engine::ComputeShader& program) {
    static const int kPerChannel = engine::ComputeShader::PropertyToID("perChannelEdgeDetection");
    static const int kMultiplier = engine::ComputeShader::PropertyToID("edgeMultiplier");
    program.Set(kPerChannel, perChannelEdgeDetection);
    program.Set(kMultiplier, edgeMultiplier);
}

void EdgeDetection::Convolve(engine::RenderTexture& source, engine::RenderTexture& alpha,
                             engine::RenderTexture& beta) {
    ExecutePass(horizontalGradient, source, alpha);
    ExecutePass(verticalGradient, source, beta);
    // Reads the horizontal result from "read" and the vertical one from what "write" holds.
    ExecutePass(combined, alpha, beta);
    // Runs last because beta must already hold the combined edges; the source takes the "read"
    // slot, so the edges reach this kernel only through "write".
    if (overlayAgainstOriginalImage) ExecutePass(overlay, source, beta);
}

void EdgeDetection::Inspect(engine::Inspector& in) const {
    ConvolutionKernel::Inspect(in);
    in.Field("perChannelEdgeDetection", perChannelEdgeDetection);
    in.Field("overlayAgainstOriginalImage", overlayAgainstOriginalImage);
    in.Field("edgeMultiplier", edgeMultiplier);
}
