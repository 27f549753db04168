#pragma once

// Where the build put the programs the roads start, and the repository's sample files
// (given by tests/CMakeLists.txt).
inline constexpr const char* kAppBinary = CORVEX_DESKTOP_APP;
inline constexpr const char* kServerBinary = CORVEX_DESKTOP_SERVER;
inline constexpr const char* kSourceDir = CORVEX_DESKTOP_SOURCE_DIR;
inline constexpr const char* kOutputDir = CORVEX_DESKTOP_OUTPUT_DIR;
