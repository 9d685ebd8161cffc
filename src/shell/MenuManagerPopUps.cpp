#include "shell/MenuManager.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "shell/Menu.h"

// Menus, pop-ups and the shared dialog, message and battle pop-ups.

namespace game {

using platform::SceneObject;

namespace {

// These paths are looked up from the manager's own object, so renaming or moving a node in the
// scene has to be matched here.
constexpr const char* kDialog = "PopUps/PopUpDialog";
constexpr const char* kMessage = "PopUps/PopUpMessage";
constexpr const char* kBattle = "PopUps/PopUpBattle";
constexpr const char* kDialogTitle = "PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader";
// A different label from kDialogTitle, one level deeper under HeaderTextBG;
// ShowPopUpDialogTitleText alone writes it.
constexpr const char* kDialogTitleOnly =
    "PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/HeaderTextBG/TextHeader";
constexpr const char* kDialogMessage =
    "PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
constexpr const char* kMessageTitle = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
// The body label, although its node is also named TextHeader; ContentHolder in the path tells it
// from the title.
constexpr const char* kMessageBody =
    "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextHeader";
constexpr const char* kBattleTitle = "PopUps/PopUpBattle/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr const char* kBattleMessage =
    "PopUps/PopUpBattle/AnimationHolder/Body/ContentHolder/TextBG/TextHeader";

Menu* MenuOf(SceneObject* object) {
    return object ? object->GetComponent<Menu>() : nullptr;
}

} // namespace

MenuManager* MenuManager::OfStage() {
    SceneObject* canvas = SceneObject::Find("Canvas");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

void MenuManager::ShowPopUpMenu(SceneObject* menu) {
    if (!menu) {
        platform::Log::Error("ShowPopUpMenu on " + sceneObject().Path() + ": no pop-up given");
        return;
    }
    menu->SetActive(true);
    currentPopUpMenu = MenuOf(menu);
    if (currentPopUpMenu) currentPopUpMenu->SetIsOpen(true);
}

void MenuManager::ClosePopUpMenu(SceneObject* menu) {
    if (!menu) return;
    StartSequence("HidePopUp", HidePopUp(menu));
}

// Takes a Ref rather than a raw pointer because the object may be destroyed during the wait; it is
// tested again before it is switched off.
platform::Sequence MenuManager::HidePopUp(platform::Ref<SceneObject> menu) {
    if (Menu* m = MenuOf(menu.Get())) m->SetIsOpen(false);
    // The close motion plays meanwhile; the pop-up still counts as open for the back key.
    co_await platform::WaitForSeconds(1.2f);
    if (menu) menu->SetActive(false);
}

// The old menu is closed before currentMenu is replaced, since nothing else here remembers it.
// Passing null just closes the current menu.
void MenuManager::ShowMenu(SceneObject* menu) {
    if (currentMenu) {
        currentMenu->SetIsOpen(false);
        currentMenu->sceneObject().SetActive(false);
    }
    currentMenu = MenuOf(menu);
    if (!menu) return;
    menu->SetActive(true);
    if (currentMenu) currentMenu->SetIsOpen(true);
}

// Works on the given menu only and leaves currentMenu as it is.
void MenuManager::CloseMenu(SceneObject* menu) {
    if (!menu) return;
    if (Menu* m = MenuOf(menu)) m->SetIsOpen(false);
    menu->SetActive(false);
}

// A missing object or Text component is logged and the text dropped; the callers carry on and
// still show their pop-up.
void MenuManager::SetText(std::string_view path, const std::string& text) {
    SceneObject* object = sceneObject().FindChild(path);
    platform::Text* label = object ? object->GetComponent<platform::Text>() : nullptr;
    if (!label) {
        platform::Log::Error("MenuManager on " + sceneObject().Path() + ": no text at " + std::string(path));
        return;
    }
    label->text = text;
}

void MenuManager::ShowPopUpAt(std::string_view path) {
    SceneObject* popUp = sceneObject().FindChild(path);
    if (!popUp) {
        platform::Log::Error("MenuManager on " + sceneObject().Path() + ": no pop-up at " +
                             std::string(path));
        return;
    }
    // The dialog and the message answer whatever asked for them, often a pop-up game that is
    // open: they come in front of it.
    popUp->transform().SetAsLastSibling();
    ShowPopUpMenu(popUp);
}

void MenuManager::ShowPopUpDialog(const std::string& title, const std::string& message) {
    SetText(kDialogTitle, title);
    SetText(kDialogMessage, message);
    ShowPopUpAt(kDialog);
}

// Changes the label without opening the dialog, unlike the custom message variant below.
void MenuManager::ShowPopUpDialogTitleText(const std::string& title) {
    SetText(kDialogTitleOnly, title);
}

void MenuManager::ShowPopUpDialogCustomMessageText(const std::string& message) {
    SetText(kDialogMessage, message);
    ShowPopUpAt(kDialog);
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& message) {
    SetText(kMessageTitle, title);
    SetText(kMessageBody, message);
    ShowPopUpAt(kMessage);
}

// Writes the same label as ShowPopUpMessage, so whichever call comes last decides the title.
void MenuManager::ShowPopUpMessageTitleText(const std::string& title) {
    SetText(kMessageTitle, title);
}

void MenuManager::ShowPopUpMessageCustomMessageText(const std::string& message) {
    SetText(kMessageBody, message);
    ShowPopUpAt(kMessage);
}

void MenuManager::ShowPopUpBattle(const std::string& title, const std::string& message) {
    SetText(kBattleTitle, title);
    SetText(kBattleMessage, message);
    ShowPopUpAt(kBattle);
}

void MenuManager::ShowMessage(const std::string& message) {
    platform::Log::Info(message);
}

void MenuManager::EnableObject(SceneObject* object) {
    if (object && !object->activeSelf()) object->SetActive(true);
}

void MenuManager::DisableObject(SceneObject* object) {
    platform::Log::Info("Disable Object");
    if (object && object->activeSelf()) object->SetActive(false);
}

} // namespace game
