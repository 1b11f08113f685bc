// The first scene: the save file, the persistent sound and ads front ends, then consent and the
// loading bar that lead to the main menu.
#include "content/SceneBuilders.h"

#include "content/GameData.h"
#include "content/Ui.h"

#include "audio/SoundHolder.h"
#include "audio/SoundManager.h"
#include "core/GameStart.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/InitLoadingManager.h"
#include "services/adsManager.h"

namespace content {

namespace {

void AddSoundManager(engine::World& w) {
    engine::Entity* root = w.CreateEntity("SoundManager");
    auto* sm = root->AddComponent<SoundManager>();
    auto source = [&](const char* name) {
        auto* s = w.CreateEntity(name, root)->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        return s;
    };
    sm->buttonSource = source("buttonSource");
    sm->effects_Source = source("effects_Source");
    sm->MusicSource = source("MusicSource");
    // Every track is written to loop seamlessly; a source that did not loop would fall silent at
    // the end of the first pass.
    sm->MusicSource->loop = true;
    sm->soundHolder = engine::Assets::Load<SoundHolder>(kSoundHolderPath);
    if (!sm->soundHolder) {
        engine::Log::Error("Content: no sound lists registered; the game plays silent");
        sm->soundHolder = std::make_shared<SoundHolder>();
    }
}

void AddAdsManager(engine::World& w) {
    engine::Entity* e = w.CreateEntity("adsManager");
    auto* ads = e->AddComponent<adsManager>();
    if (auto data = engine::Assets::Load<ServicesData>(ServicesData::kAssetPath)) {
        ads->LoadAdUnitSettings(data->adUnits);
        ads->remoteConfigKeys = data->remoteConfigKeys;
    } else {
        engine::Log::Error("Content: no ad-unit settings registered");
    }
    // The place behind the top banner, shown while a banner is. Clear: the banner is a strip over
    // the view, and a black bar across the whole top would hide the sky.
    engine::Entity* canvas = ui::MakeCanvas(w, "BannerCanvas");
    canvas->SetParent(e);
    engine::Entity* bg = w.CreateEntity("BannerBg", canvas);
    ui::Place(bg, {0.5f, 1}, {0, -45}, {ui::kCanvasWidth, 90});
    bg->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
    bg->SetActive(false);
    ads->BannerBg = bg;
}

} // namespace

void BuildLoadingScene(engine::World& w) {
    // Loads or creates the save file before any first-frame hook runs.
    w.CreateEntity("GameStart")->AddComponent<GameStart>();
    AddSoundManager(w);
    AddAdsManager(w);
    auto data = engine::Assets::Load<FrontendData>(FrontendData::kAssetPath);
    if (!data) engine::Log::Error("Content: no front-end data registered");

    engine::Entity* canvas = ui::MakeCanvas(w);
    ui::Panel(w, "background", canvas, true, ui::palette::kBackdrop);
    ui::Label(w, "titleText", canvas, "Driving School", {0.5f, 1}, {0, -70}, {900, 100}, 64);

    engine::Entity* privacyPanel = ui::Panel(w, "privacyPanel", canvas, false);
    engine::Entity* consentBox = ui::Box(w, "consentBox", privacyPanel, true, {860, 440}, {0, -50});
    ui::Label(w, "consentTitle", consentBox, "Before you start", {0.5f, 1}, {0, -50}, {800, 60}, 40);
    ui::Label(w, "consentText", consentBox,
              "This game saves your progress on this device and shows ads. By tapping Accept you agree to "
              "our privacy policy.",
              {0.5f, 0.5f}, {0, 30}, {780, 160}, 26);
    engine::Entity* loadingPanel = ui::Group(w, "loadingPanel", canvas, false);

    auto* m = w.CreateEntity("InitLoadingManager")->AddComponent<InitLoadingManager>();
    m->privacyPanel = privacyPanel;
    m->loadingPanel = loadingPanel;
    m->acceptBtn = ui::Button(w, "acceptBtn", consentBox, "Accept", {0.5f, 0}, {150, 70});
    m->moreGamesBtn = ui::Button(w, "moreGamesBtn", consentBox, "More Games", {0.5f, 0}, {-150, 70});

    engine::Entity* barFrame = w.CreateEntity("loadingBarFrame", loadingPanel);
    ui::Place(barFrame, {0.5f, 0}, {0, 140}, {900, 36});
    barFrame->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
    engine::Entity* barEntity = w.CreateEntity("loadingBar", loadingPanel);
    ui::Place(barEntity, {0.5f, 0}, {0, 140}, {890, 26});
    auto* bar = barEntity->AddComponent<engine::Image>();
    bar->color = ui::palette::kPrimary;
    bar->type = engine::ImageType::Filled;
    // A bar grows from its left end; the image's default fill is a wedge turning about its middle.
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->fillAmount = 0;
    m->loadingBar = bar;
    m->loadTxt = ui::Label(w, "loadTxt", loadingPanel, "", {0.5f, 0}, {0, 80}, {1100, 50}, 26);
    if (data) {
        m->totalCash = data->startingCoins;
        m->loadingTxts = data->loadingHints;
        m->moreGamesLink = data->moreGamesLink;
    }

    // How each panel is left, for the screen audit.
    ui::MarkExits(canvas, {"privacyPanel/consentBox/acceptBtn"});
}

} // namespace content
