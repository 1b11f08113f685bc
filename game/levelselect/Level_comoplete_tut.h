// Level_comoplete_tut: loads one scene, named by an authoring value.
#pragma once

#include "engine/Component.h"

#include <string>

class Level_comoplete_tut : public engine::Component {
public:
    std::string name; // the scene to load (authoring value)

    void Level();
};
