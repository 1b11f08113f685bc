// The GLSL compute programs of the convolution effects, for programs registered without text of
// their own ("ConvolutionKernels/Identity", "GaussianBlur", "BilateralBlur", "EdgeDetection").
//
// The text a program carries (ComputeShader::source) follows the same form: GLSL 4.30 without the
// #version line; the backend puts in front of it the version, 32 x 32 x 1 thread groups and
// "#define KERNEL_<kernel name>" for the kernel being built. "read" is a sampler2D, "write" an
// rgba16f image2D (random-write textures are made rgba16f); parameters are uniforms of their names.
#pragma once

#include <string>

namespace sdl_gl {

// nullptr when there is no built-in program of that path.
const char* BuiltInComputeSource(const std::string& programPath);

} // namespace sdl_gl
