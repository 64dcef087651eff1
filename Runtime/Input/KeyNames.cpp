/*
 * Maps key codes to names and back through one table built on first use. The constructor fills a
 * vector indexed by code, block by block, and then derives the name lookup from it, so both
 * directions agree. After that the table is constant, and StringToKey and KeyToString only read
 * it.
 */
#include "Runtime/Input/KeyNames.h"
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace
{
    struct KeyNameTables
    {
        std::vector<std::string> names; // by code
        std::unordered_map<std::string, int> codes;

        // No range check: the code must be below kKeyCodeCount. Naming a code twice keeps the
        // later name.
        void Name(int code, const std::string& name) { names[code] = name; }
        void NameRange(int first, const char* const* list, int count)
        {
            for (int i = 0; i < count; ++i)
                Name(first + i, list[i]);
        }
        // Takes the count from the array itself, so adding a name to a list can't leave a stale
        // length behind.
        template<size_t N>
        void NameRange(int first, const char* const (&list)[N])
        {
            NameRange(first, list, int(N));
        }

        KeyNameTables() : names(kKeyCodeCount)
        {
            static const char* const control[] = { "backspace", "tab", "clear", "return", "pause", "escape", "space" };
            // Paired with control by position, so a new entry must go into both arrays at the same
            // place.
            static const int controlCodes[] = { 8, 9, 12, 13, 19, 27, 32 };
            for (size_t i = 0; i < sizeof(controlCodes) / sizeof(controlCodes[0]); ++i)
                Name(controlCodes[i], control[i]);
            // The printable characters name themselves; '%' has no key.
            for (int code = 33; code <= 64; ++code)
                if (code != 37)
                    Name(code, std::string(1, char(code)));
            // Codes 65 to 90 stay unnamed and letters exist only in lower case, so "a" gives 97
            // while "A" gives 0.
            for (int code = 91; code <= 96; ++code)
                Name(code, std::string(1, char(code)));
            for (int code = 'a'; code <= 'z'; ++code)
                Name(code, std::string(1, char(code)));
            Name(127, "delete");
            for (int i = 0; i < 96; ++i)
                Name(160 + i, "world " + std::to_string(i));
            for (int i = 0; i < 10; ++i)
                Name(256 + i, "[" + std::to_string(i) + "]");
            static const char* const keypad[] = { "[.]", "[/]", "[*]", "[-]", "[+]" };
            NameRange(266, keypad);
            static const char* const navigation[] = { "enter",  "equals", "up",  "down",    "right",    "left",
                                                      "insert", "home",   "end", "page up", "page down" };
            // The eleven names fill 271 to 281, right up to f1 at 282. A twelfth would be
            // overwritten by the loop below.
            NameRange(271, navigation);
            for (int i = 1; i <= 15; ++i)
                Name(281 + i, "f" + std::to_string(i));
            static const char* const modifiers[] = { "numlock",      "caps lock",  "scroll lock", "right shift",
                                                     "left shift",   "right ctrl", "left ctrl",   "right alt",
                                                     "left alt",     "right cmd",  "left cmd",    "left super",
                                                     "right super",  "alt gr",     "compose",     "help",
                                                     "print screen", "sys req",    "break",       "menu",
                                                     "power",        "euro",       "undo" };
            // These 23 names end at 322, just before the first mouse button at 323.
            NameRange(300, modifiers);
            for (int i = 0; i < 7; ++i)
                Name(kMouseButtonKeyCode + i, "mouse " + std::to_string(i));
            char buffer[64];
            for (int joystick = 0; joystick < 12; ++joystick)
                for (int button = 0; button < kJoystickButtonsPerJoystick; ++button)
                {
                    if (joystick == 0)
                        snprintf(buffer, sizeof(buffer), "joystick button %d", button);
                    else
                        snprintf(buffer, sizeof(buffer), "joystick %d button %d", joystick, button);
                    // Joystick 0 stands for any joystick. Joystick 2 button 3 lands on 330 + 20 *
                    // 2 + 3 = 373, and the last one, joystick 11 button 19, on 569, the highest
                    // code.
                    Name(kFirstJoystickButtonKeyCode + kJoystickButtonsPerJoystick * joystick + button, buffer);
                }
            // Rebuilt in code order, so a name given twice keeps the higher code.
            for (int code = 0; code < kKeyCodeCount; ++code)
                if (!names[code].empty())
                    codes[names[code]] = code;
        }
    };

    // A function-local static is built once, on the first call, even with several threads, and is
    // ready for callers that run during static initialization.
    const KeyNameTables& Tables()
    {
        static const KeyNameTables tables;
        return tables;
    }
}

int StringToKey(const std::string& name)
{
    const auto& codes = Tables().codes;
    // find leaves the shared table unchanged when the name is unknown, where operator[] would
    // insert an entry.
    auto found = codes.find(name);
    return found != codes.end() ? found->second : 0;
}

std::string KeyToString(int code) { return code >= 0 && code < kKeyCodeCount ? Tables().names[code] : std::string(); }
