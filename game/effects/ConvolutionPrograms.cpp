// ConvolutionPrograms: declaring the programs and their kernels with pass-through CPU stand-ins.
#include "effects/ConvolutionPrograms.h"

#include "engine/Assets.h"
#include "engine/render/ComputeShader.h"

#include <initializer_list>
#include <string>

// Fills the asset registry with the programs the effects look up by path. An effect asks for its
// program just once, in Start, so this has to run before that.
void ConvolutionPrograms::Register() {
    auto declare = [](const std::string& path, std::initializer_list<const char*> kernels) {
        if (engine::Assets::Load<engine::ComputeShader>(path)) return;
        auto program = engine::ComputeShader::Register(path);
        for (const char* kernel : kernels)
            program->AddKernel(kernel, engine::ComputeShader::PassThrough());
    };
    declare("ConvolutionKernels/Identity", {"FirstPass", "SecondPass"});
    declare("ConvolutionKernels/GaussianBlur", {"FirstPass", "SecondPass"});
    declare("ConvolutionKernels/BilateralBlur", {"FirstPass", "SecondPass"});
    // These names must match what EdgeDetection::FindKernels asks for; a single missing one leaves
    // that effect a pass-through.
    declare("ConvolutionKernels/EdgeDetection",
            {"HorizontalGradient", "VerticalGradient", "Combined", "Overlay"});
}
