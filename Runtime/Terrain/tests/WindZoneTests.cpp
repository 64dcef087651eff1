/*
 * Checks the wind that zones produce over a box, as a four-component vector: xyz is direction
 * times strength and w is turbulence. Each test places zones through the fixture, sets their
 * parameters and compares results within 1e-5. The free ComputeWind adds up the enabled zones,
 * while a zone's own ComputeWind evaluates that zone alone at a time the test passes in.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/MathConstants.h"
#include "math/Quaternion.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
    class WindZoneTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            time = ProduceTyped<TimeManager>();
            SetManagerInContext(ManagerContext::kTimeManager, time);
        }
        void TearDown() override
        {
            // The zones go first, while the time manager is still registered; the context slot is
            // then cleared before the manager is destroyed, so it never holds a dangling pointer.
            for (GameObject* gameObject : made)
                DestroyGameObject(gameObject);
            SetManagerInContext(ManagerContext::kTimeManager, nullptr);
            Object::DestroyAndUnregister(time);
        }
        // Builds an active zone that TearDown destroys, so tests must not delete it. The object is
        // activated only once its transform and mode are set. Parameters a test leaves alone keep
        // their defaults, and some expected values rely on those.
        WindZone& Zone(const Vector3f& position, const Quaternionf& rotation, int mode)
        {
            GameObject* gameObject = NewGameObject("wind");
            made.push_back(gameObject);
            Transform& transform = *AddNewComponent<Transform>(*gameObject);
            transform.SetPosition(position);
            transform.SetRotation(rotation);
            WindZone& zone = *AddNewComponent<WindZone>(*gameObject);
            zone.SetMode(mode);
            gameObject->Activate();
            return zone;
        }
        static void ExpectWind(const Vector4f& expected, const Vector4f& wind)
        {
            EXPECT_NEAR(expected.x, wind.x, 1e-5F);
            EXPECT_NEAR(expected.y, wind.y, 1e-5F);
            EXPECT_NEAR(expected.z, wind.z, 1e-5F);
            EXPECT_NEAR(expected.w, wind.w, 1e-5F);
        }

        TimeManager* time = nullptr;
        std::vector<GameObject*> made;
    };

    TEST_F(WindZoneTest, DirectionalZonesBlowAlongTheirForwardAxisAndAdd)
    {
        const AABB box(Vector3f(3.0F, 1.0F, -7.0F), Vector3f(1.0F, 2.0F, 1.0F));
        ExpectWind(Vector4f(0, 0, 0, 0), ComputeWind(box));
        // A quarter turn about y: forward is +x.
        WindZone& zone =
            Zone(Vector3f(0, 0, 0), AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI / 2), kWindZoneDirectional);
        // Without a pulse the expected values do not depend on time.
        zone.SetWindPulseMagnitude(0.0F);
        zone.SetWindMain(2.0F);
        zone.SetWindTurbulence(0.25F);
        ExpectWind(Vector4f(2.0F, 0, 0, 0.25F), ComputeWind(box));
        // Standing 50 units away changes nothing for a directional zone: 2 + 2 gives 4 and 0.25 +
        // 0.25 gives 0.5.
        WindZone& twin =
            Zone(Vector3f(50, 0, 0), AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI / 2), kWindZoneDirectional);
        twin.SetWindPulseMagnitude(0.0F);
        twin.SetWindMain(2.0F);
        twin.SetWindTurbulence(0.25F);
        ExpectWind(Vector4f(4.0F, 0, 0, 0.5F), ComputeWind(box));
        // A disabled zone leaves the list.
        twin.SetEnabled(false);
        ExpectWind(Vector4f(2.0F, 0, 0, 0.25F), ComputeWind(box));
    }

    TEST_F(WindZoneTest, ThePulseFollowsThePositionAndTime)
    {
        WindZone& zone = Zone(Vector3f(0, 0, 0), Quaternionf::identity, kWindZoneDirectional);
        zone.SetWindPulseFrequency(0.3F);
        const AABB box(Vector3f(12.0F, 0.0F, 5.0F), Vector3f(1, 1, 1));
        const float t = 7.5F;
        // The phase uses the box centre's x and z, not the zone's position: 1.2 + 7.07 + 0.5 is
        // about 8.77, which makes the pulse about 0.854. It scales strength and turbulence alike,
        // both 1 by default.
        const double theta = 12.0 * 0.1 + t * M_PI * 0.3 + 5.0 * 0.1;
        const double pulse = (std::cos(theta) + std::cos(0.375 * theta) + std::cos(0.05 * theta)) * 0.333 * 0.5 + 1.0;
        ExpectWind(Vector4f(0, 0, float(pulse), float(pulse)), zone.ComputeWind(box, t));
    }

    TEST_F(WindZoneTest, SphericalZonesFadeWithDistanceAndBlowOutward)
    {
        WindZone& zone = Zone(Vector3f(0, 0, 0), Quaternionf::identity, kWindZoneSpherical);
        zone.SetWindPulseMagnitude(0.0F);
        zone.SetRadius(10.0F);
        // The zone inside the box: full strength, aimed at the box's upper half.
        const AABB around(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(2, 2, 2));
        ExpectWind(Vector4f(0, 1, 0, 1), zone.ComputeWind(around, 0.0F));
        // 6 units from the box: f = 1 − 36 / 100.
        const AABB near(Vector3f(8.0F, 1.0F, 0.0F), Vector3f(2, 2, 2));
        // The aim point is the box centre raised by half its y extent, 1 + 2 / 2 = 2. The falloff
        // instead uses the nearest point of the box, at x = 8 - 2 = 6.
        const Vector3f aim = Normalize(Vector3f(8.0F, 2.0F, 0.0F));
        ExpectWind(Vector4f(aim.x * 0.64F, aim.y * 0.64F, 0, 0.64F), zone.ComputeWind(near, 0.0F));
        // This box starts at x = 18, outside the radius of 10.
        const AABB far(Vector3f(20.0F, 0.0F, 0.0F), Vector3f(2, 2, 2));
        ExpectWind(Vector4f(0, 0, 0, 0), zone.ComputeWind(far, 0.0F));
        // Standing at the aim point there is no direction, and no wind.
        const AABB flat(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1, 0, 1));
        // With no y extent the aim point falls on the zone itself; turbulence drops to zero too,
        // although the distance is zero.
        ExpectWind(Vector4f(0, 0, 0, 0), zone.ComputeWind(flat, 0.0F));
    }
}
