// ColorInfo: the paint button's lock badge.
#include "garage/ColorInfo.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"

engine::Entity* ColorInfo::LockBadge() const {
    if (entity()->ChildCount() > 1) return entity()->GetChild(1);
    engine::Log::Warning("Paint button '" + entity()->name + "' has no lock badge (second child)");
    return nullptr;
}

void ColorInfo::Inspect(engine::Inspector& in) const {
    in.Field("isLocked", isLocked);
    in.Field("colorNumber", colorNumber);
    in.Field("label", colorTxt ? colorTxt->text : std::string());
}

void ColorInfo::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    // A copied button labels its own text, not the original's.
    if (auto* copy = dynamic_cast<engine::Text*>(lookup(colorTxt.Get()))) colorTxt = copy;
}
