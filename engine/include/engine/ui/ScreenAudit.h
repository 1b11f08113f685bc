// ScreenAudit: what is wrong on the screen as it is, worked out from the UI model (no pixels): the
// faults a player meets that no click through a path would show.
//
// Faults, in this order, each with the path of the entity at fault:
//  - "unreachable": an active, interactable control that no finger can press ("covered" by another
//    element, "off screen", of "zero size", or "no target": nothing at its centre catches the
//    pointer). Controls behind the open panel are left out (a panel is meant to cover the screen
//    beneath it), but not those shown after it opened: they were meant to come on top.
//  - "overflow": a text whose lines (see TextMetrics) do not fit its box, or are cut off by the screen's
//    edge or a scroll view.
//  - "overlap": a text drawn over another text that shows through (nothing nearly opaque between).
//  - "contrast": a text whose contrast against what is drawn behind it is below 4.5 : 1 (the WCAG
//    relative-luminance ratio; a backdrop that is not fully opaque is taken at its worst, over black
//    or white). Texts with no UI drawn behind them (over the 3D view) are not judged, nor, as WCAG
//    has it, those of a control that is switched off (not interactable).
//  - "trap": a panel catching the pointer over the whole screen and covering other controls, while
//    no reachable control on it is marked ClosesPanel, Escape/back (a BackKey) presses no such control
//    on it, and it is not a TransientPanel.
//  - "notice under panel": a Notice drawn under a panel (anything at least half opaque over its
//    centre).
// Texts behind the panel the player is looking at are judged only for showing through its backdrop
// under the panel's own texts (an "overlap" with nothing nearly opaque between them). The panel the player is
// looking at is the topmost element that catches the pointer over the whole screen, when it covers
// controls (one that covers none is the screen's own backdrop).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Selectable;
class World;

// --- what the model cannot tell from a button's listeners: marks for the audit ---

// On a control: pressing it takes the player off the panel it is drawn on (closes the panel, or
// leaves the screen).
class ClosesPanel : public Component {};

// On a panel: it goes by itself (a loading cover, a pop-up on a timer), so it traps no one.
class TransientPanel : public Component {};

// On a widget: a notice the player must see over whatever is open ("No video available").
class Notice : public Component {};

// A component that answers Escape and the back button: the control a press of it would press now
// (nullptr when none).
class BackKey : public Component {
public:
    virtual Selectable* BackControl() = 0;
};

// --- the audit ---

struct AuditFault {
    std::string fault; // "unreachable", "overflow", ...
    std::string path;
    nlohmann::ordered_json details = nlohmann::ordered_json::object();

    // {"fault": ..., "path": ..., then the details}
    nlohmann::ordered_json ToJson() const;
};

// The faults of the screen as it is now, for a screen of this size (pixels); bottom-most first
// within each kind.
std::vector<AuditFault> AuditScreen(const World& world, Vector2 screenSize);
// The same for the device's screen.
std::vector<AuditFault> AuditScreen(const World& world);

// WCAG 2 contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(const Color& a, const Color& b);

} // namespace engine
