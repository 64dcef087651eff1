#pragma once
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "math/Rect.h"
#include <string>

typedef struct _MonoObject MonoObject;

// The natives of TouchScreenKeyboard and its older twin iPhoneKeyboard beyond plain forwards: the
// managed object's record, made from the constructor's argument record, whose fields are found by
// name in the managed class of the object's own kind.
struct KeyboardConstructorArguments;

void OpenKeyboardForScript(MonoObject* keyboard, const KeyboardConstructorArguments& arguments);
void DestroyKeyboardForScript(MonoObject* keyboard);
// Null once destroyed.
KeyboardOnScreen* KeyboardRecordOf(MonoObject* keyboard);
std::string KeyboardTextForScript(MonoObject* keyboard);
void SetKeyboardTextForScript(MonoObject* keyboard, const std::string& text);
void SetKeyboardActiveForScript(MonoObject* keyboard, bool active);
Rectf KeyboardAreaForScript();
