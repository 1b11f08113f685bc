// Palette: the interface's named colours and sizes, the one place a screen or the window takes them from.
#pragma once

#include "engine/Math.h"

namespace engine::palette {

// Colours, by what they are for.
inline constexpr Color kPrimary(1.0f, 0.702f, 0.0f, 1);       // #FFB300 amber: a screen's main action
inline constexpr Color kSecondary(0.184f, 0.502f, 0.929f, 1); // #2F80ED blue: other actions, bars, rims
// The face of a secondary button: #2F80ED a shade deeper, so white words on it read at 4.5 : 1
// (on #2F80ED itself they reach only 3.9 : 1).
inline constexpr Color kSecondaryFace(0.110f, 0.427f, 0.816f, 1); // #1C6DD0
inline constexpr Color kSuccess(0.153f, 0.682f, 0.376f, 1);       // #27AE60: kept, owned, unlocked, on
inline constexpr Color kDanger(0.922f, 0.341f, 0.341f, 1);        // #EB5757: broken, fines, close
inline constexpr Color kPanel(0.082f, 0.137f, 0.227f, 0.94f);     // #15233A at 94 %: panels and cards
inline constexpr Color kPanelRim(0.180f, 0.290f, 0.420f, 1);      // #2E4A6B: a panel's 2 px rim
inline constexpr Color kText(1, 1, 1, 1);                         // #FFFFFF: text on dark
inline constexpr Color kInkOnLight(0.102f, 0.102f, 0.102f, 1);    // #1A1A1A: text on light
inline constexpr Color kGold(0.949f, 0.788f, 0.298f, 1);          // #F2C94C: coins and stars
inline constexpr Color kGoldRim(0.722f, 0.525f, 0.043f, 1);       // #B8860B: their rim
inline constexpr Color kShadow(0, 0, 0, 0.35f);                   // the soft shadow under buttons and panels
inline constexpr Color kBackdrop(0.102f, 0.200f, 0.349f, 1);      // #1A3359: behind a menu with no town
inline constexpr Color kScrim(0, 0, 0, 0.6f);                     // dims the screen behind a pop-up
inline constexpr Color kLocked(0.6f, 0.6f, 0.6f, 1);              // a lock and what it keeps shut

// Shapes, in reference-canvas units (1280 x 720).
inline constexpr float kRadius = 16;           // corners of buttons, panels and cards
inline constexpr float kEdge = 4;              // the darker bottom edge of a button; a press sinks by it
inline constexpr float kRim = 2;               // a panel's rim
inline constexpr float kShadowBlur = 10;       // how far a shadow fades out
inline constexpr float kShadowDrop = 4;        // how far below its element a shadow falls
inline constexpr float kIconButton = 72;       // round icon buttons and toggles
inline constexpr float kSafeMargin = 24;       // layouts keep this far from the screen's edge
inline constexpr float kDisabledAlpha = 0.45f; // a switched-off control fades to this

// Type sizes.
inline constexpr int kTitle = 44;
inline constexpr int kHeading = 30;
inline constexpr int kBody = 22;
inline constexpr int kSmall = 17;
inline constexpr int kButtonText = 28; // a button's label, shrunk where its box is small

} // namespace engine::palette
