#pragma once

namespace platform {
class RenderDevice;
}

namespace game {

// Adds every engine system the game runs with, in the order of the frame's phases.
void InstallGameSystems(platform::RenderDevice* device, bool headless);

} // namespace game
