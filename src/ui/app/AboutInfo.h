#pragma once

// The program's own credits, kept in one place for the About window.
namespace AboutInfo {

inline constexpr char copyright[] = "\u00a9 2026 The Orbiscribe developers";
inline constexpr char homePage[] = "https://orbiscribe.org/";

} // namespace AboutInfo
