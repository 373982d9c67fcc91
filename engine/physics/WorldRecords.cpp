// Registration: the records that stand for enabled physics components, made, marked for a
// rebuild and retired. Records of components that left wait as spares, re-initialised.
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace eng::physics_detail {

namespace {

// Re-initialises a record in place for its next component: its Bullet objects go (to the
// recycled memory), its lists keep their room.
template <class T>
void Renew(T& rec) {
    // Destroyed and built again at the same address, so raw pointers to the record still point at
    // a live object and its fields start over.
    rec.~T();
    ::new (&rec) T();
}

void Renew(BodyRec& rec) {
    // The lists are moved out because the destructor would free their room; emptied, they go back
    // into the fresh record with their capacity.
    std::vector<ColliderRec*> colliders = std::move(rec.colliders);
    std::vector<ColliderRec*> inShape = std::move(rec.inShape);
    rec.~BodyRec();
    ::new (&rec) BodyRec();
    colliders.clear();
    inShape.clear();
    rec.colliders = std::move(colliders);
    rec.inShape = std::move(inShape);
}

// A record for a component being enabled: a spare one when there is one, so that pooled
// objects coming and going do not allocate records.
template <class T>
T* NewRecord(std::vector<std::unique_ptr<T>>& store, std::vector<std::unique_ptr<T>>& spares) {
    std::unique_ptr<T> rec;
    if (spares.empty()) {
        rec = std::make_unique<T>();
    } else {
        rec = std::move(spares.back());
        spares.pop_back();
    }
    // Taken before rec is moved from. The store holds pointers, so the record keeps this address
    // however the store grows or is reordered.
    T* r = rec.get();
    store.push_back(std::move(rec));
    return r;
}

// Moves an unregistered record from store to the spares, re-initialised.
template <class T>
void RetireRecord(std::vector<std::unique_ptr<T>>& store, std::vector<std::unique_ptr<T>>& spares, T* rec) {
    for (std::size_t i = 0; i < store.size(); ++i)
        if (store[i].get() == rec) {
            // Swapping with the last entry saves shifting the rest, at the price of the store's
            // order; finding the record is a linear search.
            std::swap(store[i], store.back());
            // Renewed on the way in, not at reuse, so that waiting spares hold no Bullet objects
            // of their last component.
            Renew(*store.back());
            spares.push_back(std::move(store.back()));
            store.pop_back();
            return;
        }
}

}  // namespace

void WorldImpl::MarkDirty(ColliderRec* c) {
    // The flag keeps a record in the list once, however many changes arrive before the flush.
    if (c->dirty) return;
    c->dirty = true;
    dirtyColliders_.push_back(c);
    dirty_ = true;
}

void WorldImpl::MarkDirty(BodyRec* b) {
    if (b->dirty) return;
    b->dirty = true;
    dirtyBodies_.push_back(b);
    dirty_ = true;
}

void WorldImpl::MarkSubtreeDirty(SceneObject& root) {
    scratchColliders_.clear();
    root.GetComponentsInChildren<Collider>(scratchColliders_, false);
    // Colliders not registered here have no record to mark; AddCollider marks them when they are
    // enabled.
    for (Collider* c : scratchColliders_)
        if (c->handle_.world == this) MarkDirty(static_cast<ColliderRec*>(c->handle_.record));
}

BodyRec* WorldImpl::FindBodyFor(SceneObject* o) const {
    // The nearest registered body wins, starting at the object itself. One that is disabled has no
    // handle and is passed over: with a disabled body on the parent and an enabled one on the
    // grandparent, the grandparent's is returned.
    for (; o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->handle_.world == this)
            return static_cast<BodyRec*>(rb->handle_.record);
    return nullptr;
}

MoverRec* WorldImpl::FindMoverFor(SceneObject* o) const {
    for (; o; o = o->Parent())
        if (CharacterMover* m = o->GetComponent<CharacterMover>(); m && m->handle_.world == this)
            return static_cast<MoverRec*>(m->handle_.record);
    return nullptr;
}

void WorldImpl::AddBody(Rigidbody& rb) {
    // A second call for a registered component makes no second record.
    if (rb.handle_) return;
    BodyRec* b = NewRecord(bodyStore_, spareBodies_);
    b->serial = NextSerial();
    b->comp = &rb;
    b->owner = &rb.Owner();
    // The body starts on the shared empty shape with unit inertia and outside the Bullet world; it
    // is only marked dirty here, and its colliders are dealt with at the flush.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &emptyShape_, btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(static_cast<int>(ProxyKind::Body));
    b->body->setUserPointer(b);
    b->colliders.reserve(4);
    b->inShape.reserve(4);
    // Read before the push, so it is the slot the record is about to take in bodies_.
    b->listIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    rb.handle_.world = this;
    rb.handle_.record = b;
    // Forces given before registration could not be queued, as ForcesPending ignores a component
    // without this world's handle; hence the call after the handle is set.
    if (rb.HasPendingForces()) ForcesPending(rb);
    MarkDirty(b);
    // Colliders below may have been static or have belonged to a body further up; this one may now
    // be their nearest.
    MarkSubtreeDirty(*b->owner);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    if (rb.handle_.world != this) return;
    BodyRec* b = static_cast<BodyRec*>(rb.handle_.record);
    // Bullet's velocities are saved on the component only when record and component agree that the
    // body is dynamic. If the kinematic flag was switched since the last build, the component's
    // own values stand.
    if (b->built && !b->kinematic && !rb.kinematic_) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    if (b->inWorld) world_.removeRigidBody(b->body.get());
    b->inWorld = false;
    for (ColliderRec* c : b->colliders) {
        RemoveFromWorld(c);
        c->body = nullptr;
        c->mode = ColliderMode::Unbuilt;
        MarkDirty(c);   // becomes static, or joins a body further up, at the next flush
    }
    b->colliders.clear();
    b->inShape.clear();
    b->comp = nullptr;
    SwapRemove(bodies_, b);
    // The record outlives its component until FreeGraveyard, since the dirty and force lists may
    // still point to it.
    deadBodies_.push_back(b);
    rb.handle_.Reset();
}

void WorldImpl::BodyChanged(Rigidbody& rb) {
    if (rb.handle_.world == this) MarkDirty(static_cast<BodyRec*>(rb.handle_.record));
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.handle_) return;
    ColliderRec* r = NewRecord(colliderStore_, spareColliders_);
    r->serial = NextSerial();
    r->comp = &c;
    r->owner = &c.Owner();
    r->object.setUserIndex(static_cast<int>(ProxyKind::Collider));
    r->object.setUserPointer(r);
    // Counted apart from colliderStore_, which also holds removed records until the graveyard is
    // emptied.
    ++colliderCount_;
    c.handle_.world = this;
    c.handle_.record = r;
    MarkDirty(r);
}

