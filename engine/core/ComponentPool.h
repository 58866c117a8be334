#pragma once
// Internal to engine/core: the allocator behind Component::operator new. Components of one size
// class sit side by side in chunks, apart from the objects and transforms created between them,
// so that a phase loop over many components of a type walks memory that is close together.
// Sanitizer builds use the global allocator instead, so that use-after-free stays visible.

#include <cstddef>

namespace engine::detail {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
