// Material: a shader and a bag of named properties (colours, floats, ints, vectors, texture slots).
#pragma once

#include "engine/Math.h"
#include "engine/render/MaterialProperty.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Shader;

class Material {
public:
    // Starts with the shader's declared defaults.
    explicit Material(std::shared_ptr<Shader> shader);
    // Looks the shader up by name; an unknown name is kept, with no shader behind it.
    explicit Material(const std::string& shaderName);

    std::string name;
    std::shared_ptr<Shader> shader;
    std::string shaderName() const;

    // Getters of a missing property return zeros. Floats and ints read each other, and so do
    // colours and vectors, as shaders store them alike.
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(const std::string& property) const;
    void SetVector(const std::string& property, const Vector4& value);
    Vector4 GetVector(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    void SetInt(const std::string& property, int value);
    int GetInt(const std::string& property) const;
    void SetTexture(const std::string& property, const std::string& texture);
    std::string GetTexture(const std::string& property) const;
    void SetTextureOffset(const std::string& property, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, const Vector2& scale);
    Vector2 GetTextureScale(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    // Takes a property off, as if it had never been set.
    void ClearProperty(const std::string& property);

    // The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    const std::map<std::string, MaterialProperty>& properties() const { return properties_; }

private:
    TextureProperty& TextureSlot(const std::string& property);
    const TextureProperty* FindTextureSlot(const std::string& property) const;

    std::string shaderName_;
    std::map<std::string, MaterialProperty> properties_;
};

} // namespace engine
