// The build's version and the platform it was built for, as the credits and
// the about box show them.
#pragma once

#define FRONTEND_VERSION "0.3.0.2"
#if defined(_WIN32)
#define FRONTEND_PLATFORM_LABEL "WINDOWS version"
#elif defined(__linux__)
#define FRONTEND_PLATFORM_LABEL "LINUX version"
#else
#define FRONTEND_PLATFORM_LABEL "UNIX version"
#endif
