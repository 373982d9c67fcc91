// Bullet's heap memory, recycled. Bullet frees and allocates small blocks whenever a body or
// collider joins or leaves the world, a shape is rebuilt, or a sleeping body's broadphase entry
// moves between its two trees (its tree keeps a single spare node). Here every block Bullet
// frees waits on a list for its size and is handed out again, so a running level whose pooled
// objects come and go stops reaching the system allocator once each size has been seen.
// Private to engine/physics.
#pragma once

#include <cstddef>

namespace eng::physics_detail {

// Routes Bullet's allocations (btAlignedAlloc, which its objects' operator new uses too)
// through the lists. May be called any number of times; the first call installs them for the
// whole process, as Bullet's allocator is process-wide. Blocks Bullet took before that are
// freed into the lists as well. Bullet must be used from one thread at a time.
void UseRecycledBulletMemory();

// Blocks the lists had to take from the system allocator since the process started: flat
// once every size a scene needs has been freed once.
std::size_t BulletBlocksFromSystem();

}  // namespace eng::physics_detail
