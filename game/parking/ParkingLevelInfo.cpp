// ParkingLevelInfo: the valet layout's spot count and guide paths.
#include "parking/ParkingLevelInfo.h"

#include "engine/Inspector.h"

// Reports the spot count and number of guide paths, and on cloning replaces each non-empty path
// with the lookup's entity, keeping order and list length.
void ParkingLevelInfo::Inspect(engine::Inspector& in) const {
    in.Field("parkingPoints", parkingPoints);
    in.Field("paths", static_cast<int>(paths.size()));
}

void ParkingLevelInfo::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    for (auto& path : paths)
        if (engine::Entity* target = path.Get()) path = dynamic_cast<engine::Entity*>(lookup(target));
}
