/*
 * Keeps one screen for the whole process, parsed from text or set directly. The first read fills
 * it from the environment if nothing has been set by then; after either, the environment is not
 * read again.
 */
#include "Platform/Host/MainScreen.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace host
{
    namespace
    {
        const float kLargestSide = 4096;
        const float kLargestScale = 4;

        std::optional<MainScreen> s_Screen;
    }

    bool ParseMainScreen(const std::string& description, MainScreen& screen)
    {
        const std::string kTablet = "tablet:";
        const bool tablet = description.compare(0, kTablet.size(), kTablet) == 0;
        const std::string size = tablet ? description.substr(kTablet.size()) : description;
        int width = 0, height = 0, consumed = 0;
        float scale = 1;
        // %n is not counted in the result, so 2 means both sides were read, and consumed is the
        // offset of the first character after them.
        if (sscanf(size.c_str(), "%dx%d%n", &width, &height, &consumed) != 2)
            return false;
        if (size[consumed] == '@')
        {
            int scaleEnd = 0;
            if (sscanf(size.c_str() + consumed, "@%f%n", &scale, &scaleEnd) != 1)
                return false;
            consumed += scaleEnd;
        }
        // The text must end here, so "320x568 " fails. The negated scale test also turns away a
        // NaN. The largest side counts in pixels: 2048x1024@2 gives 4096 and passes, 2049x1024@2
        // gives 4098 and fails.
        if (size[consumed] != 0 || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide ||
            !(scale >= 1 && scale <= kLargestScale) || std::max(width, height) * scale > kLargestSide)
            return false;
        // Written only after every check, which keeps the caller's screen whole on failure.
        screen.width = float(std::min(width, height));
        screen.height = float(std::max(width, height));
        screen.scale = scale;
        screen.tablet = tablet;
        return true;
    }

    const MainScreen& GetMainScreen()
    {
        if (!s_Screen)
        {
            MainScreen screen;
            const char* description = getenv("ZIRUZ_SCREEN");
            if (description != nullptr && !ParseMainScreen(description, screen))
                fprintf(stderr,
                        "ZIRUZ_SCREEN \"%s\" is not a screen such as 320x568@2 or tablet:768x1024: the screen is "
                        "320x480@2\n",
                        description);
            s_Screen = screen;
        }
        return *s_Screen;
    }

    void SetMainScreen(const MainScreen& screen) { s_Screen = screen; }
}
