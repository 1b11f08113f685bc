// RenderTexture: a picture a camera or an effect draws into, with an optional CPU pixel buffer,
// and the pool of temporary textures effects borrow for one frame.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class RenderTextureFormat { Default, ARGB32, ARGBHalf, ARGBFloat, RFloat, Depth };
enum class FilterMode { Point, Bilinear, Trilinear };

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    RenderTextureFormat colorFormat = RenderTextureFormat::Default;
    int depthBufferBits = 0;
    bool enableRandomWrite = false; // compute programs may write it
    // Carry a CPU pixel buffer. Only tests and pictures read back on the CPU ask for one, so a
    // headless run draws nothing into memory.
    bool cpuPixels = false;
};

class RenderTexture {
public:
    RenderTexture(int width, int height, int depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    explicit RenderTexture(const RenderTextureDescriptor& desc);
    ~RenderTexture() = default;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    std::string name;
    RenderTextureFormat format = RenderTextureFormat::Default;
    int depth = 0;
    bool enableRandomWrite = false;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    // Changes the size; refused (with an error line) while the texture is created.
    bool SetSize(int width, int height);
    RenderTextureDescriptor descriptor() const;
    // A process-unique number, for records of who drew into what.
    uint64_t id() const { return id_; }

    bool Create();
    // Frees the texture's memory (the pixel buffer too); Create makes it again.
    void Release();
    bool IsCreated() const { return created_; }

    // --- CPU pixels (RGBA float, row by row from y = 0) ---
    // Asks for a pixel buffer from now on; creates the texture if needed. New pixels are clear.
    void AllocatePixels();
    bool HasPixels() const { return !pixels_.empty(); }
    // Coordinates are clamped to the edges; a texture without a buffer reads clear.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    const std::vector<Color>& pixels() const { return pixels_; }

    // --- temporaries ---
    // A created texture from the pool matching the description (a new one when none is free).
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default);
    static RenderTexture* GetTemporary(const RenderTextureDescriptor& desc);
    static void ReleaseTemporary(RenderTexture* texture);
    // Drops free temporaries not handed out during the last maxIdle calls of this function (the
    // renderer calls it once a frame), so a change of screen size does not keep old sizes forever.
    static void ReleaseUnusedTemporaries(int maxIdle);
    // Pooled textures, free and borrowed.
    static int TemporaryCount();

private:
    int width_;
    int height_;
    bool created_ = false;
    bool wantsPixels_ = false;
    bool temporary_ = false;
    uint64_t id_;
    std::vector<Color> pixels_;
};

} // namespace engine
