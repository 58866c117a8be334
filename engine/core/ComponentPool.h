#pragma once
// Internal to engine/core: the allocator behind Component::operator new. Components of one size
// class sit side by side in chunks, apart from the objects and transforms created between them,
// so that a phase loop over many components of a type walks memory that is close together.
// Main thread or not, allocation is locked; under AddressSanitizer free blocks are poisoned.

#include <cstddef>

namespace engine::detail {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
