// The asset registry: entity templates (prefabs), clips, pictures, models, meshes and data, looked up
// by path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Entity;
class World;

// Builds a template's entity tree (root returned) inside the world's build scope.
using TemplateBuilder = std::function<Entity*(World&, Entity* parent)>;

class Assets {
public:
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static const TemplateBuilder* Template(const std::string& path);

    // Any shared asset by type and path (audio clips, pictures, data records...).
    template <class T>
    static void Register(const std::string& path, std::shared_ptr<T> asset) {
        RegisterRaw(typeid(T), path, std::static_pointer_cast<void>(std::move(asset)));
    }
    // nullptr when nothing of that type is registered at the path. A Model under "Models/" that is
    // not registered yet is read from its file first (see Models).
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadRaw(typeid(T), path));
    }
    // What is registered at the path, never reading a file.
    template <class T>
    static std::shared_ptr<T> Find(const std::string& path) {
        return std::static_pointer_cast<T>(FindRaw(typeid(T), path));
    }

    static void Clear();

private:
    static void RegisterRaw(std::type_index type, const std::string& path, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadRaw(std::type_index type, const std::string& path);
    static std::shared_ptr<void> FindRaw(std::type_index type, const std::string& path);
};

} // namespace engine
