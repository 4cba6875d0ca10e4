/*
 * Turns a tree of scene objects into a draw list and finds the graphic under a screen point. Both
 * walks go depth first, parent before children and siblings in order, so what is drawn last is
 * also hit first. Enabled canvases register in a shared list, from which RootCanvases picks one
 * engine's roots in drawing order. A canvas nested in another is no root; its graphics come with
 * the walk of the canvas above.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRaycaster.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"

namespace Platform::Ui {
namespace {

// Every engine's enabled canvases on active objects, so that finding the roots each frame
// does not search all scene objects.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Several enabled groups on one object multiply: 0.5 and 0.5 give 0.25.
float OwnAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->Enabled()) {
            alpha *= group->Alpha();
        }
    }
    return alpha;
}

bool LetsRaycastsThrough(const SceneObject& object) {
    const auto groups = object.GetComponents<CanvasGroup>();
    return std::any_of(groups.begin(), groups.end(), [](const CanvasGroup* group) {
        return group->Enabled() && !group->BlocksRaycasts();
    });
}

void DrawTree(const Transform& node, float alpha, UiDrawList& list) {
    const SceneObject& object = node.Object();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    alpha *= OwnAlpha(object);
    // Alpha only multiplies on the way down, so an invisible node ends the walk for its whole
    // subtree.
    if (alpha <= 0.0f) {
        return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) {
            graphic->AppendQuads(list, alpha);
        }
    }
    for (const Transform* child : node.Children()) {
        DrawTree(*child, alpha, list);
    }
}

// Later graphics draw over earlier ones, so the last hit is the topmost.
void RaycastTree(const Transform& node, const glm::vec2& screen, Graphic*& hit) {
    const SceneObject& object = node.Object();
    // A group that lets raycasts through takes its whole subtree out of the search, not just its
    // own graphics.
    if (!object.ActiveInHierarchy() || LetsRaycastsThrough(object)) {
        return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        const RectTransform* rect = graphic->GetRectTransform();
        if (graphic->IsActiveAndEnabled() && graphic->RaycastTarget() && rect != nullptr &&
            rect->ScreenRect().Contains(screen) && graphic->TakesPointerAt(screen)) {
            hit = graphic;
        }
    }
    for (const Transform* child : node.Children()) {
        RaycastTree(*child, screen, hit);
    }
}

}  // namespace

bool Canvas::IsRoot() const {
    // Starts at the parent, so the canvas does not find itself. A disabled canvas above counts as
    // well.
    for (const Transform* parent = GetTransform().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        if (parent->Object().GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

const Canvas* Canvas::RootOf(const SceneObject& object) {
    const Canvas* root = nullptr;
    for (const Transform* node = &object.GetTransform(); node != nullptr; node = node->Parent()) {
        if (const auto* canvas = node->Object().GetComponent<Canvas>()) {
            // Keeps overwriting on the way up, so the outermost canvas remains, or null when there
            // is none.
            root = canvas;
        }
    }
    return root;
}

float Canvas::ScaleFactor() const {
    const auto* scaler = Object().GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->Enabled()
               ? scaler->ScaleFactor(_screenSize, _interfaceScale)
               : 1.0f;
}

// The rectangle is in canvas units around the pivot, the position in pixels. A 1920 × 1080 screen
// at scale 2 with pivot (0.5, 0.5) gives a 960 × 540 canvas reaching from (-480, -270) to (480,
// 270), placed at (960, 540).
RectPlacement Canvas::RootPlacement(const glm::vec2& pivot) const {
    const float scale = ScaleFactor();
    const glm::vec2 size = _screenSize / scale;
    return {
        {-size * pivot, size * (glm::vec2(1.0f) - pivot)}, _screenSize * pivot, glm::vec2(scale)};
}

void Canvas::AppendDrawList(UiDrawList& list) const {
    const Transform* parent = GetTransform().Parent();
    // Asks for the alpha from the parent up, because DrawTree applies the groups on this object
    // itself; asking at this object would count them twice.
    DrawTree(GetTransform(), parent != nullptr ? CanvasGroup::AlphaAt(parent->Object()) : 1.0f,
             list);
}

Graphic* Canvas::Raycast(const glm::vec2& screen) const {
    Graphic* hit = nullptr;
    if (CanvasGroup::BlocksRaycastsAt(Object())) {
        RaycastTree(GetTransform(), screen, hit);
    }
    return hit;
}

bool Canvas::TakesPointers() const {
    const auto* raycaster = Object().GetComponent<CanvasRaycaster>();
    return raycaster != nullptr && raycaster->Enabled();
}

Canvas::~Canvas() {
    // Keeps a dead pointer out of the shared list even if OnDisable did not run; erasing an absent
    // entry does nothing.
    std::erase(LiveCanvases(), this);
}

void Canvas::OnEnable() {
    LiveCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(LiveCanvases(), this);
}

void Canvas::RootCanvases(const Engine& engine, std::vector<Canvas*>& canvases) {
    canvases.clear();
    for (Canvas* canvas : LiveCanvases()) {
        if (&canvas->GetEngine() == &engine && !canvas->IsDestroying() && canvas->IsRoot()) {
            canvases.push_back(canvas);
        }
    }
    // The shared list is in enabling order, so equal sorting orders fall back to creation order;
    // switching a canvas off and on does not move it in front of its peers.
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->_sortingOrder != b->_sortingOrder ? a->_sortingOrder < b->_sortingOrder
                                                    : a->CreationOrder() < b->CreationOrder();
    });
}

void Canvas::VisitFields(FieldVisitor& visitor) {
    visitor.Field("renderMode", _renderMode);
    visitor.Field("sortingOrder", _sortingOrder);
}

}  // namespace Platform::Ui
