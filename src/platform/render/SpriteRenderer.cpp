/*
 * Registers SpriteRenderer as a type based on Component and ties each of its public data fields to
 * the string it is known by.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/TypeBuilder.h"

namespace platform {

REGISTER_TYPE(SpriteRenderer) {
    type.Base<Component>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

} // namespace platform
