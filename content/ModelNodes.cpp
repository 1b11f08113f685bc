// Which nodes each kind of model must have.
#include "content/ModelNodes.h"

namespace content {

// Kinds are matched by exact spelling, and names are listed whether or not the game keeps them as
// separate entities.
std::vector<std::string> RequiredModelNodes(const std::string& kind) {
    using namespace nodes;
    if (kind == "car" || kind == "vehicle") {
        std::vector<std::string> out = {kBody, kGlass};
        for (const char* n : kWheels)
            out.push_back(n);
        for (int side = 0; side < 2; ++side) {
            // `side` means left or right for the lights, but picks the F or R entry for bumpers
            // and plates. In all, a "vehicle" needs 20 nodes; a "car" adds two mirrors and two
            // wipers for 24.
            out.insert(out.end(),
                       {kHeadLights[side], kBrakeLights[side], kIndicators[side], kIndicatorLamps[side][0],
                        kIndicatorLamps[side][1], kBumpers[side], kPlates[side]});
            if (kind == "car") out.insert(out.end(), {kMirrors[side], kWipers[side]});
        }
        return out;
    }
    if (kind == "person") return {kBody, kHead, kArms[0], kArms[1], kLegs[0], kLegs[1]};
    if (kind == "traffic_light")
        return {kPole, kArm, kSignalHead, kSignalLamps[0], kSignalLamps[1], kSignalLamps[2]};
    if (kind == "barrier") return {kPost, kBoom, kLamp};
    if (kind == "bridge_leaf") return {kDeck};
    if (kind == "ship") return {kHull};
    if (kind == "sign") return {kPost, kFace};
    if (kind == "street_lamp") return {kPole, kLamp};
    if (kind == "train") return {kBody};
    if (kind == "building" || kind == "tree" || kind == "prop" || kind == "marking") return {};
    // No list above uses this name, so an unknown kind can't be mistaken for one that needs
    // nothing.
    return {"?"};
}

} // namespace content