void WorldImpl::Detach(ColliderRec* c) {
    if (BodyRec* b = c->body) {
        auto it = std::find(b->colliders.begin(), b->colliders.end(), c);
        if (it != b->colliders.end()) b->colliders.erase(it);
        MarkDirty(b);
        c->body = nullptr;
    }
}

void WorldImpl::RemoveCollider(Collider& c) {
    if (c.handle_.world != this) return;
    ColliderRec* r = static_cast<ColliderRec*>(c.handle_.record);
    Detach(r);   // the body keeps r's shape until its rebuild at the next flush; r lives until then
    RemoveFromWorld(r);
    r->comp = nullptr;
    --colliderCount_;
    deadColliders_.push_back(r);
    c.handle_.Reset();
}

void WorldImpl::ColliderChanged(Collider& c) {
    if (c.handle_.world != this) return;
    ColliderRec* r = static_cast<ColliderRec*>(c.handle_.record);
    // Has the shape itself made again; ColliderFlagsChanged leaves this flag alone and only marks
    // the record.
    r->shapeDirty = true;
    MarkDirty(r);
}

void WorldImpl::ForcesPending(Rigidbody& rb) {
    if (rb.handle_.world != this) return;
    auto* b = static_cast<BodyRec*>(rb.handle_.record);
    // One entry per body is enough: the forces add up on the component, and PreStep clears the
    // flag when it takes the entry out.
    if (b->forcesQueued) return;
    b->forcesQueued = true;
    forcesPending_.push_back(b);
}

