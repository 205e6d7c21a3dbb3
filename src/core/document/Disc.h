#pragma once

// The discs of a wheel, front to back: the front disc with its windows cut
// out, and the text disc that turns under it and carries the cells. Outputs,
// dialogs and views name a disc by this type, so a back face or a third disc
// is added here first; every `switch` over it then shows, by the compiler's
// missing-case warning, each place that must learn to draw, cut or lay it out.
enum class Disc { Front, Text };

// Every disc, in the order a sheet lays them out.
inline constexpr Disc AllDiscs[] = {Disc::Front, Disc::Text};
