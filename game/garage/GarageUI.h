// GarageUI: every widget of the garage screen that CameraBlend shows, hides or writes, and the
// wiring of the garage's buttons to CameraBlend's handlers.
#pragma once

#include "services/GetCoinsPanelHook.h"

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class CameraBlend;

class GarageUI : public engine::Component, public GetCoinsPanelHook {
public:
    // The garage screen now loaded; set on creation, gone with the scene.
    static inline engine::Ref<GarageUI> ins;

    // --- authoring values ---
    engine::Ref<CameraBlend> camBlend; // looked up in the scene on creation when empty
    engine::Ref<engine::Button> leftBtn;
    engine::Ref<engine::Button> rightBtn;
    engine::Ref<engine::Button> playBtn;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Button> previewBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> customizeBtn;
    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Button> resumeColorBtn;
    engine::Ref<engine::Button> buyColorBtn;
    engine::Ref<engine::Text> colorPriceTxt;
    engine::Ref<engine::Text> descriptTxt;
    engine::Ref<engine::Text> congheadingTxt;
    engine::Ref<engine::Text> carPriceTxt;
    engine::Ref<engine::Entity> carPriceObject;
    engine::Ref<engine::Entity> noVideoAvailable;
    engine::Ref<engine::Button> GetCoinOnVideoBtn;
    engine::Ref<engine::Entity> bgEffect;
    // The free paint swatches; each has an image on its first child.
    std::vector<engine::Ref<engine::Button>> newUIColors;
    engine::Ref<engine::Button> contBtnGiftCoins;
    engine::Ref<engine::Entity> uiPanel;
    engine::Ref<engine::Entity> colorPanel;
    engine::Ref<engine::Entity> congratsPanel;
    engine::Ref<engine::Entity> colorImg;
    engine::Ref<engine::Entity> loadingScreen;
    engine::Ref<engine::Entity> getCoinsPanel;

    // Show and hide a widget (nothing happens for an empty reference).
    void ShowEntity(engine::Entity* e);
    void HideEntity(engine::Entity* e);
    // The same for a widget held by its component.
    template <class T>
    void ShowEntity(const engine::Ref<T>& widget) {
        if (T* w = widget.Get()) ShowEntity(w->entity());
    }
    template <class T>
    void HideEntity(const engine::Ref<T>& widget) {
        if (T* w = widget.Get()) HideEntity(w->entity());
    }
    void ShowEntity(const engine::Ref<engine::Entity>& e) { ShowEntity(e.Get()); }
    void HideEntity(const engine::Ref<engine::Entity>& e) { HideEntity(e.Get()); }

    void AddListenersToButtons();

    // The get-coins video reward opens the gift panel.
    void ShowGetCoinsPanel() override;

    void Awake() override;
    void Start() override;

    std::string TypeName() const override { return "GarageUI"; }
    void Inspect(engine::Inspector& in) const override;
};
