#include "minigames/MatchTheColor/MatchTheColorItem.h"

#include "minigames/MatchTheColor/MatchTheColorGameManager.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LineGraphic.h"
#include "platform/ui/UiRect.h"

namespace game {

using platform::Log;

REGISTER_TYPE(MatchTheColorItem) {
    type.Base<platform::Component>().Field("index", &MatchTheColorItem::index);
}

void MatchTheColorItem::OnCreate() {
    platform::SceneObject* first = sceneObject().GetChild(0);
    lineRenderer = first ? first->GetComponent<platform::LineGraphic>() : nullptr;
    if (!lineRenderer)
        Log::Error("MatchTheColorItem " + sceneObject().Path() +
                   ": its first child has no LineGraphic, so no line can be drawn from it");
}

void MatchTheColorItem::SetEndPoint(glm::vec2 end) {
    platform::LineGraphic* l = lineRenderer.Get();
    if (!l) return;
    if (l->points.size() != 2) l->points.assign(2, glm::vec2(0.0f));
    l->points[0] = glm::vec2(0.0f);
    l->points[1] = end;
}

glm::vec2 MatchTheColorItem::endPoint() const {
    const platform::LineGraphic* l = lineRenderer.Get();
    return l && l->points.size() >= 2 ? l->points[1] : glm::vec2(0.0f);
}

glm::vec2 MatchTheColorItem::LinePointAt(glm::vec2 screen) const {
    const platform::LineGraphic* l = lineRenderer.Get();
    const platform::UiRect* rect = l ? platform::UiRect::Of(&l->sceneObject()) : nullptr;
    const platform::Canvas* canvas = l ? platform::Canvas::RootOf(l->sceneObject()) : nullptr;
    glm::vec2 local(0.0f);
    if (!rect || !canvas || !rect->ScreenPointToLocal(screen, canvas->camera(), local)) return pos;
    return local;
}

glm::vec2 MatchTheColorItem::LinePointOf(const MatchTheColorItem& other) const {
    const platform::LineGraphic* mine = lineRenderer.Get();
    const platform::LineGraphic* theirs = other.lineRenderer.Get();
    if (!mine || !theirs) return glm::vec2(0.0f);
    return glm::vec2(mine->transform().InverseTransformPoint(theirs->transform().position()));
}

void MatchTheColorItem::OnBeginDrag(platform::PointerEventData&) {
    SetEndPoint(glm::vec2(0.0f));
    MatchTheColorGameManager::startedMatching = this;
}

void MatchTheColorItem::OnDrag(platform::PointerEventData& e) {
    if (matched) return;
    pos = LinePointAt(e.position);
    SetEndPoint(pos);
}

void MatchTheColorItem::OnEndDrag(platform::PointerEventData&) {
    MatchTheColorGameManager::startedMatching = nullptr;
    SetEndPoint(glm::vec2(0.0f));
}

void MatchTheColorItem::OnPointerEnter(platform::PointerEventData&) {
    Log::Info("POINTER ENTER");
    MatchTheColorItem* from = MatchTheColorGameManager::startedMatching.Get();
    if (!from || from == this || from->index != index) return;
    matched = true;
    from->SetEndPoint(from->LinePointOf(*this));
    if (MatchTheColorGameManager* manager = MatchTheColorGameManager::Instance.Get())
        manager->Matched(index);
    else
        Log::Error("MatchTheColorItem " + sceneObject().Path() + ": there is no game to count the match");
    from->SetEnabled(false);
    MatchTheColorGameManager::startedMatching = nullptr;
    SetEnabled(false);
}

} // namespace game
