/*
 * Collects the shapes that character controllers touch while moving, so the hits can be handled
 * after the move. The kit calls onShapeHit for each contact, which filters and appends it to
 * m_Hits; TakeHits then hands the whole list over.
 */
#include "Runtime/Dynamics/ControllerHitReport.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/CharacterController.h"

namespace
{
    ControllerColliderHitMaker* s_Maker = nullptr;
}

void SetControllerColliderHitMaker(ControllerColliderHitMaker* maker) { s_Maker = maker; }

ControllerColliderHitMaker* GetControllerColliderHitMaker() { return s_Maker; }

int ControllerHitReport::onShapeHit(const physicskit::ControllerShapeHit& hit)
{
    CharacterController* controller =
        hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->userData) : nullptr;
    GameObject* gameObject = controller != nullptr ? controller->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kControllerColliderHit))
        return 0;
    // A shape with no collider behind it is still recorded, so whoever reads the records must
    // accept a null collider.
    Collider* collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    m_Hits.push_back(ControllerShapeHitRecord { collider, hit.worldPos, hit.worldNormal, hit.dir, hit.length });
    return 0;
}

std::vector<ControllerShapeHitRecord> ControllerHitReport::TakeHits()
{
    std::vector<ControllerShapeHitRecord> hits;
    hits.swap(m_Hits);
    return hits;
}
