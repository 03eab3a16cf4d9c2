/*
 * Gathers geometry into shared vertex and index arrays, and starts a new draw command only when
 * the state changes or the index run is broken.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

std::uint32_t UiDrawList::AddVertices(const UiDrawVertex* first, std::size_t count) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), first, first + count);
    return base;
}

void UiDrawList::AddTriangles(const std::uint32_t* triangleIndices, std::size_t indexCount, std::uint32_t base,
                              const UiDrawCommand& state) {
    if (indexCount == 0) return;
    auto start = static_cast<std::uint32_t>(indices.size());
    // The given indices count from the caller's own first vertex: with base 4, 0 1 2 is stored as
    // 4 5 6.
    for (std::size_t i = 0; i < indexCount; ++i) indices.push_back(base + triangleIndices[i]);
    // Only the last command may grow: joining an earlier one would change the drawing order, and a
    // command covers one unbroken index range.
    if (!commands.empty() && commands.back().SameState(state) &&
        commands.back().firstIndex + commands.back().indexCount == start) {
        commands.back().indexCount += static_cast<std::uint32_t>(indexCount);
        return;
    }
    UiDrawCommand c = state;
    c.firstIndex = start;
    c.indexCount = static_cast<std::uint32_t>(indexCount);
    commands.push_back(std::move(c));
}

bool UiDrawList::UsesStencil() const {
    for (const auto& c : commands)
        if (c.stencil.compare != UiStencilCompare::Always || c.stencil.pass != UiStencilOp::Keep) return true;
    return false;
}

}  // namespace engine
