// Screenshots of the game's own scenes through the desktop window on a private Xvfb, checked by
// pixel where the layouts put things; the PNGs stay in the build tree's test artefacts.
#include "backends/sdl_gl/DesktopFixture.h"

#include "content/Scenes.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameservices/ServiceWorker.h"

#include <gtest/gtest.h>

using engine::Color;
using testsupport::Near;

namespace {

class Screenshots : public testsupport::DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        content::RegisterScenes(world());
        world().LoadSceneImmediate(0);
        Frames(1);
    }

    // The picture's share of pixels that differ from its top-left pixel: near 0 for a blank screen.
    static float Variety(const sdl_gl::Pixels& p) {
        const Color first = p.AtScreen(0, 0);
        int differ = 0, total = 0;
        for (int y = 0; y < p.height; y += 8)
            for (int x = 0; x < p.width; x += 8, ++total)
                differ += !Near(p.AtScreen(x, y), first, 0.05f);
        return static_cast<float>(differ) / static_cast<float>(total);
    }

    // The rectangle of a widget on the screen (origin bottom left).
    static engine::Rect RectOf(engine::Entity* e) {
        return engine::RectTransform::ScreenRectOf(e, {float(kWidth), float(kHeight)});
    }

    // Pixels of a rectangle close to a colour.
    static int CountNear(const sdl_gl::Pixels& p, const engine::Rect& r, const Color& c, float tol) {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                n += Near(p.AtScreen(x, y), c, tol);
        return n;
    }

    // A button's own colour just inside its left edge, half way up: clear of its centred label.
    static Color ButtonFace(const sdl_gl::Pixels& p, engine::Entity* button) {
        const engine::Rect r = RectOf(button);
        return p.AtScreen(int(r.x + 12), int(r.center().y));
    }

    static int WhiteTextPixels(const sdl_gl::Pixels& p, const engine::Rect& r) {
        return CountNear(p, r, Color(1, 1, 1, 1), 0.15f);
    }
};

TEST_F(Screenshots, ConsentScreenThenMainMenuThenQuizAnswers) {
    sdl_gl::Pixels consent = Shot("screen_consent");
    EXPECT_GT(Variety(consent), 0.2f) << "not blank";
    engine::Entity* accept = Get("Canvas/privacyPanel/consentBox/acceptBtn");
    Color face = ButtonFace(consent, accept);
    EXPECT_GT(face.r, 0.8f) << testing::PrintToString(face);
    EXPECT_LT(face.b, 0.3f) << "the orange Accept button where the layout puts it";
    EXPECT_GT(WhiteTextPixels(consent, RectOf(accept)), 40) << "its label";

    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    sdl_gl::Pixels menu = Shot("screen_main_menu");
    EXPECT_GT(Variety(menu), 0.2f);
    engine::Entity* play = Get("Canvas/otherBtns/startBtn");
    face = ButtonFace(menu, play);
    EXPECT_GT(face.r, 0.8f) << testing::PrintToString(face);
    EXPECT_LT(face.b, 0.3f) << "the Play button";
    EXPECT_GT(WhiteTextPixels(menu, RectOf(play)), 80) << "its label";
    engine::Entity* title = Get("Canvas/titleText");
    EXPECT_GT(WhiteTextPixels(menu, RectOf(title)), 300) << "the title";

    // The quiz: every answer button carries readable text, not only a picture.
    Click("Canvas/otherBtns/miniGameBtn");
    sdl_gl::Pixels quiz = Shot("screen_quiz");
    for (int i = 0; i < 3; ++i) {
        engine::Entity* option = Get("Canvas/miniGamePanel/option" + std::to_string(i));
        auto* label = option->GetChild(1)->GetComponent<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text.empty()) << "option " << i;
        EXPECT_GT(WhiteTextPixels(quiz, RectOf(option->GetChild(1))), 60) << "option " << i << " text";
    }
}

} // namespace
