// MusicMenu: only the first instance is made persistent; every new one becomes `inst`.
#include "audio/MusicMenu.h"

#include "engine/Entity.h"
#include "engine/ProcessState.h"
#include "engine/World.h"

struct MusicMenuReset {
    static void Run() {
        MusicMenu::inst.Reset();
        MusicMenu::AudioBegin = false;
    }
};

namespace {
[[maybe_unused]] const bool kMusicMenuRegistered =
    engine::RegisterProcessStateReset([] { MusicMenuReset::Run(); });
} // namespace

void MusicMenu::Awake() {
    inst = this;
    if (!AudioBegin) {
        world().DontDestroyOnLoad(entity());
        AudioBegin = true;
    }
}
