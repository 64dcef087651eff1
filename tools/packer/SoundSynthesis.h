#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// A short effect sound made from its description, as a WAV (22,050 Hz, mono, 16 bits):
//     { "seconds": 0.3, "frequency": [880, 440], "decay": 9, "volume": 0.7, "noise": 0.2 }
// A sine whose frequency glides from the first to the second value (one value holds it), mixed with
// white noise by "noise" (0 to 1), under an envelope that rises over 5 ms and then falls by e every
// 1/"decay" seconds, at "volume" of full scale. The noise is the same on every build. False, with
// the reason, for a description out of its ranges: seconds 0 to 10, frequencies 20 to 11,025 Hz,
// decay 0 to 1,000, volume above 0 up to 1.
bool SynthesiseSound(const nlohmann::json& synth, std::string& wav, std::string& error);
