// GaussianBlur: a separable Gaussian blur of the effect's radius, one direction per compute pass.
#pragma once

#include "effects/ConvolutionKernel.h"

class GaussianBlur : public ConvolutionKernel {
public:
    std::string TypeName() const override { return "GaussianBlur"; }

protected:
    std::shared_ptr<engine::ComputeShader> GetComputeShader() override;
};
