// A launch notification's payload of 96,334 keys, read into the device's values and taken apart
// into the record scripts see, against the JSON reader parsing the same text alone.
#include "Platform/Host/FoundationValue.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <nlohmann/json.hpp>
#include <cstdio>
#include <iostream>
#include <string>

namespace
{
    // Counts "aps" along with the generated keys, so the loop in Payload() adds one key fewer than
    // this.
    const int kKeys = 96334;

    const std::string& Payload()
    {
        // Built on the first call and kept, so both benchmarks read the same text.
        static const std::string text = [] {
            std::string payload = R"({"aps": {"alert": "Launched", "badge": 3})";
            // Each key brings its own leading comma, which is valid because "aps" is already
            // there; i runs from 0 to 96,332, ending with "key96332": 96332.
            for (int i = 0; i < kKeys - 1; ++i)
                payload += ", \"key" + std::to_string(i) + "\": " + std::to_string(i);
            return payload + "}";
        }();
        return text;
    }

    void ParseOnly(benchmark::State& state)
    {
        for (auto _ : state)
        {
            // Declared inside the loop, so freeing the parsed tree counts towards each iteration,
            // as it does for the values in ReadPayload.
            nlohmann::json json = nlohmann::json::parse(Payload());
            benchmark::DoNotOptimize(json.size());
        }
    }

    void ReadPayload(benchmark::State& state)
    {
        for (auto _ : state)
        {
            host::FoundationValue payload;
            std::string error;
            if (!host::ParseFoundationJSON(Payload(), payload, error))
                state.SkipWithError(error.c_str());
            RemoteNotificationRecord record = ParseRemoteNotification(payload);
            // "aps" is not expected among the user's keys, which leaves 96,333 of the 96,334.
            if (!record.userInfo || record.userInfo->keys.size() != size_t(kKeys - 1))
                state.SkipWithError("the record lost keys");
        }
    }
}

BENCHMARK(ParseOnly)->Name("LaunchPayload/JsonParse")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPayload)->Name("LaunchPayload/ReadPayload")->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // These names must match the ones the benchmarks are registered under above.
    BenchmarkRatioReporter reporter("LaunchPayload/ReadPayload", "LaunchPayload/JsonParse", "for 96,334 keys");
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
