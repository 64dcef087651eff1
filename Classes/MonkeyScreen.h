#pragma once
#include "Platform/Host/Monkey.h"

// The screen as the monkey sees it: every active collider that a camera drawing to the screen sees
// is a control, covering the rectangle of its bounds in the window's points (those covering most
// of the screen, as the ground or a dialog's blocker, are not what a person aims at); home is the
// home panel with no modal dialog over it; and the on-screen keyboard's Done (what the keyboard
// covers is out of reach).
host::MonkeyScreen ReadMonkeyScreen(float widthPixels, float heightPixels, float contentScale);
