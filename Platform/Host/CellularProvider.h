#pragma once
#include <optional>
#include <string>

// Stands in for the subscriber's cellular provider: the desktop has no SIM, so there is none unless
// ZIRUZ_CARRIER describes one as "<country code>-<network code>" ("450-05"). Main thread only.
namespace host
{
    struct CellularProvider
    {
        std::string mobileCountryCode;
        std::string mobileNetworkCode;
    };

    // ZIRUZ_CARRIER's provider on first use; a description that is not two runs of digits is
    // reported on the standard error and none taken.
    const std::optional<CellularProvider>& GetCellularProvider();
    // Tests describe their own.
    void SetCellularProvider(std::optional<CellularProvider> provider);
}
