#include "shell/GlobalVariables.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Device.h"

namespace game {

REGISTER_TYPE(GlobalVariables) {
    type.Base<platform::Component>();
}

void GlobalVariables::OnCreate() {
    platform::Input::SetMultiTouchEnabled(false);
    applicationID = platform::Device::packageIdentifier();
}

void GlobalVariables::OnStart() {
    // Every copy is kept: the state is static, so a second one changes nothing. (Not on creation:
    // moving a root out of its stage while the roots are being activated skips the next root.)
    platform::SceneObject::MakePersistent(&sceneObject());
}

} // namespace game
