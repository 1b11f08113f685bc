// spinItem: a slice's own picture and label.
#include "frontend/spinItem.h"

void spinItem::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    if (engine::Image* i = icon.Get()) icon = dynamic_cast<engine::Image*>(lookup(i));
    if (engine::Text* t = itemname.Get()) itemname = dynamic_cast<engine::Text*>(lookup(t));
}
