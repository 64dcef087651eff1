#pragma once
#include "Platform/PhysicsKit/Controller.h"
#include <vector>

class CharacterController;
class Collider;

// One collider a controller's move touched, as the kit reported it.
struct ControllerShapeHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// Makes the script-side record that "OnControllerColliderHit" carries. The script bridge installs
// it; without one the message goes out with no argument.
typedef void* ControllerColliderHitMaker(CharacterController& controller, const ControllerShapeHitRecord& hit);
void SetControllerColliderHitMaker(ControllerColliderHitMaker* maker);
ControllerColliderHitMaker* GetControllerColliderHitMaker();

// Shared by every controller: keeps the hits of the move in progress, and only those of controllers
// whose game object handles the message.
class ControllerHitReport : public physicskit::UserControllerHitReport
{
public:
    int onShapeHit(const physicskit::ControllerShapeHit& hit) override;
    // Empties the list, so that moves made while the hits are delivered collect their own.
    std::vector<ControllerShapeHitRecord> TakeHits();

private:
    std::vector<ControllerShapeHitRecord> m_Hits;
};
