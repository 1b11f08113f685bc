// Models: the game's 3D models by path, read from glTF 2.0 binary files (.glb) in the models folder
// the first time they are asked for, and kept in the asset registry with their meshes and pictures.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Model;

// "Cars/Hatchback" is the file <folder>/Cars/Hatchback.glb, registered as the Model
// "Models/Cars/Hatchback" (so Assets::Load<Model>("Models/Cars/Hatchback") loads it too), each mesh
// as "Models/Cars/Hatchback/<mesh name>" and each picture as "Models/Cars/Hatchback#<index>".
// Any glTF 2.0 binary file serves: nodes with their placements, triangle meshes, materials (base
// colour and its picture, emission, metallic and roughness, see-through blending, unlit) and the
// pictures embedded in it. glTF's right-handed space is mirrored into the engine's (x right).
class Models {
public:
    static constexpr const char* kAssetPrefix = "Models/";

    // A file that is missing or cannot be read logs one error naming it and gives the stand-in, a
    // marked box that a player sees is out of place, so the game goes on.
    static std::shared_ptr<Model> Load(const std::string& path);
    // Reads one file, registering nothing; nullptr with the reason.
    static std::shared_ptr<Model> ReadFile(const std::string& file, const std::string& path,
                                           std::string* error);
    // The stand-in: one node "StandIn", a 1 m box standing on the ground, unlit magenta with a checker.
    static std::shared_ptr<Model> StandIn(const std::string& path);

    // SetFolder's folder when set, else $DRIVESCHOOL_MODELS, else "models" next to the executable
    // or in an installed copy's share/driveschool/ (engine::ShippedFolder).
    static std::string Folder();
    static void SetFolder(const std::string& folder); // empty goes back to the search
    // The file a path names; empty when the path is not a plain relative name.
    static std::string FileFor(const std::string& path);
};

} // namespace engine
