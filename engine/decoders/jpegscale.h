#pragma once

namespace gf
{

// libjpeg-turbo decodes at M/8 of the full size (M = 1..8) nearly for free. This picks the
// smallest M whose output, ceil(size * M / 8) in each direction, still covers the picture
// fitted into a boxWidth x boxHeight box with its proportions kept, so a thumbnail drawn from
// it is never enlarged. A box without area asks for the full size (8).
int jpegScaleNumerator(int fullWidth, int fullHeight, int boxWidth, int boxHeight);

// The output length libjpeg gives for a length decoded at numerator / 8.
int jpegScaledLength(int length, int numerator);

} // namespace gf
