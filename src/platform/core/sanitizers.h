#pragma once

// Whether the address sanitizer is built in, which takes address space beyond any bound and fails allocations its
// own way.
#if defined(__SANITIZE_ADDRESS__)
#define KESTA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTA_ADDRESS_SANITIZER 1
#endif
#endif

// Whether the thread sanitizer is built in, which has to be told of every change of stack within a thread.
#if defined(__SANITIZE_THREAD__)
#define KESTA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTA_THREAD_SANITIZER 1
#endif
#endif
