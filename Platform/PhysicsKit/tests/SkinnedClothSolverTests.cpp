/*
 * Drives a one-triangle cloth through SkinnedClothSolver and checks the height its limits bring it
 * to. Triangle owns the solver and the buffers it writes to; From sets the positions, takes one
 * step and reads the result back. The second test checks when a step must leave those buffers
 * untouched.
 */
#include "Platform/PhysicsKit/SkinnedClothSolver.h"
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace physicskit;

namespace
{
    // One triangle whose targets are its rest points, facing +y, without gravity: moved as a whole
    // from its targets, its edges keep their lengths and only the skin's limits act.
    struct Triangle
    {
        // The solver gets the addresses of result and written in the constructor, so neither may
        // move while it lives. Being declared last, the solver is also destroyed before them.
        std::vector<Vector3f> result = std::vector<Vector3f>(3);
        uint32_t written = 0;
        std::unique_ptr<SkinnedClothSolver> solver;

        explicit Triangle(const ClothConstrainCoefficients& limits)
        {
            ClothDesc desc;
            desc.points = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1) };
            desc.triangles = { 0, 2, 1 };
            desc.flags = 0;
            desc.receiveBuffers.positions = result.data();
            desc.receiveBuffers.maxVertices = 3;
            desc.receiveBuffers.numVertices = &written;
            solver.reset(SkinnedClothSolver::Create(desc));
            const std::vector<Vector3f> up(3, Vector3f(0, 1, 0));
            solver->setConstrainNormals(up.data(), sizeof(Vector3f));
            const std::vector<ClothConstrainCoefficients> all(3, limits);
            solver->setConstrainCoefficients(all.data(), sizeof(ClothConstrainCoefficients));
        }

        // The height the triangle ends at after one step from the offset.
        float From(float offset)
        {
            std::vector<Vector3f> start = { Vector3f(0, offset, 0), Vector3f(1, offset, 0), Vector3f(0, offset, 1) };
            solver->setPositions(start.data(), sizeof(Vector3f));
            solver->step(0.02F);
            return result[1].y;
        }
    };
}

TEST(SkinnedClothSolver, EachVertexKeepsWithinItsSphereAndOutOfItsCollisionSphere)
{
    struct Case
    {
        const char* what;
        ClothConstrainCoefficients limits;
        float from;
        float to;
    };
    // The limits are distance, bias, collision radius and collision distance. With distance 0.1
    // and bias 1 the sphere spans heights 0 to 0.2, so 0.5 comes down to 0.2. With collision
    // radius 0.3 and collision distance 0.2 the collision sphere is centred at -0.5 and its top is
    // at -0.2, so -0.3 is pushed up to -0.2.
    const Case cases[] = {
        { "free within the distance", { 0.5F, 0, 0, 0 }, 0.3F, 0.3F },
        { "pulled back to the distance", { 0.1F, 0, 0, 0 }, 0.5F, 0.1F },
        { "a distance of 0 holds the skin", { 0, 0, 0, 0 }, -0.4F, 0.0F },
        { "the bias moves the sphere out along the normal", { 0.1F, 1, 0, 0 }, 0.5F, 0.2F },
        { "and in against it", { 0.1F, -1, 0, 0 }, -0.5F, -0.2F },
        { "pushed out of the collision sphere behind the skin", { 1, 0, 0.3F, 0 }, -0.1F, 0.0F },
        { "which lies its distance further back", { 1, 0, 0.3F, 0.2F }, -0.3F, -0.2F },
    };
    for (const Case& c : cases)
    {
        // A new solver for each case keeps the motion of one step out of the next.
        Triangle triangle(c.limits);
        ASSERT_NE(triangle.solver, nullptr);
        EXPECT_NEAR(triangle.From(c.from), c.to, 1e-4F) << c.what;
        EXPECT_EQ(triangle.written, 3U);
    }
}

TEST(SkinnedClothSolver, NoTimeOrASleepingClothLeavesTheResultAlone)
{
    Triangle triangle({ 0.1F, 0, 0, 0 });
    // NaN is tried as well because every ordered comparison with it is false, so a plain test for
    // seconds <= 0 would let it through.
    for (const float seconds : { 0.0F, -1.0F, std::nanf("") })
    {
        // The start and target of vertex 0 both have x = 0, so a 7 left in x shows that nothing
        // was written.
        triangle.result.assign(3, Vector3f(7, 7, 7));
        std::vector<Vector3f> start(3, Vector3f(0, 5, 0));
        triangle.solver->setPositions(start.data(), sizeof(Vector3f));
        triangle.solver->step(seconds);
        EXPECT_EQ(triangle.result[0].x, 7.0F) << seconds;
    }
    triangle.solver->putToSleep();
    EXPECT_TRUE(triangle.solver->isSleeping());
    triangle.solver->step(0.02F);
    EXPECT_EQ(triangle.result[0].x, 7.0F);
    triangle.solver->wakeUp(1.0F);
    // From sets the positions afresh, so this shows that the woken solver steps and applies its
    // limit again.
    EXPECT_NEAR(triangle.From(0.5F), 0.1F, 1e-4F);
}
