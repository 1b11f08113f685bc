// ConvolutionKernel: a full-screen effect on a camera that runs compute passes over the rendered
// picture through two read-write textures of its own. The base runs "ConvolutionKernels/Identity";
// GaussianBlur, BilateralBlur and EdgeDetection supply their own program, kernels and parameters.
#pragma once

#include "engine/Component.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <string>

class ConvolutionKernel : public engine::Component {
public:
    // Width and height of the programs' thread groups, in pixels.
    static constexpr int THREAD_GROUPS = 32;

    // A texture the effect made for itself and keeps for its life. A copied effect makes its own.
    class OwnedTexture {
    public:
        OwnedTexture() = default;
        OwnedTexture(const OwnedTexture&) {}
        OwnedTexture& operator=(const OwnedTexture&) { return *this; }
        engine::RenderTexture* get() const { return texture_.get(); }
        engine::RenderTexture* operator->() const { return texture_.get(); }
        explicit operator bool() const { return static_cast<bool>(texture_); }
        void Create(const engine::RenderTextureDescriptor& desc);
        void Release();

    private:
        std::unique_ptr<engine::RenderTexture> texture_;
    };

    std::shared_ptr<engine::ComputeShader> convolution; // loaded on the first frame
    int firstPass = -1;
    int secondPass = -1;
    OwnedTexture tmp_alpha;
    OwnedTexture tmp_beta;
    // The program and kernels are loaded; until then the picture passes through unchanged.
    bool set = false;
    int radius = 5; // pixels, at least 1 (authoring)

    void Start() override;
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    void OnDestroy() override;

    // One compute pass: binds "read" and "write" and dispatches over the read texture.
    void ExecutePass(int kernel, engine::RenderTexture& read, engine::RenderTexture& write);

    std::string TypeName() const override { return "ConvolutionKernel"; }
    void Inspect(engine::Inspector& in) const override;

protected:
    virtual std::shared_ptr<engine::ComputeShader> GetComputeShader();
    // False when a kernel is missing (the effect then stays a pass-through).
    virtual bool FindKernels(engine::ComputeShader& program);
    virtual void SetAdditionalProperties(engine::ComputeShader& program);
    virtual void Convolve(engine::RenderTexture& source, engine::RenderTexture& alpha,
                          engine::RenderTexture& beta);
};
