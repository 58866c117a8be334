#include "engine/scene/Prefab.h"

namespace engine {

Prefab::Prefab(Engine& engine, std::string file)
    : _engine(engine), _file(std::move(file)), _storage(std::make_unique<Scene>(engine, "template " + _file)) {}

// The storage scene frees its inactive, never awoken objects without running any hook.
Prefab::~Prefab() = default;

}  // namespace engine
