// gameServicesInit: starts the gaming-services core once, on its first frame, with an environment name.
#pragma once

#include "engine/Component.h"

#include <string>

class gameServicesInit : public engine::Component {
public:
    std::string environment = "production";

    void Start() override;
    void Inspect(engine::Inspector& in) const override;

private:
    engine::Coroutine InitializeServices();
};
