#pragma once

// ZIRUZ_ADDRESS_SANITIZER is defined in a build with AddressSanitizer. GCC says so with
// __SANITIZE_ADDRESS__; clang only as a feature, and a heap that missed it there would leave the
// marks of released blocks, and the checker's own marks, on the slots it hands out again.
#if defined(__SANITIZE_ADDRESS__)
#define ZIRUZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIRUZ_ADDRESS_SANITIZER 1
#endif
#endif
