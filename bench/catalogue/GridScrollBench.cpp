/*
 * Measures one frame of the world catalogue while it scrolls, in time and in heap allocations.
 * Catalogue builds the screen's object tree without pictures, lays out 100 places and starts the
 * task that recycles cells; Frame then moves the scroll position, updates the UI and runs the
 * engine. The benchmark warms up with a full sweep before it counts, so first-time work stays out
 * of the figures.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "AllocationCounter.h"
#include "catalogue/GridLayoutDataSource.h"
#include "catalogue/IGridCell.h"
#include "catalogue/IGridCellData.h"
#include "catalogue/VoxelWorldSelectorGridLayouter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/TypeName.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace ZivGames {
namespace {

using namespace Platform;
using namespace Platform::Ui;

constexpr float FrameSeconds = 1.0f / 60;
constexpr int Worlds = 100;
// Frames of one sweep from the first world to the last.
constexpr int SweepFrames = 600;

// A world cell without its picture: a graphic and its entry.
class BenchCell : public Component, public IGridCell {
public:
    IGridCellData* CellData() const override { return _data; }
    void SetCellData(IGridCellData* cellData) override { _data = cellData; }
    Platform::Transform& Transform() override { return GetTransform(); }
    void UpdateCell(IGridCellData* cellData) override { _data = cellData; }

private:
    // Not owned: points into the catalogue's entries.
    IGridCellData* _data = nullptr;
};

// Anchors at the parent's corners with a zero size delta make the new rectangle fill its parent.
RectTransform& AddRect(Engine& engine, const char* name, Component& parent) {
    auto& rect = engine.CreateObject(name, &parent.GetTransform()).AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

// Describes the cell as JSON, the form a Template is made from. The component names are looked up
// in the engine's registry, which is why Catalogue registers the UI components and BenchCell
// before any cell is made.
std::shared_ptr<Template> CellTemplate() {
    const nlohmann::json root = {{"name", "WorldCell"},
                                 {"components",
                                  {{{"type", "Platform.Ui.RectTransform"},
                                    {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}}}},
                                   {{"type", "Platform.Ui.Image"}},
                                   {{"type", DottedTypeName<BenchCell>()}}}}};
    return std::make_shared<Template>("WorldCell", root);
}

// The catalogue's layout on a 1920 x 1080 screen: a scroll view over the content, the cell
// anchor with its one-row grid, 100 places and the cells the view shows.
struct Catalogue {
    Catalogue() {
        // Registration comes first, since the cells made from the template are found by type name.
        RegisterUiComponents(engine.Registry());
        engine.Registry().Register<BenchCell>();
        ui.SetScreenSize({1920, 1080});
        SceneObject& root = engine.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        auto& canvas = root.AddComponent<Canvas>();
        canvas.SetScreenSize({1920, 1080});
        auto& scaler = root.AddComponent<CanvasScaler>();
        scaler.SetReferenceResolution({1920, 1080});
        // 1 matches the height alone; with the screen at the reference resolution the scale is 1
        // either way.
        scaler.SetMatchWidthOrHeight(1);
        viewport = &AddRect(engine, "Viewport", canvas);
        viewport->Object().AddComponent<Platform::Ui::Image>();
        scroll = &viewport->Object().AddComponent<ScrollRect>();
        content = &AddRect(engine, "Content", *viewport);
        // Both horizontal anchors now sit at the parent's left edge, so the content's width comes
        // from its size and not from the viewport, and it can grow wider than the view.
        content->SetAnchorMax({0, 1});
        // The pivot on the left edge keeps that edge in place when the width changes.
        content->SetPivot({0, 0.5f});
        RectTransform& anchor = AddRect(engine, "CellAnchor", *content);
        auto& grid = anchor.Object().AddComponent<GridLayoutGroup>();
        grid.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
        grid.SetConstraintCount(1);
        grid.SetStartAxis(GridLayoutGroup::Axis::Vertical);
        scroll->SetContent(content);
        scroll->SetAxes(true, false);
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);

        // Sized once, before the pointers below are taken; growing the vector later would leave
        // them dangling.
        entries.resize(Worlds);
        std::vector<IGridCellData*> data;
        for (IGridCellData& entry : entries) {
            data.push_back(&entry);
        }
        // Lays out the places before the data source fills the grid, and works on the same anchor,
        // grid, content and viewport.
        VoxelWorldSelectorGridLayouter(anchor, grid, *content, Worlds, *viewport, scaler)
            .UpdateLayout();
        source = std::make_unique<GridLayoutDataSource>(CellTemplate(), data, anchor, grid,
                                                        *content, *viewport);
        source->PopulateCellGrid();
        // The anchor's object runs the recycling task, so cells are moved only while the engine
        // runs frames.
        anchor.StartTask(source->RecycleList());
    }

    // Moves the view along a sweep to the last world and back, one frame.
    void Frame(int frame) {
        // The phase runs from 0 up to 2 over 1200 frames and is folded back at 1: frame 300 gives
        // 0.5, frame 600 gives 1 (the last world), frame 900 gives 1.5 and so 0.5 again.
        const float phase = static_cast<float>(frame % (2 * SweepFrames)) / SweepFrames;
        scroll->SetNormalizedPosition({phase <= 1.0f ? phase : 2.0f - phase, 0.0f});
        // The UI sees the new scroll position before the engine's frame runs the tasks.
        ui.Update();
        engine.RunFrame(FrameSeconds);
    }

    // The engine is declared first because the UI system is built on it; members are destroyed in
    // reverse, so the data source and the UI system go before it.
    Engine engine;
    UiSystem ui{engine};
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<IGridCellData> entries;
    std::unique_ptr<GridLayoutDataSource> source;
};

// One frame of the catalogue scrolling through 100 worlds: the scroll view, the grid's
// layout of its places and the cells recycled into view, after a sweep there and back.
void BM_CatalogueScrolledFrame(benchmark::State& state) {
    Catalogue catalogue;
    int frame = 0;
    // One sweep there and back, 1200 frames, leaves the view at the first world again; the timed
    // loop carries on with the same counter, so its motion has no jump.
    for (; frame < 2 * SweepFrames; ++frame) {
        catalogue.Frame(frame);
    }
    // The counter covers the whole process since its start, so only the difference across the
    // timed loop counts.
    const std::size_t allocationsBefore = Tarrowind::Bench::AllocationCount();
    for (auto _ : state) {
        catalogue.Frame(frame++);
    }
    const std::size_t allocations = Tarrowind::Bench::AllocationCount() - allocationsBefore;
    // An average over the timed frames: 50 allocations in 200 frames show as 0.25.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CatalogueScrolledFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ZivGames
