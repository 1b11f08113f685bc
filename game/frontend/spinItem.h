// spinItem: the picture and label of one slice made from the spin wheel's slice template.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class spinItem : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> itemname;

    // A slice made from the template points at its own picture and label, not the template's.
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
    std::string TypeName() const override { return "spinItem"; }
};
