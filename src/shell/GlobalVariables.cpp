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
    // Every copy is kept: the state is static, so a second one changes nothing.
    platform::SceneObject::MakePersistent(&sceneObject());
}

} // namespace game
