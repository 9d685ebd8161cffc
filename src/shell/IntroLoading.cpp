/*
 * Waits inside a sequence started from OnStart, so frames keep running during the pause before the
 * next stage is requested.
 */
#include "shell/IntroLoading.h"

#include "platform/Stages.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(IntroLoading) {
    type.Base<platform::Component>();
}

void IntroLoading::OnStart() {
    StartSequence("LoadSplash", LoadSplash());
}

platform::Sequence IntroLoading::LoadSplash() {
    co_await platform::WaitForSeconds(3.0f);
    platform::Stages::Load("Splash");
}

} // namespace game
