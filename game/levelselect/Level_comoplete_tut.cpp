// Level_comoplete_tut: the scene is looked up by name when the call comes.
#include "levelselect/Level_comoplete_tut.h"

#include "engine/World.h"

void Level_comoplete_tut::Level() {
    world().LoadScene(name);
}
