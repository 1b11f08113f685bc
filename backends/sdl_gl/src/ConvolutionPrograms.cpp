// The GLSL compute programs of the convolution effects.
#include "ConvolutionPrograms.h"

#include <cstring>

namespace sdl_gl {
namespace {

// Shared by every program: the bindings, the bounds check and a few helpers.
#define CONV_COMMON                                                                                          \
    "uniform sampler2D read;\n"                                                                              \
    "layout(rgba16f) uniform image2D write;\n"                                                               \
    "uniform int radius;\n"                                                                                  \
    "uniform int width;\n"                                                                                   \
    "uniform int height;\n"                                                                                  \
    "uniform ivec4 uRegion;\n"                                                                               \
    "ivec2 Size() { return min(min(textureSize(read, 0), imageSize(write)), uRegion.zw + 1); }\n"            \
    "bool Outside(ivec2 p) { return any(lessThan(p, uRegion.xy)) || any(greaterThanEqual(p, Size())); }\n"   \
    "vec4 At(ivec2 p) { return texelFetch(read, clamp(p, uRegion.xy, Size() - 1), 0); }\n"                   \
    "float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"

// Copies "read" to "write" unchanged. The early return on Outside(p) matters in each program here:
// work runs in groups of 32 x 32, so a region 100 pixels wide takes four groups, 128 invocations,
// and the last 28 must not write. uRegion.zw is inclusive, hence the + 1 in Size().
const char* const kIdentity = CONV_COMMON R"(
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (Outside(p)) return;
    imageStore(write, p, At(p));
}
)";

// One axis per pass: KERNEL_FirstPass blurs along x, a kernel of any other name along y, so a full
// blur needs both and costs 2 * (2r + 1) reads a pixel instead of (2r + 1) squared. Radius 2 gives
// sigma 1 and weights 1, 0.61 and 0.14 at distances 0, 1 and 2. Dividing by their sum keeps flat
// areas at their value, also at the border, where At() repeats the edge pixel.
const char* const kGaussian = CONV_COMMON R"(
#ifdef KERNEL_FirstPass
const ivec2 kStep = ivec2(1, 0);
#else
const ivec2 kStep = ivec2(0, 1);
#endif
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (Outside(p)) return;
    int r = max(radius, 1);
    float sigma = max(float(r) / 2.0, 0.5);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -r; i <= r; ++i) {
        float w = exp(-float(i * i) / (2.0 * sigma * sigma));
        sum += At(p + kStep * i) * w;
        total += w;
    }
    imageStore(write, p, sum / total);
}
)";

// Blurs along one axis per pass, but neighbours unlike the centre pixel count less. Distance is
// scaled to -1..1, so the outermost weight is exp(-4 * spatialWeight) at any radius. With
// tonalWeight 1, a difference of 0.25 gives exp(-1), about 0.37. Per channel, each channel has its
// own weight; otherwise the luma difference weighs all four alike. Negative weights count as 0,
// which switches that term off.
const char* const kBilateral = CONV_COMMON R"(
uniform float spatialWeight;
uniform float tonalWeight;
uniform bool perChannelTonalWeight;
#ifdef KERNEL_FirstPass
const ivec2 kStep = ivec2(1, 0);
#else
const ivec2 kStep = ivec2(0, 1);
#endif
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (Outside(p)) return;
    int r = max(radius, 1);
    vec4 centre = At(p);
    vec4 sum = vec4(0.0);
    vec4 total = vec4(0.0);
    for (int i = -r; i <= r; ++i) {
        vec4 c = At(p + kStep * i);
        float d = float(i) / float(r);
        float ws = exp(-max(spatialWeight, 0.0) * 4.0 * d * d);
        vec4 diff = perChannelTonalWeight ? abs(c - centre) : vec4(abs(Luma(c.rgb) - Luma(centre.rgb)));
        vec4 wt = exp(-max(tonalWeight, 0.0) * 16.0 * diff * diff);
        vec4 w = ws * wt;
        sum += c * w;
        total += w;
    }
    imageStore(write, p, sum / max(total, vec4(1e-6)));
}
)";

// The kernel name picks the step. The gradients are signed, so they need the float format of
// "write". Combined takes one gradient from "read" and the other from what "write" already holds,
// then overwrites it with their length: 0.3 and 0.4 at edgeMultiplier 1 give 0.5. Any other kernel
// name adds the edges held in "write" to the picture in "read" and keeps that picture's alpha.
const char* const kEdge = CONV_COMMON R"(
uniform bool perChannelEdgeDetection;
uniform float edgeMultiplier;
vec4 Signal(vec4 c) { return perChannelEdgeDetection ? c : vec4(vec3(Luma(c.rgb)), c.a); }
// Mean difference across the pixel within the radius, along one axis (signed).
vec4 Gradient(ivec2 p, ivec2 step) {
    int r = max(radius, 1);
    vec4 g = vec4(0.0);
    for (int i = 1; i <= r; ++i) g += Signal(At(p + step * i)) - Signal(At(p - step * i));
    return g / float(r);
}
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (Outside(p)) return;
#if defined(KERNEL_HorizontalGradient)
    imageStore(write, p, Gradient(p, ivec2(1, 0)));
#elif defined(KERNEL_VerticalGradient)
    imageStore(write, p, Gradient(p, ivec2(0, 1)));
#elif defined(KERNEL_Combined)
    vec4 gx = At(p);
    vec4 gy = imageLoad(write, p);
    vec3 e = clamp(sqrt(gx.rgb * gx.rgb + gy.rgb * gy.rgb) * edgeMultiplier, 0.0, 1.0);
    imageStore(write, p, vec4(e, 1.0));
#else
    vec4 src = At(p);
    vec4 e = imageLoad(write, p);
    imageStore(write, p, vec4(clamp(src.rgb + e.rgb, 0.0, 1.0), src.a));
#endif
}
)";

#undef CONV_COMMON

} // namespace

// Paths must match exactly, case included. The result points at a string constant: it stays valid
// for the whole run and must not be freed.
const char* BuiltInComputeSource(const std::string& path) {
    if (path == "ConvolutionKernels/Identity") return kIdentity;
    if (path == "ConvolutionKernels/GaussianBlur") return kGaussian;
    if (path == "ConvolutionKernels/BilateralBlur") return kBilateral;
    if (path == "ConvolutionKernels/EdgeDetection") return kEdge;
    return nullptr;
}

} // namespace sdl_gl
