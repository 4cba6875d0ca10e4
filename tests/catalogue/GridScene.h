/*
 * Supplies the catalogue tests with an engine, a canvas tree and a countable cell, so that
 * layouters and the data source run without the real catalogue. GridScene's members build the tree
 * from the canvas down to the grid, its constructor body then sets anchors and sizes, and a test
 * may override these before laying out. Cells come from a template that names NumberCell by type,
 * and they show entries that the test owns.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "catalogue/IGridCell.h"
#include "catalogue/IGridCellData.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/TypeName.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"

namespace ZivGames::Testing {

struct NumberCellData : IGridCellData {
    explicit NumberCellData(int number) : index(number) {}
    int index;
};

// A cell that shows its entry's index, counting the cells ever made.
class NumberCell : public Platform::Component, public IGridCell {
public:
    static inline int made = 0;

    NumberCell() { ++made; }

    IGridCellData* CellData() const override { return _data; }
    void SetCellData(IGridCellData* cellData) override { _data = cellData; }
    Platform::Transform& Transform() override { return GetTransform(); }
    void UpdateCell(IGridCellData* cellData) override { _data = cellData; }
    // Reads through the stored pointer on each call, so the cell needs data set first and the
    // entry must still be alive. The cast requires each entry to be a NumberCellData.
    int Index() const { return static_cast<NumberCellData*>(_data)->index; }

private:
    IGridCellData* _data = nullptr;
};

// The catalogue's layout objects on a canvas of 1920 x 1080 reference units that follows the
// screen's height: a viewport filling the screen, the content at its left edge and the cell
// anchor filling the content, holding a grid of one row filled column by column.
struct GridScene {
    explicit GridScene(const glm::vec2& screen) {
        // The template refers to its components by type name, so both the UI types and NumberCell
        // must be registered before a cell is instantiated.
        Platform::Ui::RegisterUiComponents(engine.Registry());
        engine.Registry().Register<NumberCell>();
        canvas.SetScreenSize(screen);
        scaler.SetReferenceResolution({1920, 1080});
        // Matching the height alone keeps the canvas 1080 units high and lets its width vary: a
        // screen of 1024 x 768 scales by 768 / 1080 and is 1440 units wide.
        scaler.SetMatchWidthOrHeight(1);
        viewport.SetAnchorMin({0, 0});
        viewport.SetAnchorMax({1, 1});
        viewport.SetSizeDelta({0, 0});
        content.SetAnchorMin({0, 0});
        content.SetAnchorMax({0, 1});
        // With the pivot on the left edge, the anchored x is the offset of that edge: 0 is the
        // start of the list and negative values scroll towards its end.
        content.SetPivot({0, 0.5f});
        // The width of 100 lasts until a layouter sets the real one.
        content.SetSizeDelta({100, 0});
        cellAnchor.SetAnchorMin({0, 0});
        cellAnchor.SetAnchorMax({1, 1});
        cellAnchor.SetSizeDelta({0, 0});
        grid.SetConstraint(Platform::Ui::GridLayoutGroup::Constraint::FixedRowCount);
        grid.SetConstraintCount(1);
        grid.SetStartAxis(Platform::Ui::GridLayoutGroup::Axis::Vertical);
    }

    // A cell that fills its place.
    std::shared_ptr<Platform::Template> CellTemplate() const {
        const nlohmann::json root = {
            {"name", "NumberCell"},
            {"components",
             {{{"type", "Platform.Ui.RectTransform"},
               {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {5, 5}}}}},
              {{"type", Platform::DottedTypeName<NumberCell>()}}}}};
        return std::make_shared<Platform::Template>("NumberCell", root);
    }

    static std::vector<NumberCellData> Entries(int count) {
        std::vector<NumberCellData> entries;
        for (int i = 0; i < count; ++i) {
            entries.emplace_back(i);
        }
        return entries;
    }

    // The pointers own nothing and refer to the caller's vector, which must outlive them and keep
    // its size. Taking a non-const reference rules out passing a temporary.
    static std::vector<IGridCellData*> Pointers(std::vector<NumberCellData>& entries) {
        std::vector<IGridCellData*> data;
        for (NumberCellData& entry : entries) {
            data.push_back(&entry);
        }
        return data;
    }

    // Members initialise in this order and each uses earlier ones, so the engine comes first and
    // the parents precede their children. The others are references to objects made in that
    // engine.
    Platform::Engine engine;
    Platform::Ui::Canvas& canvas = Platform::Ui::UiTree::AddCanvas(engine, "Canvas");
    Platform::Ui::CanvasScaler& scaler = canvas.Object().AddComponent<Platform::Ui::CanvasScaler>();
    Platform::Ui::RectTransform& viewport =
        Platform::Ui::UiTree::AddRect(engine, "Viewport", canvas, {0, 0}, {0, 0});
    Platform::Ui::RectTransform& content =
        Platform::Ui::UiTree::AddRect(engine, "Content", viewport, {0, 0}, {0, 0});
    Platform::Ui::RectTransform& cellAnchor =
        Platform::Ui::UiTree::AddRect(engine, "CellAnchor", content, {0, 0}, {0, 0});
    Platform::Ui::GridLayoutGroup& grid =
        cellAnchor.Object().AddComponent<Platform::Ui::GridLayoutGroup>();
};

}  // namespace ZivGames::Testing
