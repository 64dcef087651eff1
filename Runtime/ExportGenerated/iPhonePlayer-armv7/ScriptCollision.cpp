/*
 * Turns a physics collision record into the managed object that a script receives with its
 * collision message. One record serves both bodies: its flipped byte picks the receiver, and with
 * it which side counts as the other and which vectors change sign. The managed fields are filled
 * by position, so the shape of the engine's classes is checked before anything is created. The
 * conversion is reached through a callback set on the script behaviours.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptCollision.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ControllerColliderHitBridge.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    // The managed ContactPoint as the engine writes it.
    struct ScriptContactPoint
    {
        // The order and sizes of these members must equal those of the managed struct, because
        // elements are copied whole and not field by field.
        Vector3f point;
        Vector3f normal;
        MonoObject* thisCollider;
        MonoObject* otherCollider;
    };

    // Relative velocity, body, collider and contacts, in the order in which CollisionToManaged
    // indexes them.
    const int kCollisionFieldCount = 4;

    MonoArray* ContactsToManaged(MonoClass* contactClass, const Collision& record, int receiver, float normalSign)
    {
        MonoArray* contacts = mono_array_new(mono_domain_get(), contactClass, record.points.size());
        for (size_t i = 0; i < record.points.size(); ++i)
        {
            const ContactPointRecord& point = record.points[i];
            // The receiver's number is used as the index: for receiver 1 the element gets sides[1]
            // and then sides[0].
            Collider* sides[2] = { point.thisCollider, point.otherCollider };
            ScriptContactPoint element = { point.point, point.normal * normalSign,
                                           NativeObjectToManaged(sides[receiver]),
                                           NativeObjectToManaged(sides[1 - receiver]) };
            // The element holds two object references, so it goes through the collector's value
            // barrier; a memcpy would store them without the collector learning of it.
            mono_gc_wbarrier_value_copy(mono_array_addr_with_size(contacts, sizeof(ScriptContactPoint), i), &element, 1,
                                        contactClass);
        }
        return contacts;
    }
}

MonoObject* CollisionToManaged(const Collision& record)
{
    MonoClass* collisionClass = GetCommonClass(kCommonCollision);
    MonoClass* contactClass = GetCommonClass(kCommonContactPoint);
    if (collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    MonoClassField* fields[kCollisionFieldCount];
    // Checked before the first write, since positional field writes and whole-element copies would
    // land in the wrong places if the managed classes had another shape.
    if (!GetInstanceFields(collisionClass, fields, kCollisionFieldCount) ||
        mono_class_value_size(contactClass, nullptr) != int(sizeof(ScriptContactPoint)))
    {
        ErrorStringAt("Collision or ContactPoint does not have the fields the engine fills",
                      "Runtime/Mono/ScriptCollision", __LINE__);
        return nullptr;
    }
    // Side B keeps the relative velocity (A's less B's) and turns the normals; side A turns the
    // velocity and keeps the normals.
    const int receiver = record.flipped != 0 ? 1 : 0;
    const int other = 1 - receiver;
    const float sign = receiver == 1 ? -1.0F : 1.0F;
    // With flipped 0 the sign is 1: a stored velocity of (0, -3, 0) becomes (0, 3, 0) and a normal
    // of (0, 1, 0) stays. With flipped 1 the sign is -1: the velocity stays (0, -3, 0) and the
    // normal becomes (0, -1, 0).
    Vector3f velocity = record.relativeVelocity * -sign;
    MonoObject* collision = mono_object_new(mono_domain_get(), collisionClass);
    // mono_field_set_value takes the address of a value-type value but the object pointer itself
    // for a reference, hence the address on this line alone.
    mono_field_set_value(collision, fields[0], &velocity);
    mono_field_set_value(collision, fields[1], NativeObjectToManaged(record.rigidbodies[other]));
    mono_field_set_value(collision, fields[2], NativeObjectToManaged(record.colliders[other]));
    mono_field_set_value(collision, fields[3], ContactsToManaged(contactClass, record, receiver, sign));
    return collision;
}

void InstallPhysicsScriptBridges()
{
    // The argument arrives as an untyped pointer, so whoever sends kMessageCollision has to pass a
    // Collision record with it.
    MonoBehaviour::SetMessageArgumentMaker(kMessageCollision, [](const void* data) {
        return CollisionToManaged(*static_cast<const Collision*>(data));
    });
    SetControllerColliderHitMaker(&MakeScriptControllerColliderHit);
}
