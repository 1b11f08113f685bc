// InitLoadingManager: the first scene. A first start shows the consent panel and seeds the progress;
// every start then runs a timed loading bar with changing hints and loads the next scene.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class InitLoadingManager : public engine::Component {
public:
    static constexpr float kHintSeconds = 1.7f;

    // --- authoring values, in declaration order ---
    engine::Ref<engine::Entity> loadingPanel;
    engine::Ref<engine::Entity> privacyPanel;
    int totalCash = 0; // the coins a new player starts with
    engine::Ref<engine::Text> loadTxt;
    engine::Ref<engine::Button> acceptBtn;
    engine::Ref<engine::Button> moreGamesBtn;
    engine::Ref<engine::Image> loadingBar;
    float maxTime = 5; // seconds the bar takes to fill
    float activeTime = 0;
    std::string moreGamesLink;
    bool isAllow = false;                 // the bar is running
    std::vector<std::string> loadingTxts; // hints not shown yet

    void Awake() override;
    void Start() override;
    void Update() override;
    void Inspect(engine::Inspector& in) const override;

    void AcceptBtnReference();
    void MoreGamesReference();

    float fraction() const { return percent; }

private:
    engine::Coroutine GenerateText();

    bool genrateHint = false; // a hint routine is running
    float percent = 0;
};
