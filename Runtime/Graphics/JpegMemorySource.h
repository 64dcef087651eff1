#pragma once
#include <cstddef>
#include <cstdint>

struct jpeg_decompress_struct;

// Makes the decompressor read count bytes at bytes, which the caller keeps alive until the
// decoding ends. Data that stops early reads on as if its end-of-image marker followed (with
// libjpeg's premature-end warning), so a cut-off picture decodes up to where it stops. A second
// call on the same decompressor reuses the first one's record.
void SetJpegMemorySource(jpeg_decompress_struct* info, const uint8_t* bytes, size_t count);
