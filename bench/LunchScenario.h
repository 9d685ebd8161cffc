#pragma once

#include <string>

// The lunch level in the middle of play, for the stage benchmarks: the spoon held on the baby's
// mouth with its progress bar filling (the mouth asks for a two-minute feed, so the bar fills through the
// whole measurement) while the magic-potion pop-up is open over the level.
namespace bench {

// Call with "Gameplay_Lunch" loaded and started; false (and `error`) when the level is not as expected.
bool StartLunchDrag(std::string& error);
// The fill of the held spoon's progress bar.
float LunchSpoonFill();

} // namespace bench
