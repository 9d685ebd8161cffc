/*
 * Registers DataAsset and Template as reflected types, with Template deriving from DataAsset.
 */
#include "platform/DataAsset.h"

#include "platform/Template.h"
#include "platform/TypeBuilder.h"

namespace platform {

REGISTER_TYPE(DataAsset) {}
REGISTER_TYPE(Template) {
    type.Base<DataAsset>();
}

} // namespace platform
