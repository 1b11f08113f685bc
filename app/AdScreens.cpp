// AdScreens: building the screens and following the ad network's state every frame.
#include "AdScreens.h"

#include "ads/AdNetwork.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAudit.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace app {
namespace {

// Mirrors the ad network's state on screen. Create builds a hidden full-screen panel once and
// stores references to the parts that change. Update then asks the network each frame what is
// showing, runs the countdown for a full-screen ad and hands the banners to UpdateBanners. The
// close button only tells the network; the panel itself disappears when a later Update finds no
// full-screen ad showing. The countdown, the ad's id and its rewarded flag are shared between
// Update and the button's handler.
engine::RectTransform* Place(engine::Entity* e, engine::Vector2 anchor, engine::Vector2 pos,
                             engine::Vector2 size) {
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

engine::Text* Label(engine::World& w, engine::Entity* parent, const std::string& name, engine::Vector2 anchor,
                    engine::Vector2 pos, engine::Vector2 size, int fontSize) {
    engine::Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, pos, size);
    auto* t = e->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// The result serves as both anchor and pivot, with y running from 0 at the bottom to 1 at the top.
// BottomRight gives {1, 0}, which puts the strip's own bottom right corner on the canvas's bottom
// right corner, so a strip of any size stays inside the edge.
engine::Vector2 AnchorOf(ads::AdPosition p) {
    switch (p) {
    case ads::AdPosition::Top:
        return {0.5f, 1};
    case ads::AdPosition::Bottom:
        return {0.5f, 0};
    case ads::AdPosition::TopLeft:
        return {0, 1};
    case ads::AdPosition::TopRight:
        return {1, 1};
    case ads::AdPosition::BottomLeft:
        return {0, 0};
    case ads::AdPosition::BottomRight:
        return {1, 0};
    case ads::AdPosition::Center:
        return {0.5f, 0.5f};
    }
    // Reached only by a value that matches no case; it is placed like Top.
    return {0.5f, 1};
}

} // namespace

AdScreens* AdScreens::Create(engine::World& w) {
    engine::World::BuildScope scope(w);
    engine::Entity* root = w.CreateEntity("AdScreens");
    auto* canvas = root->AddComponent<engine::Canvas>();
    // FocusPause's canvas uses 2000, so its notice still draws above an ad.
    canvas->sortingOrder = 1000;
    canvas->scaleMode = engine::Canvas::ScaleMode::Expand; // as the game's own screens
    root->AddComponent<engine::RectTransform>();
    auto* self = root->AddComponent<AdScreens>();

    engine::Entity* full = w.CreateEntity("FullScreenAd", root);
    auto* rt = full->AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with no extra size stretch the panel over the whole canvas,
    // whatever its dimensions.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Covers (and catches every touch on) the game beneath.
    full->AddComponent<engine::Image>()->color = engine::Color(0.04f, 0.05f, 0.08f, 0.97f);
    self->title = Label(w, full, "Title", {0.5f, 1}, {0, -60}, {900, 80}, 44);
    engine::Entity* panel = w.CreateEntity("Picture", full);
    Place(panel, {0.5f, 0.5f}, {0, 10}, {640, 300});
    auto* pic = panel->AddComponent<engine::Image>();
    pic->sprite = "ad_panel";
    pic->color = engine::Color(0.06f, 0.42f, 0.47f, 1); // deep enough a teal for white words
    Label(w, panel, "Slogan", {0.5f, 0.5f}, {0, 0}, {600, 120}, 40)->text = "Drive safe. Park smart.";
    self->countdown = Label(w, full, "Countdown", {0.5f, 0}, {0, 80}, {900, 60}, 30);
    engine::Entity* close = w.CreateEntity("CloseAd", full);
    // Place makes the anchor the pivot too, so the offset leaves the button's top right corner 30
    // units in from both edges.
    Place(close, {1, 1}, {-30, -30}, {80, 80});
    auto* closeImg = close->AddComponent<engine::Image>();
    closeImg->sprite = "btn_close";
    closeImg->color = engine::Color(0.95f, 0.95f, 0.95f, 1);
    self->closeButton = close->AddComponent<engine::Button>();
    close->AddComponent<engine::ClosesPanel>(); // for the screen audit: the ad's way out
    // The listener holds a plain pointer to this component; the button sits below the component's
    // own entity, so both belong to one tree.
    self->closeButton->onClick.AddListener([self] { self->CloseBtnReference(); });
    // Only the child is hidden. The component sits on the root, which stays active so that Update
    // can switch the panel on.
    full->SetActive(false);
    self->fullScreen = full;
    w.DontDestroyOnLoad(root);
    return self;
}

// Uses the same 0.001 margin as Update, so the press pays out exactly when the label says the
// reward is earned: 2.4 seconds left calls Close, 0.0005 calls Watch. An interstitial goes to
// Close whatever the time left.
void AdScreens::CloseBtnReference() {
    if (rewarded_ && remaining <= 0.001f)
        ads::AdNetwork::Watch();
    else
        ads::AdNetwork::Close();
}

void AdScreens::Update() {
    std::optional<ads::AdInfo> showing = ads::AdNetwork::Showing();
    engine::Entity* full = fullScreen.Get();
    if (!showing || showing->format == ads::AdFormat::Banner) {
        if (full && full->activeSelf()) full->SetActive(false);
        // Zero stands for no full-screen ad, here and in Inspect. Resetting it also makes the next
        // ad start a fresh countdown.
        showingId_ = 0;
    } else {
        // A changed id marks a new ad even when it follows another without a gap. The frame that
        // first sees it sets the full time and subtracts nothing; later frames count down.
        if (showing->id != showingId_) {
            showingId_ = showing->id;
            rewarded_ = showing->format == ads::AdFormat::Rewarded;
            remaining = rewarded_ ? kRewardedSeconds : kInterstitialSeconds;
            if (full) full->SetActive(true);
            if (auto* t = title.Get()) t->text = rewarded_ ? "Rewarded video" : "Advertisement";
        } else {
            remaining = std::max(remaining - engine::Time::unscaledDeltaTime(), 0.0f);
        }
        // A hair under a whole second counts as done, so float steps of a frame end on time.
        const int left = static_cast<int>(std::ceil(remaining - 0.001f));
        // Rounding up makes 2.4 seconds read as 3, 2.0005 as 2 and 0.0008 as 0.
        if (auto* t = countdown.Get()) {
            if (rewarded_)
                t->text = left > 0 ? "Reward in " + std::to_string(left) + " s (closing now forfeits it)"
                                   : "Reward earned: close the video";
            else
                t->text = left > 0 ? "You can close this in " + std::to_string(left) + " s" : "";
        }
        // A rewarded video can be closed at any moment, at the price of the reward; an
        // interstitial has to run out first.
        if (auto* b = closeButton.Get()) b->interactable = rewarded_ || left <= 0;
    }
    UpdateBanners();
}

void AdScreens::UpdateBanners() {
    std::vector<ads::AdInfo> shown;
    for (const ads::AdInfo& a : ads::AdNetwork::LiveAds())
        if (a.format == ads::AdFormat::Banner && a.showing) shown.push_back(a);
    // The pool only grows. When two banners drop to one, the second strip is switched off below
    // and kept for reuse.
    while (banners.size() < shown.size()) {
        engine::World::BuildScope scope(world());
        engine::Entity* strip = world().CreateEntity("Banner" + std::to_string(banners.size()), entity());
        Place(strip, {0.5f, 1}, {0, 0}, {320, 50});
        strip->AddComponent<engine::Image>()->color = engine::Color(0.92f, 0.92f, 0.9f, 1);
        auto* t = Label(world(), strip, "Text", {0.5f, 0.5f}, {0, 0}, {320, 50}, 20);
        t->text = "Ad banner";
        t->color = engine::Color(0.15f, 0.15f, 0.2f, 1);
        banners.emplace_back(strip);
    }
    for (size_t i = 0; i < banners.size(); ++i) {
        engine::Entity* strip = banners[i].Get();
        if (!strip) continue;
        // Strip i takes the i-th showing banner, so it may stand for a different ad from one frame
        // to the next. That is why position and size are written again each time.
        const bool on = i < shown.size();
        if (strip->activeSelf() != on) strip->SetActive(on);
        if (!on) continue;
        auto* rt = strip->GetComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = AnchorOf(shown[i].position);
        rt->sizeDelta = {static_cast<float>(shown[i].size.width), static_cast<float>(shown[i].size.height)};
        // Child 0 is the label made with the strip; it gets the strip's size so that the text
        // stays centred.
        if (auto* label = strip->GetChild(0)) {
            if (auto* lrt = label->GetComponent<engine::RectTransform>()) lrt->sizeDelta = rt->sizeDelta;
        }
    }
    // The full-screen ad stays on top of the banners.
    if (engine::Entity* full = fullScreen.Get();
        full && full->GetSiblingIndex() != entity()->ChildCount() - 1)
        full->SetAsLastSibling();
}

// The time left and the rewarded flag keep the last ad's values after it is gone, so read them
// together with "showing".
void AdScreens::Inspect(engine::Inspector& in) const {
    in.Field("remaining", remaining);
    in.Field("showing", showingId_ != 0);
    in.Field("rewarded", rewarded_);
}

} // namespace app
