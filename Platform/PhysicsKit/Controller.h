#pragma once
#include "Platform/PhysicsKit/KitTypes.h"

// Character controllers: an upright capsule on a kinematic actor of its own, moved by sweeps that
// slide along walls, climb steps up to the step offset and refuse slopes steeper than the limit.
namespace physicskit
{
    class Controller;
    class Scene;

    // Flags of a move: what the capsule touched.
    enum ControllerCollisionFlag
    {
        kCollisionSides = 1,
        kCollisionUp = 2,
        kCollisionDown = 4,
    };

    struct ControllerShapeHit
    {
        Controller* controller = nullptr;
        Shape* shape = nullptr;
        Vector3f worldPos;
        Vector3f worldNormal;
        Vector3f dir; // unit direction of the pass that touched
        float length = 0.0F; // length of that pass
    };

    class UserControllerHitReport
    {
    public:
        virtual ~UserControllerHitReport() {}
        // Runs inside Controller::move, once for each shape touched, in order; the answer is unused.
        virtual int onShapeHit(const ControllerShapeHit& hit) = 0;
    };

    struct CapsuleControllerDesc
    {
        Vector3f position; // the capsule's centre
        float radius = 0.5F;
        float height = 1.0F; // the cylinder between the cap centres, along world Y
        float slopeLimit = 0.707F; // cosine of the steepest walkable slope; 0 walks anything
        float skinWidth = 0.1F;
        float stepOffset = 0.5F;
        uint16_t group = 0;
        UserControllerHitReport* callback = nullptr;
        void* userData = nullptr;
        bool IsValid() const;
    };

    // Owned by its manager until releaseController, and called from the thread that steps the scene
    // it stands in. A value that is not finite (or not above 0 where a size is asked) is ignored.
    class Controller
    {
    public:
        // Shapes in groups outside activeGroups are passed through; a move shorter than minDistance,
        // or not finite, is not made. collisionFlags receives the ControllerCollisionFlag values of
        // the move.
        virtual void move(const Vector3f& displacement, uint32_t activeGroups, float minDistance,
                          uint32_t& collisionFlags) = 0;
        // Teleports the centre.
        virtual void setPosition(const Vector3f& position) = 0;
        virtual Vector3f getDebugPosition() const = 0;
        // The centre as of the last updateControllers.
        virtual Vector3f getFilteredPosition() const = 0;
        // The kinematic actor the controller made in its scene, released with it.
        virtual Actor* getActor() const = 0;
        // At least 0.
        virtual void setStepOffset(float offset) = 0;
        // Without collision the capsule moves through everything.
        virtual void setCollision(bool enabled) = 0;
        // Above 0.
        virtual void setRadius(float radius) = 0;
        virtual void setHeight(float height) = 0;

        // The caller's; the kit never reads it.
        void* userData = nullptr;

    protected:
        virtual ~Controller() {}
    };

    class ControllerManager
    {
    public:
        // Null for a description that IsValid refuses. The scene must outlive the controller.
        virtual Controller* createController(Scene& scene, const CapsuleControllerDesc& desc) = 0;
        // A controller of another manager is ignored.
        virtual void releaseController(Controller& controller) = 0;
        virtual uint32_t getNbControllers() const = 0;
        // Takes each controller's centre as its filtered position; once a frame, after the moves.
        virtual void updateControllers() = 0;

    protected:
        virtual ~ControllerManager() {}
    };

    ControllerManager* CreateControllerManager();
    // Releases the controllers left, then the manager.
    void ReleaseControllerManager(ControllerManager& manager);
} // namespace physicskit
