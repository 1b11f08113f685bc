// GaussianBlur: its program.
#include "effects/GaussianBlur.h"

// Changes only the program; kernels and passes come from ConvolutionKernel.
std::shared_ptr<engine::ComputeShader> GaussianBlur::GetComputeShader() {
    return engine::ComputeShader::Load("ConvolutionKernels/GaussianBlur");
}
