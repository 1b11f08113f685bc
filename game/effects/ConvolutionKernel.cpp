// ConvolutionKernel: the pass plumbing shared by the compute effects.
#include "effects/ConvolutionKernel.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/render/Graphics.h"

void ConvolutionKernel::OwnedTexture::Create(const engine::RenderTextureDescriptor& desc) {
    texture_ = std::make_unique<engine::RenderTexture>(desc);
    texture_->Create();
}

void ConvolutionKernel::OwnedTexture::Release() {
    if (texture_) texture_->Release();
    texture_.reset();
}

std::shared_ptr<engine::ComputeShader> ConvolutionKernel::GetComputeShader() {
    return engine::ComputeShader::Load("ConvolutionKernels/Identity");
}

bool ConvolutionKernel::FindKernels(engine::ComputeShader& program) {
    firstPass = program.FindKernel("FirstPass");
    secondPass = program.FindKernel("SecondPass");
    return firstPass >= 0 && secondPass >= 0;
}

void ConvolutionKernel::SetAdditionalProperties(engine::ComputeShader&) {}

void ConvolutionKernel::Convolve(engine::RenderTexture& source, engine::RenderTexture& alpha,
                                 engine::RenderTexture& beta) {
    ExecutePass(firstPass, source, alpha);
    ExecutePass(secondPass, alpha, beta);
}

void ConvolutionKernel::Start() {
    convolution = GetComputeShader();
    // A missing program or kernel is an authoring error (logged by the lookups): the effect then
    // keeps passing the picture through rather than dispatching nothing into a blank picture.
    set = convolution && FindKernels(*convolution);
}

void ConvolutionKernel::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (!set) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    // Made once from the first picture's description; they keep that size for the effect's life.
    engine::RenderTextureDescriptor desc = source.descriptor();
    desc.enableRandomWrite = true;
    if (!tmp_alpha) tmp_alpha.Create(desc);
    if (!tmp_beta) tmp_beta.Create(desc);

    static const int kRadius = engine::ComputeShader::PropertyToID("radius");
    static const int kWidth = engine::ComputeShader::PropertyToID("width");
    static const int kHeight = engine::ComputeShader::PropertyToID("height");
    convolution->Set(kRadius, radius);
    convolution->Set(kWidth, tmp_alpha->width());
    convolution->Set(kHeight, tmp_alpha->height());
    SetAdditionalProperties(*convolution);
    Convolve(source, *tmp_alpha.get(), *tmp_beta.get());
    engine::Graphics::Blit(*tmp_beta.get(), destination);
}

void ConvolutionKernel::ExecutePass(int kernel, engine::RenderTexture& read, engine::RenderTexture& write) {
    convolution->SetTexture(kernel, "read", &read);
    convolution->SetTexture(kernel, "write", &write);
    // One extra group a side covers the remainder; the programs ignore threads outside the picture.
    convolution->Dispatch(kernel, read.width() / THREAD_GROUPS + 1, read.height() / THREAD_GROUPS + 1, 1);
}

void ConvolutionKernel::OnDestroy() {
    tmp_alpha.Release();
    tmp_beta.Release();
}

void ConvolutionKernel::Inspect(engine::Inspector& in) const {
    in.Field("set", set);
    in.Field("radius", radius);
    in.Field("program", convolution ? convolution->name : std::string());
    in.Field("tmpWidth", tmp_alpha ? tmp_alpha->width() : 0);
    in.Field("tmpHeight", tmp_alpha ? tmp_alpha->height() : 0);
}
