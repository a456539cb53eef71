#pragma once

// The application-wide mouse pointer: the default arrow or the hourglass.
namespace mdlPointer {

void Hourglass();
void Default();
bool IsHourglass();

} // namespace mdlPointer
