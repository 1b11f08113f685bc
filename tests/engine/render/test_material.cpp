// Material property bag and the shared-versus-own material rules of renderers.
#include "engine/render/Material.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "support/SceneFixture.h"

#include <memory>

using namespace engine;

// Covers materials on their own and then as used by renderers. A material is a bag of named
// properties, seeded from its shader's defaults, whose numeric kinds convert on reading. Renderers
// hold a shared material until material() is first called; that call puts a private copy in the
// slot, and later reads, shared ones included, see the copy. The renderer tests therefore depend
// on call order: which accessor runs first decides whether an edit reaches the shared asset.
TEST(Material, PropertyBagRoundTripsEveryKind) {
    Material m("Test/Unregistered");
    m.SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetFloat("_CutoffHeight", 2.5f);
    m.SetInt("_NumberOfBins", 7);
    m.SetVector("_Wind", Vector4(1, 2, 3, 4));
    m.SetTexture("_BaseMap", "arrow");
    m.SetTextureOffset("_BaseMap", Vector2(0, -0.25f));

    EXPECT_EQ(m.shaderName(), "Test/Unregistered");
    EXPECT_EQ(m.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    // color() is shorthand for the "_Color" property.
    EXPECT_EQ(m.color(), m.GetColor("_Color"));
    EXPECT_FLOAT_EQ(m.GetFloat("_CutoffHeight"), 2.5f);
    EXPECT_EQ(m.GetInt("_NumberOfBins"), 7);
    EXPECT_EQ(m.GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetTexture("_BaseMap"), "arrow");
    EXPECT_EQ(m.GetTextureOffset("_BaseMap"), Vector2(0, -0.25f));
    // Only the offset was set; the scale stays at its neutral 1, 1.
    EXPECT_EQ(m.GetTextureScale("_BaseMap"), Vector2(1, 1));

    // Shaders store numbers and colours alike, so they read across.
    EXPECT_FLOAT_EQ(m.GetFloat("_NumberOfBins"), 7.0f);
    // Reading the float 2.5 as an integer drops the fraction and gives 2.
    EXPECT_EQ(m.GetInt("_CutoffHeight"), 2);
    EXPECT_EQ(m.GetVector("_Color"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));

    // The offset alone keeps the texture it belongs to; a missing property reads as zeros.
    m.SetTextureOffset("_BaseMap", Vector2(0, -0.5f));
    EXPECT_EQ(m.GetTexture("_BaseMap"), "arrow");
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Missing"), "");
    EXPECT_TRUE(m.HasProperty("_Wind"));
}

TEST(Material, StartsWithItsShadersDeclaredProperties) {
    auto shader = Shader::Register("Test/Dissolve");
    // The test never sets this value on the material, so the 3 read back below can only come from
    // the shader.
    shader->defaults["_CutoffHeight"] = 3.0f;
    Material m(Shader::Find("Test/Dissolve"));
    EXPECT_EQ(m.shader, shader);
    EXPECT_TRUE(m.HasProperty("_CutoffHeight"));
    EXPECT_FLOAT_EQ(m.GetFloat("_CutoffHeight"), 3.0f);
    // The shader registry is shared between tests and this one has no fixture to tidy up, so it
    // removes its own name.
    Shader::Unregister("Test/Dissolve");
    EXPECT_EQ(Shader::Find("Test/Dissolve"), nullptr);
}

class RendererMaterials : public testsupport::SceneFixture {};

TEST_F(RendererMaterials, OwnMaterialIsACopyMadeOnFirstAccess) {
    auto paint = std::make_shared<Material>("Standard");
    paint->name = "CarPaint";
    paint->SetColor(Color::White());
    MeshRenderer *a = nullptr, *b = nullptr;
    Build([&](World& w) {
        a = w.CreateEntity("A")->AddComponent<MeshRenderer>();
        b = w.CreateEntity("B")->AddComponent<MeshRenderer>();
        a->SetSharedMaterial(paint);
        b->SetSharedMaterial(paint);
    });

    // First access: paint is copied, the copy replaces it in a's slot, and b goes on using paint.
    // Turning the copy red therefore leaves both paint and b white.
    auto own = a->material();
    own->SetColor(Color::Red());
    EXPECT_NE(own, paint);
    EXPECT_EQ(own->name, "CarPaint (Instance)");
    EXPECT_EQ(a->material(), own) << "later accesses hand out the same copy";
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy took the slot";
    EXPECT_EQ(paint->color(), Color::White());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::White());

    // Changing the shared asset reaches every renderer still using it, not the copy.
    b->sharedMaterial()->SetColor(Color::Blue());
    EXPECT_EQ(paint->color(), Color::Blue());
    EXPECT_EQ(a->material()->color(), Color::Red());

    // A material put in the slot is copied again on the next access, so the asset stays untouched.
    a->SetMaterial(paint);
    // The earlier red copy is not reused: paint now fills the slot, and this access makes a new
    // copy from it.
    EXPECT_NE(a->material(), paint);
    EXPECT_EQ(paint->color(), Color::Blue());
}

TEST_F(RendererMaterials, CopiedRendererMakesItsOwnCopy) {
    Entity* car = nullptr;
    Build([&](World& w) {
        car = w.CreateEntity("Car");
        car->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Standard"));
    });
    // Called before cloning so that the car already holds its own copy; the clone then starts from
    // a renderer whose material is no longer the shared one.
    auto original = car->GetComponent<MeshRenderer>()->material();
    original->SetColor(Color::Red());

    Entity* clone = world().Instantiate(*car);
    // The clone does not inherit ownership of that copy. Its first access copies again, so turning
    // it green leaves the original red.
    auto cloned = clone->GetComponent<MeshRenderer>()->material();
    cloned->SetColor(Color::Green());
    EXPECT_NE(cloned, original);
    EXPECT_EQ(original->color(), Color::Red());
    // The suffix is added per copy, so a copy of a copy carries it twice.
    EXPECT_EQ(cloned->name, original->name + " (Instance)");
}

TEST_F(RendererMaterials, EmptySlotGetsAFreshMaterial) {
    MeshRenderer* r = nullptr;
    Build([&](World& w) { r = w.CreateEntity("Bare")->AddComponent<MeshRenderer>(); });
    // Asserted because the next line dereferences the result.
    ASSERT_NE(r->material(), nullptr);
    r->material()->SetColor(Color::Yellow());
    // The material made for the empty slot stays in it: the colour set through one call is visible
    // through the shared accessor.
    EXPECT_EQ(r->sharedMaterial()->color(), Color::Yellow());
}