void WorldImpl::ColliderFlagsChanged(Collider& c) {
    if (c.handle_.world == this) MarkDirty(static_cast<ColliderRec*>(c.handle_.record));
}

void WorldImpl::AddMover(CharacterMover& m) {
    if (m.handle_) return;
    MoverRec* r = NewRecord(moverStore_, spareMovers_);
    r->serial = NextSerial();
    r->comp = &m;
    r->owner = &m.Owner();
    r->ghost.setUserIndex(static_cast<int>(ProxyKind::Mover));
    r->ghost.setUserPointer(r);
    r->listIndex = static_cast<int>(movers_.size());
    movers_.push_back(r);
    m.handle_.world = this;
    m.handle_.record = r;
    r->dirty = true;
    dirtyMovers_.push_back(r);
    dirty_ = true;
    // Colliders below are marked too, because the mover FindMoverFor gives for them may now be
    // this one.
    MarkSubtreeDirty(*r->owner);
}

void WorldImpl::RemoveMover(CharacterMover& m) {
    if (m.handle_.world != this) return;
    MoverRec* r = static_cast<MoverRec*>(m.handle_.record);
    if (r->inWorld) world_.removeCollisionObject(&r->ghost);
    r->inWorld = false;
    r->comp = nullptr;
    SwapRemove(movers_, r);
    deadMovers_.push_back(r);
    m.handle_.Reset();
    MarkSubtreeDirty(*r->owner);
}

void WorldImpl::MoverChanged(CharacterMover& m) {
    if (m.handle_.world != this) return;
    MoverRec* r = static_cast<MoverRec*>(m.handle_.record);
    if (!r->dirty) {
        r->dirty = true;
        dirtyMovers_.push_back(r);
        dirty_ = true;
    }
}

void WorldImpl::AddConstraint(ParentConstraint& p) {
    if (p.handle_) return;
    p.handle_.world = this;
    // A constraint has no separate record: the handle points back to the component.
    p.handle_.record = &p;
    constraints_.push_back(&p);
}

void WorldImpl::RemoveConstraint(ParentConstraint& p) {
    if (p.handle_.world != this) return;
    // Erased in order, not swapped out: ApplyConstraints breaks ties between equal depths by
    // position in this list.
    std::erase(constraints_, &p);
    p.handle_.Reset();
}

btRigidBody* WorldImpl::LiveBody(const Rigidbody& rb) const {
    if (rb.handle_.world != this) return nullptr;
    const BodyRec* b = static_cast<const BodyRec*>(rb.handle_.record);
    // The Bullet body counts only while it matches the component. After a switch of the kinematic
    // flag this gives null until the body is rebuilt.
    if (!b->built || !b->inWorld || b->kinematic != rb.kinematic_) return nullptr;
    return b->body.get();
}

Rigidbody* WorldImpl::BodyOf(const Collider& c) const {
    if (c.handle_.world != this) return nullptr;
    const ColliderRec* r = static_cast<const ColliderRec*>(c.handle_.record);
    // Null for a collider that stands alone, and for one whose body was removed or not yet found
    // by a flush.
    return r->body ? r->body->comp : nullptr;
}

void WorldImpl::FreeGraveyard() {
    // Records move from store to spares and are not freed, so an entry left in forcesPending_
    // still points to valid memory, with a null comp that PreStep recognises.
    for (ColliderRec* c : deadColliders_) RetireRecord(colliderStore_, spareColliders_, c);
    deadColliders_.clear();
    for (BodyRec* b : deadBodies_) RetireRecord(bodyStore_, spareBodies_, b);
    deadBodies_.clear();
    for (MoverRec* m : deadMovers_) RetireRecord(moverStore_, spareMovers_, m);
    deadMovers_.clear();
}

}  // namespace eng::physics_detail
