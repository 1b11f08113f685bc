// ConvolutionPrograms: the four compute programs the convolution effects load by path, with their
// kernels; on the CPU (headless runs, tests) every kernel passes the picture through, and the
// drawing backend runs its own GPU programs of the same paths.
#pragma once

class ConvolutionPrograms {
public:
    // Registers "ConvolutionKernels/Identity", "GaussianBlur", "BilateralBlur" and "EdgeDetection"
    // in the asset registry. A program already registered at a path (content's own) is kept.
    static void Register();
};
