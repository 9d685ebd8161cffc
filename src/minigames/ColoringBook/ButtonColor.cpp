#include "minigames/ColoringBook/ButtonColor.h"

#include "minigames/ColoringBook/MiniGameColoringBook.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace game {

REGISTER_TYPE(ButtonColor) {
    type.Base<platform::Component>()
        .Field("color", &ButtonColor::color)
        .Method("OnButtonClick", &ButtonColor::OnButtonClick);
}

namespace {
void SetX(platform::SceneObject* button, float x) {
    if (platform::UiRect* rect = platform::UiRect::Of(button))
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}
} // namespace

void ButtonColor::OnButtonClick() {
    platform::SceneObject* bookObject = platform::SceneObject::Find("MiniGameColoringBook");
    auto* book = bookObject ? bookObject->GetComponent<MiniGameColoringBook>() : nullptr;
    if (!book)
        platform::Log::Error("ButtonColor on " + sceneObject().Path() +
                             ": there is no \"MiniGameColoringBook\" to give the colour to");
    else if (!color)
        platform::Log::Error("ButtonColor on " + sceneObject().Path() + ": its color image is not set");
    else
        book->SetColor(color->color);
    if (platform::SceneObject* column = sceneObject().parent())
        for (int i = 0; i < column->childCount(); ++i)
            SetX(column->GetChild(i), 0.0f);
    SetX(&sceneObject(), 20.0f);
}

} // namespace game
