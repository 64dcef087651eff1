#pragma once
#include "Runtime/Input/TimeManager.h"

// The time manager for a script's call into Time; null, with a NullReferenceException raised for the
// managed caller, when the player has none.
TimeManager* TimeManagerForScripts();

// A value of the time manager, or a zero with the exception pending.
template<class Result, class Read>
Result ReadTimeManager(Read read)
{
    TimeManager* time = TimeManagerForScripts();
    return time != nullptr ? Result(read(*time)) : Result();
}

template<class Change>
void ChangeTimeManager(Change change)
{
    if (TimeManager* time = TimeManagerForScripts())
        change(*time);
}
