// CoinCount: the saved coins, written as the driving screens write coins.
#include "hud/CoinCount.h"

#include "career/TextFormats.h"
#include "core/SaveData.h"

#include "engine/ui/Text.h"

void CoinCount::LateUpdate() {
    engine::Text* t = text.Get();
    const SaveData* save = SaveData::Live();
    if (t && save) t->text = TextFormats::Coins(save->TotalCash);
}
