#pragma once
// The data records content files hold (records/*.json).

namespace engine {
class ComponentRegistry;
}

void RegisterDataRecords(engine::ComponentRegistry& registry);
