#pragma once

struct AnimationEvent;
namespace Ziruz
{
    class Component;
}
using Ziruz::Component;

// Calls the event's method on a script component's instance, when the script's class has one,
// with the event's value that the method's one parameter takes; any other signature is logged.
void DeliverAnimationEvent(Component& scriptComponent, const AnimationEvent& event);
