#pragma once

// The two faces of a wheel a window may be cut in: the front cover, seen as
// the wheel is held, and the back cover, seen with the wheel turned over.
// Seen from the back a turn of the text disc goes the other way, so a face
// says which way its rows follow one another.
enum class Face { Front, Back };

// The discs of a wheel: each cover with its windows cut out, and the two
// sides of the text disc that turns between them and carries the cells (the
// text side under the front cover's windows, the back side under the back
// cover's). Outputs, dialogs and views name a disc by this type; every
// `switch` over it shows, by the compiler's missing-case warning, each place
// that must learn to draw, cut or lay out a new one.
enum class Disc { Front, Text, Back, TextBack };

// Every disc, in the order a sheet lays them out. A wheel with windows on
// its front face only is made of the first two.
inline constexpr Disc AllDiscs[] = {Disc::Front, Disc::Text, Disc::Back, Disc::TextBack};
inline constexpr Disc FrontFaceDiscs[] = {Disc::Front, Disc::Text};

// The face a disc is seen from: its windows' face for a cover, the face whose
// windows show it for a side of the text disc.
constexpr Face FaceOf(Disc disc)
{
    return disc == Disc::Back || disc == Disc::TextBack ? Face::Back : Face::Front;
}

// True for a cover (windows cut out), false for a side of the text disc.
constexpr bool IsCover(Disc disc)
{
    return disc == Disc::Front || disc == Disc::Back;
}

constexpr Disc CoverOf(Face face)
{
    return face == Face::Back ? Disc::Back : Disc::Front;
}

constexpr Disc TextSideOf(Face face)
{
    return face == Face::Back ? Disc::TextBack : Disc::Text;
}

constexpr Face OtherFace(Face face)
{
    return face == Face::Back ? Face::Front : Face::Back;
}

// Which way row copies follow one another as seen from a face: +1 counter-
// clockwise (the front), -1 clockwise. A point seen from the back at (x, y)
// is at (-x, y) seen from the front, so a turn of the text disc that brings
// row k under the front windows brings it under the back windows too.
constexpr int RowTurnSign(Face face)
{
    return face == Face::Back ? -1 : 1;
}
