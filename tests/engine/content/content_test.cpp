/*
 * Builds objects, assets and scenes from YAML documents and checks what the content system makes
 * of them. The small types registered here give it something of each kind to fill: enums,
 * references, assets, polymorphic values and bound events. Tests add documents under /test, then
 * spawn, copy, load or check them. Between them they cover merging, references inside copies,
 * sharing between loads, fault messages and the packed form.
 */
#include "engine/content/binding.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Sleepy follows Angry, so its value is 6.
ENUM(Mood, Calm, Angry = 5, Sleepy)

class TestPalette : public Asset {
public:
    Color tint;
    FIELDS(tint)
};

// Holds a reference inside a polymorphic value, so a copy has to redirect references at that depth
// too.
class TestTrick : public Reflected {
public:
    Ref<Object> victim;
    FIELDS(victim)
};

// Add and Aim are listed at registration, which lets documents bind them to onPull by name. Their
// parameters differ on purpose from the event's int in the case of Aim, whose argument comes from
// the document.
class TestLever : public Component {
public:
    void Add(int amount) { power += amount; }
    void Aim(Ref<Object> object) { door = object; }

    int power = 1;
    Mood mood = Mood::Calm;
    std::string label;
    Ref<Object> door;
    std::vector<Ref<TestLever>> others;
    Ref<TestPalette> palette;
    std::vector<Polymorphic<TestTrick>> tricks;
    BoundEvent<int> onPull;
    FIELDS(power, mood, label, door, others, palette, tricks, onPull)
};

// Adds one field of its own, while the rest come from the base type's list.
class TestBigLever : public TestLever {
public:
    float length = 0;
    FIELDS(length)
};

REGISTER_TYPE(TestPalette, Asset)
REGISTER_TYPE(TestTrick, Reflected)
REGISTER_TYPE(TestLever, Component, Add, Aim)
REGISTER_TYPE(TestBigLever, TestLever)

using ContentTest = EngineTest;

Ref<Object> Child(Ref<Object> parent, std::string_view path) {
    return parent->GetTransform()->Find(path)->GetObject();
}

TEST_F(ContentTest, BasesMergeByKeyAndTakeParameters) {
    AddDocument("/test/kit", R"(
library:
  lever:
    parameters: {strength: 2, who: nobody}
    layer: UI
    TestBigLever: {power: $strength, label: "for ${who}", mood: Sleepy, length: 3, palette: {tint: $gold}}
    children: {Handle: {position: [0, 1, 0], scale: 2}, Rust: {}})");
    const Ref<Object> object = Spawn(R"(
base: /test/kit/lever
with: {who: Bram}
TestBigLever: {length: 4}
children: {Rust: remove, Handle: {scale: 3}, Knob: {active: false}})");

    const auto lever = object->GetComponent<TestBigLever>();
    // Strength was not passed, so its default of 2 applies, while who is replaced by Bram.
    EXPECT_EQ(lever->power, 2);
    EXPECT_EQ(lever->label, "for Bram");
    EXPECT_EQ(static_cast<int>(lever->mood), 6);
    EXPECT_EQ(lever->length, 4);
    EXPECT_EQ(lever->palette->tint, Color::Hex(0xC9A45C));
    // Handle is merged, Rust removed and Knob added.
    EXPECT_EQ(object->GetTransform()->ChildCount(), 2);
    // The base's position is kept and only the scale is replaced: 1 times 3 along x, then 1 up.
    EXPECT_EQ(Child(object, "Handle")->GetTransform()->TransformPoint({1, 0, 0}), (Vec3{3, 1, 0}));
    // Knob names no layer and takes that of its parent.
    EXPECT_EQ(Child(object, "Knob")->GetLayer(), Layer::UI);
    EXPECT_FALSE(Child(object, "Knob")->IsActiveInHierarchy());
}

TEST_F(ContentTest, ACopysReferencesAndBindingsPointIntoTheCopy) {
    // Refers to itself, so loading it must cope with a template that is still being built.
    AddDocument("/test/outside", "TestLever: {others: [/test/outside]}");
    // Paths start at the object that holds them: Door means the root's child on the root, and
    // Near's own child on Near. A path with a leading slash names a document.
    const Ref<Object> first = Spawn(R"(
TestLever: {door: Door, others: [Near, /test/outside], tricks: [{TestTrick: {victim: Near/Door}}]}
children:
  Door: {}
  Near:
    TestLever:
      door: Door
      onPull: [TestLever.Add, {call: TestLever.Add, target: .., argument: 100}, {call: TestLever.Aim, argument: ../Door}]
    children: {Door: {}})");
    // Changed after spawning, so the copy must take over the current value and not the one in the
    // document.
    first->GetComponent<TestLever>()->power = 5;
    const Ref<Object> copy = Instantiate(first);

    const auto root = copy->GetComponent<TestLever>();
    const auto near = Child(copy, "Near")->GetComponent<TestLever>();
    EXPECT_EQ(root->door, Child(copy, "Door"));
    EXPECT_EQ(near->door, Child(copy, "Near/Door"));
    EXPECT_EQ(root->tricks.at(0)->victim, Child(copy, "Near/Door"));
    // The reference to Near moves into the copy, while the one to a document still points at the
    // shared template.
    EXPECT_THAT(root->others, ElementsAre(near, App().GetContent().Load<TestLever>("/test/outside")));

    // The first binding passes the raised 10 to Near's own lever, 1 + 10 = 11. The second ignores
    // it and adds its fixed 100 to the parent, 5 + 100 = 105. The third points Near's door at the
    // root's Door.
    near->onPull.Raise(10);
    EXPECT_EQ(near->power, 11);
    EXPECT_EQ(near->door, Child(copy, "Door"));
    EXPECT_EQ(root->power, 105);
    EXPECT_EQ(first->GetComponent<TestLever>()->power, 5);
}

