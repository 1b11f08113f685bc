// ParkingLevelInfo: the valet layout's spot count, spots and guide paths.
#include "parking/ParkingLevelInfo.h"

#include "engine/Inspector.h"

// Reports the layout's state and repoints its entity lists after cloning.
void ParkingLevelInfo::Inspect(engine::Inspector& in) const {
    in.Field("parkingPoints", parkingPoints);
    in.Field("paths", static_cast<int>(paths.size()));
    in.Field("spots", static_cast<int>(spots.size()));
}

// Without this, a cloned layout's lists would keep pointing at the entities of its source.
void ParkingLevelInfo::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    for (auto* list : {&paths, &spots})
        for (auto& ref : *list)
            if (engine::Entity* target = ref.Get()) ref = dynamic_cast<engine::Entity*>(lookup(target));
}
