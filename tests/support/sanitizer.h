// PK_TEST_ASAN is 1 when this program is built with AddressSanitizer.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PK_TEST_ASAN 1
#endif
#endif
#ifndef PK_TEST_ASAN
#define PK_TEST_ASAN 0
#endif
