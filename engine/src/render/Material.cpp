// Material property bag.
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

#include <utility>

namespace engine {

// Keeps a material's settings by name, each holding one of several value types. A new material
// starts with its shader's defaults, and setters then replace entries without touching the shader.
// Getters never fail: a missing name or an unsuitable type gives a fixed fallback. Texture
// settings share one slot for name, offset and scale, so each can be set without losing the
// others.
Material::Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {
    if (shader) {
        name = shader->name;
        properties_ = shader->defaults;
    }
}

// The other constructor runs first and takes the shader's name if one was found. The requested
// name is kept as well, so shaderName() can still answer without a shader.
Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {
    shaderName_ = shaderName;
    if (name.empty()) name = shaderName;
}

std::string Material::shaderName() const {
    return shader ? shader->name : shaderName_;
}

void Material::SetColor(const std::string& property, const Color& value) {
    properties_[property] = value;
}

Color Material::GetColor(const std::string& property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return Color::Clear();
    if (auto* c = std::get_if<Color>(&it->second)) return *c;
    // Colours and vectors stand in for each other component by component, so either setter works
    // with either getter.
    if (auto* v = std::get_if<Vector4>(&it->second)) return Color(v->x, v->y, v->z, v->w);
    return Color::Clear();
}

void Material::SetVector(const std::string& property, const Vector4& value) {
    properties_[property] = value;
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return Vector4(0);
    if (auto* v = std::get_if<Vector4>(&it->second)) return *v;
    if (auto* c = std::get_if<Color>(&it->second)) return Vector4(c->r, c->g, c->b, c->a);
    return Vector4(0);
}

void Material::SetFloat(const std::string& property, float value) {
    properties_[property] = value;
}

float Material::GetFloat(const std::string& property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return 0;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return 0;
}

void Material::SetInt(const std::string& property, int value) {
    properties_[property] = value;
}

int Material::GetInt(const std::string& property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return 0;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    // The conversion drops the fraction: 2.9 reads as 2 and -2.9 as -2.
    if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
    return 0;
}

// For writing: makes the slot if it is missing, and replaces a value of another type with an empty
// slot. Setting an offset on a property that held a float therefore discards the float.
TextureProperty& Material::TextureSlot(const std::string& property) {
    auto& p = properties_[property];
    if (!std::holds_alternative<TextureProperty>(p)) p = TextureProperty{};
    return std::get<TextureProperty>(p);
}

// For reading: adds nothing, and gives null both for a missing name and for a value that is not a
// texture.
const TextureProperty* Material::FindTextureSlot(const std::string& property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? nullptr : std::get_if<TextureProperty>(&it->second);
}

void Material::SetTexture(const std::string& property, const std::string& texture) {
    TextureSlot(property).texture = texture;
}

std::string Material::GetTexture(const std::string& property) const {
    const TextureProperty* t = FindTextureSlot(property);
    return t ? t->texture : std::string();
}

void Material::SetTextureOffset(const std::string& property, const Vector2& offset) {
    TextureSlot(property).offset = offset;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    const TextureProperty* t = FindTextureSlot(property);
    return t ? t->offset : Vector2(0);
}

void Material::SetTextureScale(const std::string& property, const Vector2& scale) {
    TextureSlot(property).scale = scale;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
    const TextureProperty* t = FindTextureSlot(property);
    // The fallback is 1, not 0, so an unset texture keeps its normal size.
    return t ? t->scale : Vector2(1);
}

bool Material::HasProperty(const std::string& property) const {
    return properties_.count(property) != 0;
}

// Removes the entry entirely; it does not bring back the shader's default, so getters then return
// their fallbacks.
void Material::ClearProperty(const std::string& property) {
    properties_.erase(property);
}

} // namespace engine
