/*
 * Ties each object to a liveness block, whose target the destructor sets to null.
 */
#include "platform/Object.h"

namespace platform {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : liveness_(std::make_shared<Liveness>()), instanceId_(nextInstanceId++) {
    liveness_->target = this;
}

Object::~Object() {
    liveness_->target = nullptr;
}

} // namespace platform
