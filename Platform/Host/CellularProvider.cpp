/*
 * Keeps the one cellular provider of the process, or none. The first access, a get or a set,
 * parses the environment variable; later ones see the kept value, which a set replaces.
 */
#include "Platform/Host/CellularProvider.h"
#include <cstdio>
#include <cstdlib>

namespace host
{
    namespace
    {
        // True for one to most ASCII digits; an empty text fails.
        bool IsDigits(const std::string& text, size_t most)
        {
            if (text.empty() || text.size() > most)
                return false;
            for (char c : text)
                if (c < '0' || c > '9')
                    return false;
            return true;
        }

        std::optional<CellularProvider> FromEnvironment()
        {
            const char* description = std::getenv("ZIRUZ_CARRIER");
            if (description == nullptr || *description == 0)
                return std::nullopt;
            const std::string text = description;
            const size_t dash = text.find('-');
            CellularProvider provider;
            // "450-05" splits into "450" and "05". Without a dash both codes stay empty and fail
            // the check below, and in "1-2-3" the second code is "2-3", which fails too.
            if (dash != std::string::npos)
            {
                provider.mobileCountryCode = text.substr(0, dash);
                provider.mobileNetworkCode = text.substr(dash + 1);
            }
            if (!IsDigits(provider.mobileCountryCode, 3) || !IsDigits(provider.mobileNetworkCode, 3))
            {
                std::fprintf(stderr,
                             "ZIRUZ_CARRIER=\"%s\" is not a country code and a network code, as 450-05; "
                             "the device has no carrier\n",
                             description);
                return std::nullopt;
            }
            return provider;
        }

        // A function's static is initialised on its first call, so the variable is read, and a bad
        // one reported, once.
        std::optional<CellularProvider>& Provider()
        {
            static std::optional<CellularProvider> provider = FromEnvironment();
            return provider;
        }
    }

    const std::optional<CellularProvider>& GetCellularProvider() { return Provider(); }

    void SetCellularProvider(std::optional<CellularProvider> provider) { Provider() = std::move(provider); }
}
