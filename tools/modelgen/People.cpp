// People: a low-poly person 1.75 m tall standing on y = 0, facing +z. Its arms and legs are nodes
// of their own hinged at the shoulder and the hip, so the game swings them as it walks; clothes,
// hair and skin are materials of their own, so each walker can wear its own colours.
#include "Recipes.h"
#include "Shaper.h"

namespace modelgen {
namespace {

bool Person(ModelDesc& m) {
    const int skin = m.Mat("Skin", vec4(0.87f, 0.68f, 0.53f, 1), 0.7f);
    const int shirt = m.Mat("Shirt", vec4(0.2f, 0.45f, 0.75f, 1), 0.8f);
    const int trousers = m.Mat("Trousers", vec4(0.2f, 0.22f, 0.3f, 1), 0.8f);
    const int hair = m.Mat("Hair", vec4(0.3f, 0.2f, 0.12f, 1), 0.9f);
    const int shoes = m.Mat("Shoes", vec4(0.12f, 0.1f, 0.1f, 1), 0.7f);
    const int body = m.AddNode("Body");
    {
        Shaper s(m, body);
        s.Box(shirt, vec3(0, 1.2f, 0), vec3(0.44f, 0.56f, 0.24f), 0.07f, 1);
        s.Box(trousers, vec3(0, 0.9f, 0), vec3(0.4f, 0.14f, 0.22f), 0.04f);
        s.Box(skin, vec3(0, 1.5f, 0), vec3(0.1f, 0.08f, 0.1f));
    }
    const int head = m.AddNode("Head", body, vec3(0, 1.63f, 0));
    {
        Shaper s(m, head);
        s.Blob(skin, vec3(0), vec3(0.12f, 0.14f, 0.13f), 8, 6);
        s.Blob(hair, vec3(0, 0.045f, -0.015f), vec3(0.13f, 0.11f, 0.13f), 8, 4);
        s.Box(skin, vec3(0, -0.01f, 0.125f), vec3(0.03f, 0.04f, 0.03f)); // the nose says which way it faces
    }
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "L" : "R";
        const int arm = m.AddNode("Arm_" + s, body, vec3(side * 0.28f, 1.44f, 0));
        Shaper a(m, arm);
        a.Box(shirt, vec3(0, -0.14f, 0), vec3(0.12f, 0.3f, 0.13f), 0.04f);
        a.Box(skin, vec3(0, -0.43f, 0), vec3(0.1f, 0.3f, 0.1f), 0.03f);
        a.Blob(skin, vec3(0, -0.61f, 0), vec3(0.055f, 0.06f, 0.05f), 6, 4);
        const int leg = m.AddNode("Leg_" + s, body, vec3(side * 0.11f, 0.88f, 0));
        Shaper l(m, leg);
        l.Box(trousers, vec3(0, -0.4f, 0), vec3(0.16f, 0.8f, 0.17f), 0.04f);
        l.Box(shoes, vec3(0, -0.83f, 0.04f), vec3(0.13f, 0.1f, 0.27f), 0.03f);
    }
    return true;
}

} // namespace

const std::vector<std::string>& PersonRecipes() {
    static const std::vector<std::string> names = {"person"};
    return names;
}

bool MakePerson(const Request& r, ModelDesc& m, std::string* error) {
    if (r.recipe == "person") return Person(m);
    *error = "no person recipe '" + r.recipe + "'";
    return false;
}

} // namespace modelgen
