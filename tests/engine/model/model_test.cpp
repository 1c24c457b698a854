/*
 * Builds models from short YAML descriptions and measures the meshes, sockets and colours that
 * come out. Load wraps the given fields in a Model document and loads it through the application's
 * content, so parsing and checking are tested along with the geometry. Solids are judged by their
 * volume, scattered copies by their positions, and faulty descriptions by the message of the Error
 * they throw.
 */
#include "engine/model/model.h"

#include "engine/render/mesh.h"
#include "engine/render/screen.h"

#include <set>
#include <tuple>
#include "support/engine/engine_test.h"

namespace engine {
namespace {

class ModelTest : public EngineTest {
protected:
    Ref<Model> Load(const std::string& fields) {
        // Each document gets a path of its own, so one test can load several without one standing
        // in for another.
        const std::string path = "/test/model" + std::to_string(++count_);
        AddDocument(path, "{asset: Model, " + fields + "}");
        return App().GetContent().Load<Model>(path);
    }

private:
    int count_ = 0;
};

/// Right only for a closed skin whose faces all look outward; the offset makes a hole show.
float Volume(const Mesh& mesh) {
    float volume = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const auto corner = [&](int n) { return mesh.vertices[mesh.indices[i + n]].position + Vec3{3, 4, 5}; };
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin. Faces
        // that look outward and inward cancel to leave the enclosed volume, and on a closed skin
        // the offset cancels too.
        volume += Dot(corner(0), Cross(corner(1), corner(2))) / 6;
    }
    return volume;
}

TEST_F(ModelTest, EverySolidIsClosedAndFacesOutwardAlsoInAMirror) {
    // The numbers are expected volumes: the sphere measures 2 by 2 by 4, so 4/3 * pi * 1 * 1 * 2 =
    // 8.38. The two outlines run in opposite directions, and both must still face outward.
    const std::pair<std::string, float> cases[] = {
        {"sphere: [2, 2, 4], sides: 32", 8.38f},
        {"dome: [2, 1, 2], sides: 32", 2.09f},
        {"box: [1, 2, 3]", 6},
        {"box: 2, round: .5", 5.67f},
        {"cylinder: [2, 3], sides: 32", 9.42f},
        {"cone: [2, 3], sides: 32", 3.14f},
        {"capsule: [2, 4], sides: 32", 10.47f},
        {"torus: [5, 1], sides: 32", 7.47f},
        {"tube: [[0, 0, 0, .5], [4, 0, 0, .5], [8, 3, 0, .5]], smooth: 4, sides: 32", 7.2f},
        {"outline: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], depth: 2", 6},
        {"outline: [[0, 0], [2, 0], [2, 2], [0, 2]], depth: 3, round: .5", 7},
    };
    for (const auto& [solid, volume] : cases) {
        // Flat sides cut a little off round solids, about 0.6 % for a circle of 32 sides, which
        // the 4 % allows for.
        EXPECT_NEAR(Volume(*Load(solid)->RestMesh()), volume, volume * 0.04f) << solid;
        // A mirrored half whose triangles kept their winding would count as negative and bring the
        // sum to about 0 instead of double.
        EXPECT_NEAR(Volume(*Load(solid + ", mirror: true")->RestMesh()), 2 * volume, volume * 0.08f) << solid;
    }
}

TEST_F(ModelTest, GroundFacesUpAndIsFlatWhereItIsLevel) {
    float highest = 0;
    for (const MeshVertex& vertex : Load("ground: [40, 30], level: [12, 8], rise: 2")->RestMesh()->vertices) {
        const auto [x, y, z] = vertex.position;
        ASSERT_GT(vertex.normal.y, 0);
        // The level area reaches 6 and 4 from the middle, and the ground must still be flat up to
        // one unit beyond it.
        if (std::abs(x) < 7 && std::abs(z) < 5) ASSERT_EQ(y, 0);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest, 1.5f);
}

TEST_F(ModelTest, ScatterPlacesEveryCopyBetweenTheHoleAndTheEdge) {
    const auto& sockets =
        Load("socket: Tree, scatter: {count: 50, area: [20, 10], hole: [16, 6]}")->GetSkeleton().sockets;
    ASSERT_EQ(sockets.size(), 50u);
    for (const Socket& socket : sockets) {
        const float x = std::abs(socket.position.x), z = std::abs(socket.position.z);
        // The area ends at 10 and 5, the hole at 8 and 3. Being past the hole on one axis is
        // enough: (9, 0) is allowed, (7, 2) is not.
        EXPECT_TRUE(x <= 10 && z <= 5 && (x >= 8 || z >= 3)) << x << ", " << z;
    }
}

TEST_F(ModelTest, TheLowestQualityMakesFewerScatteredCopiesEachWhereItStandsInTheWholeSet) {
    const Ref<Model> grass = Load("box: .1, scatter: {count: 50, area: [20, 10]}");
    const Ref<Model> lone = Load("box: .1, scatter: {count: 1, area: [20, 10]}");
    // Positions are compared exactly, so a copy that moved even slightly at low quality would be
    // noticed. The set is sorted, as std::ranges::includes requires.
    const auto corners = [](const Ref<Model>& model) {
        std::set<std::tuple<float, float, float>> all;
        for (const MeshVertex& vertex : model->RestMesh()->vertices)
            all.emplace(vertex.position.x, vertex.position.y, vertex.position.z);
        return all;
    };
    const std::size_t perCopy = Load("box: .1")->RestMesh()->TriangleCount();
    const auto whole = corners(grass);
    ASSERT_EQ(grass->RestMesh()->TriangleCount(), 50 * perCopy);

    Screen::Get().qualityLevel = Screen::kLowQuality;
    // The same model gives a different mesh once the quality level changes, so RestMesh has to be
    // asked again: 50 copies become 25.
    EXPECT_EQ(grass->RestMesh()->TriangleCount(), 25 * perCopy);
    EXPECT_TRUE(std::ranges::includes(whole, corners(grass)));
    // Halving must not make a single copy disappear.
    EXPECT_EQ(lone->RestMesh()->TriangleCount(), perCopy);

    Screen::Get().qualityLevel = Screen::kHighQuality;
    EXPECT_EQ(corners(grass), whole);
}

TEST_F(ModelTest, AUserDressesTheModelItUses) {
    AddDocument("/test/tree", "{asset: Model, palette: {leaves: '#00FF00'}, box: 1, color: leaves}");
    EXPECT_EQ(Load("use: /test/tree")->RestMesh()->vertices[0].color, Color::Hex(0x00FF00));
    // The user's palette wins over the one in the used model, but only for this user; the load
    // above still gets green.
    EXPECT_EQ(Load("use: /test/tree, palette: {leaves: '#FF0000'}")->RestMesh()->vertices[0].color,
              Color::Hex(0xFF0000));
}

TEST_F(ModelTest, MistakesAreFoundOnLoadingAndNameTheRemedy) {
    // Each case pairs a faulty description with the part of the message that helps its writer.
    const std::pair<std::string, std::string> cases[] = {
        {"palette: {bark: '#000000'}, box: 1, color: barc", "did you mean 'bark'"},
        {"parts: [{bone: head}, {to: haed, box: 1}]", "no bone 'haed'"},
        {"box: 1, sphere: 1", "one solid"},
        {"parts: [{spere: 1}]", "did you mean 'sphere'"},
        {"tube: [[0, 0, 0, 1]]", "two points"},
        {"box: 1, scatter: {count: 3, area: 4, hole: 4}", "larger than its hole"},
    };
    for (const auto& entry : cases) {
        EXPECT_THAT([&] { Load(entry.first); }, testing::ThrowsMessage<Error>(testing::HasSubstr(entry.second)));
    }
}

TEST_F(ModelTest, AModelThatUsesItselfIsRefused) {
    AddDocument("/test/egg", "{asset: Model, parts: [{use: /test/hen}]}");
    AddDocument("/test/hen", "{asset: Model, parts: [{use: /test/egg}]}");
    // Each model needs the other, so loading must notice the circle instead of following it
    // without end.
    EXPECT_THROW(App().GetContent().Load<Model>("/test/egg"), Error);
}

}  // namespace
}  // namespace engine