TEST_F(ContentTest, ASceneThatIsLoadedAgainMakesNoNewAssetsOrTemplates) {
    AddDocument("/test/painted",
                "{abstract: true, parameters: {paint: $gold}, TestLever: {palette: {tint: $paint}, door: {scale: 2}}}");
    AddDocument("/scenes/test/Levers",
                "children: {Gold: {base: /test/painted}, Red: {base: /test/painted, with: {paint: '#FF0000'}}}");
    const Ref<Object> first = &App().GetContent().AssembleScene("test/Levers");
    const Ref<Object> second = &App().GetContent().AssembleScene("test/Levers");
    const auto lever = [](Ref<Object> scene, const char* name) {
        return Child(scene, name)->GetComponent<TestLever>();
    };

    // Both loads use the base with the same parameters, so they must get the very same palette,
    // not just an equal one.
    EXPECT_EQ(lever(first, "Gold")->palette, lever(second, "Gold")->palette);
    EXPECT_EQ(lever(first, "Gold")->door, lever(second, "Gold")->door);
    // A different parameter must not pick up the palette that was made for Gold.
    EXPECT_EQ(lever(second, "Red")->palette->tint, Color::Hex(0xFF0000));
}

TEST_F(ContentTest, EveryFaultNamesItsFileItsLineAndARemedy) {
    const std::pair<const char*, const char*> cases[] = {
        {"TestLevr: {}", "did you mean 'TestLever'?"},
        {"postion: 1", "did you mean 'position'?"},
        {"TestLever: {powr: 1}", "did you mean 'power'?"},
        {"TestLever: {power: 1.5}", "expected a whole number"},
        {"TestLever: {power: 3000000000}", "out of range"},
        {"TestLever: {mood: Cross}", "use one of: Calm, Angry, Sleepy"},
        {"TestLever: {door: Dor}", "did you mean 'Door'?"},
        {"TestLever: {others: [Door]}", "has no TestLever"},
        {"TestLever: {palette: /test/nowhere}", "there is nothing at /test/nowhere"},
        {"TestLever: {onPul: TestLever.Add}", "did you mean 'onPull'?"},
        {"TestLever: {onPull: TestLever.Ad}", "did you mean 'Add'?"},
        {"TestLever: {onPull: TestBigLever.Add}", "name a target"},
        {"TestLever: {onPull: {call: TestLever.Add, argument: many}}", "expected a whole number"},
        {"TestLever: {tricks: [TestPalette]}", "is not a kind of TestTrick"},
        {"TestLever: {label: $gould}", "did you mean 'gold'?"},
        {"base: /test/bad", "its own base"},
    };
    // Leaves only the documents added below, so CheckAll reports nothing else. It takes effect
    // with the Restart in the loop.
    options.contentFolder.clear();
    for (const auto& [line, remedy] : cases) {
        Restart();
        // The misspelt constant needs a near match, which the emptied content folder no longer
        // supplies.
        AddDocument("/constants", "gold: 1");
        // Each case goes on the second line, which is the line number the message must give. The
        // Door on the first line serves the cases that refer to one.
        AddDocument("/test/bad", std::string("children: {Door: {}}\n") + line);
        // Exactly one fault is expected, so a mistake that sets off further messages fails as
        // well.
        EXPECT_THAT(App().GetContent().CheckAll(),
                    ElementsAre(AllOf(HasSubstr("test/bad.yaml:2: "), HasSubstr(remedy))));
    }
}

TEST_F(ContentTest, TheBundleKeepsValuesAndLinesAndRefusesToBeCutShort) {
    AddDocument("/test/kept", "a: [1, 2.5, true, null]\nb: {c: \"7\"}");
    const Documents& documents = App().GetContent().GetDocuments();
    const std::string bytes = documents.Serialise();

    const Value kept = Documents::Deserialise(bytes).Raw("/test/kept");
    EXPECT_EQ(kept, documents.Raw("/test/kept"));
    // The source line survives packing, so faults found in a bundle can still point to it.
    EXPECT_EQ(kept.At("b").location.Prefix(), "test/kept.yaml:2: ");
    // A single missing byte at the end is enough to be refused.
    EXPECT_THROW(Documents::Deserialise(bytes.substr(0, bytes.size() - 1)), Error);
}

}  // namespace
}  // namespace engine
