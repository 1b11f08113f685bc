// EdgeDetection: horizontal and vertical gradients within the radius, combined into an edge strength
// scaled by edgeMultiplier, optionally laid over the original picture.
#pragma once

#include "effects/ConvolutionKernel.h"

class EdgeDetection : public ConvolutionKernel {
public:
    // --- authoring values ---
    bool perChannelEdgeDetection = true;
    bool overlayAgainstOriginalImage = false;
    float edgeMultiplier = 1;

    // Kernel handles.
    int horizontalGradient = -1;
    int verticalGradient = -1;
    int combined = -1;
    int overlay = -1;

    std::string TypeName() const override { return "EdgeDetection"; }
    void Inspect(engine::Inspector& in) const override;

protected:
    std::shared_ptr<engine::ComputeShader> GetComputeShader() override;
    bool FindKernels(engine::ComputeShader& program) override;
    void SetAdditionalProperties(engine::ComputeShader& program) override;
    void Convolve(engine::RenderTexture& source, engine::RenderTexture& alpha,
                  engine::RenderTexture& beta) override;
};
