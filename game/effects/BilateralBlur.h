// BilateralBlur: a separable edge-preserving blur; neighbour weights fall off with distance and with
// colour difference (per colour channel when asked).
#pragma once

#include "effects/ConvolutionKernel.h"

class BilateralBlur : public ConvolutionKernel {
public:
    // --- authoring values ---
    float spatialWeight = 1; // at least 0
    float tonalWeight = 1;   // at least 0
    bool perChannelTonalWeight = true;

    std::string TypeName() const override { return "BilateralBlur"; }
    void Inspect(engine::Inspector& in) const override;

protected:
    std::shared_ptr<engine::ComputeShader> GetComputeShader() override;
    void SetAdditionalProperties(engine::ComputeShader& program) override;
};
