// Trigger pairs: found after each step from the broadphase's pairs, tested exactly
// (ShapeOverlap.cpp), and delivered as Enter, Stay and Leave, never inside the solver.
#include "engine/physics/detail/WorldImpl.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <utility>

namespace eng::physics_detail {

// Turns one Bullet object into the shapes it stands for, each at its world pose: one for a
// collider or mover, one per collider in a body's shape. The user index tells which record type
// the user pointer may be cast to. A record outlives its component until the next physics step, so
// a null comp leaves `out` empty.
void WorldImpl::CollectEntries(const btCollisionObject* obj, std::vector<Entry>& out, bool forQuery) {
    out.clear();
    switch (static_cast<ProxyKind>(obj->getUserIndex())) {
        case ProxyKind::Collider: {
            auto* c = static_cast<ColliderRec*>(obj->getUserPointer());
            if (!c->comp) return;
            Entry e;
            e.col = c;
            // The swept shape covers the step's whole path, which suits the trigger scan; a query
            // gets the plain shape at its present pose.
            e.shape = (!forQuery && c->sweep) ? static_cast<const btConvexShape*>(c->sweep.get()) : c->shape.get();
            e.pose = obj->getWorldTransform();
            e.trigger = c->trigger;
            e.layer = c->layer;
            // Falls back from body to mover to the record itself, so colliders sharing a body or
            // mover get equal identities and ScanPairs skips them, while a lone collider equals
            // only itself.
            e.identity = c->body ? static_cast<const void*>(c->body) : c->mover ? static_cast<const void*>(c->mover) : c;
            out.push_back(e);
            return;
        }
        case ProxyKind::Body: {
            auto* b = static_cast<BodyRec*>(obj->getUserPointer());
            if (!b->comp) return;
            const btTransform& base = obj->getWorldTransform();
            for (ColliderRec* c : b->inShape) {
                Entry e;
                e.col = c;
                e.shape = c->shape.get();
                // `local` leads from collider to body, so the body's pose goes on the left: an
                // unrotated body at x = 10 with a collider at local x = 2 gives x = 12.
                e.pose = base * c->local;
                e.trigger = c->trigger;
                e.layer = c->layer;
                e.identity = b;
                out.push_back(e);
            }
            return;
        }
        case ProxyKind::Mover: {
            auto* m = static_cast<MoverRec*>(obj->getUserPointer());
            if (!m->comp) return;
            // `trigger` stays false, so a mover pairs with trigger colliders but not with solid
            // ones or other movers.
            Entry e;
            e.mover = m;
            e.shape = m->shape.get();
            e.pose = obj->getWorldTransform();
            e.layer = m->layer;
            e.identity = m;
            out.push_back(e);
            return;
        }
        default: return;
    }
}

void WorldImpl::MakeSide(Side& side, const Entry& e) const {
    if (e.col) {
        side.serial = e.col->serial;
        side.object = e.col->owner;
        side.collider = e.col->comp;
        side.col = e.col;
        side.mover = nullptr;
        SceneObject* bodyOwner = e.col->body ? e.col->body->owner : nullptr;
        // Left null when the collider sits on the body's own object, or Send would tell that
        // object twice.
        side.bodyObject = bodyOwner != e.col->owner ? bodyOwner : nullptr;
    } else {
        side.serial = e.mover->serial;
        side.object = e.mover->owner;
        side.collider = nullptr;
        side.col = nullptr;
        side.mover = e.mover;
        side.bodyObject = nullptr;
    }
}

void WorldImpl::ScanPairs() {
    scan_.clear();
    pairTests_ = 0;
    for (const TriggerPairs::Entry& p : triggerPairs_.List()) {
        // Layers that ignore each other (Bullet pairs them, nobody hears them).
        const auto* first = static_cast<const btCollisionObject*>(p.a->m_clientObject);
        // A coarse test over all layers of both objects: a group word of 0x0410 gives layer set
        // 0x04, so the pair goes on only if bit 2 is set in the first object's user index 2. The
        // test per entry below settles each collider's own layer.
        if (anyIgnored_ && !(first->getUserIndex2() & LayersOf(p.b->m_collisionFilterGroup))) continue;
        // The pair cache keeps pairs of the broadphase's padded boxes: most pairs of moving
        // triggers end here, on the objects' own boxes.
        if (!TestAabbAgainstAabb2(p.a->m_aabbMin, p.a->m_aabbMax, p.b->m_aabbMin, p.b->m_aabbMax)) continue;
        CollectEntries(first, entriesA_, false);
        if (entriesA_.empty()) continue;
        CollectEntries(static_cast<const btCollisionObject*>(p.b->m_clientObject), entriesB_, false);
        for (const Entry& e : entriesA_)
            for (const Entry& f : entriesB_) {
                if (!e.trigger && !f.trigger) continue;
                if (e.identity == f.identity) continue;
                if (!(layerMeets_[e.layer] & (1 << f.layer))) continue;
                ++pairTests_;
                if (!Touching(e.shape, e.pose, f.shape, f.pose)) continue;
                Pair pair;
                // The lower serial becomes side a whichever way round Bullet holds the pair:
                // serials 7 and 3 give (3 << 32) | 7 in either order. Otherwise a swapped pair
                // would look like a Leave and a new Enter.
                const bool eFirst = (e.col ? e.col->serial : e.mover->serial) < (f.col ? f.col->serial : f.mover->serial);
                MakeSide(pair.a, eFirst ? e : f);
                MakeSide(pair.b, eFirst ? f : e);
                pair.key = (static_cast<uint64_t>(pair.a.serial) << 32) | pair.b.serial;
                scan_.push_back(std::move(pair));
            }
    }
    // Deliver merges this list with the last step's by key, so both must be in ascending order.
    std::sort(scan_.begin(), scan_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// Reads the raw record pointers, so it holds only for this step's scan; pairs kept from an earlier
// step have them cleared and would count as not live.
bool WorldImpl::SideLive(const Side& s) const {
    if (s.col) return s.col->comp != nullptr;
    if (s.mover) return s.mover->comp != nullptr;
    return false;
}

void WorldImpl::Send(Engine::TriggerPhase phase, const Side& self, const Side& other) {
    SceneObject* otherObject = other.object.Get();
    if (!otherObject) return;
    TriggerContact contact{*otherObject, other.collider.Get(), self.collider.Get()};
    if (SceneObject* s = self.object.Get()) engine_.SendTrigger(phase, *s, contact);
    if (SceneObject* s = self.bodyObject.Get()) engine_.SendTrigger(phase, *s, contact);
}

void WorldImpl::Deliver() {
    delivering_ = true;
    using Phase = Engine::TriggerPhase;
    // Leaves first: pairs of the last step that this step did not find. Marks which of this
    // step's pairs go on (drop doubles as "was there before" until the second pass).
    std::size_t i = 0, j = 0;
    // A merge of two sorted lists. With last step's keys {2, 5} and this step's {5, 9}, 2 gets its
    // Leave, 5 is marked as going on and 9 as new.
    while (i < pairs_.size() || j < scan_.size()) {
        if (j == scan_.size() || (i < pairs_.size() && pairs_[i].key < scan_[j].key)) {
            Pair& old = pairs_[i++];
            // A dead pair's Leave was already sent by ObjectDestroyed, possibly from a handler
            // called earlier in this loop.
            if (!old.dead) {
                Send(Phase::Leave, old.a, old.b);
                Send(Phase::Leave, old.b, old.a);
            }
        } else if (i == pairs_.size() || scan_[j].key < pairs_[i].key) {
            scan_[j++].drop = false;
        } else {
            scan_[j].drop = !pairs_[i].dead;   // goes on (a dead one starts anew)
            ++i;
            ++j;
        }
    }
    for (Pair& p : scan_) {
        const bool continues = p.drop;
        p.drop = false;
        if (!SideLive(p.a) || !SideLive(p.b)) {
            // Switched off by an earlier contact of this step: a new pair is forgotten, an old
            // one hears its Leave at the next step.
            p.drop = !continues;
            continue;
        }
        const Phase phase = continues ? Phase::Stay : Phase::Enter;
        Send(phase, p.a, p.b);
        Send(phase, p.b, p.a);
    }
    pairs_.swap(scan_);
    // Erasing keeps the order, so the list stays sorted for the next step's merge.
    std::erase_if(pairs_, [](const Pair& p) { return p.drop; });
    // The records may be freed at the next physics step, so only the Refs are kept; Send needs
    // nothing else to deliver a later Leave.
    for (Pair& p : pairs_) {
        p.a.col = p.b.col = nullptr;
        p.a.mover = p.b.mover = nullptr;
    }
    scan_.clear();
    delivering_ = false;
}

// Sends the Leave at once to the side that remains. It finds pairs through their Refs, so it must
// run while those still lead to the object.
void WorldImpl::ObjectDestroyed(SceneObject& object) {
    using Phase = Engine::TriggerPhase;
    for (Pair& p : pairs_) {
        if (p.dead) continue;
        const bool a = p.a.object.Get() == &object || p.a.bodyObject.Get() == &object;
        const bool b = p.b.object.Get() == &object || p.b.bodyObject.Get() == &object;
        if (!a && !b) continue;
        // Set before sending, so that a handler destroying the other object comes back here and
        // skips this pair.
        p.dead = true;
        // When both sides belong to the object, nobody is left to tell and the pair is only
        // marked.
        if (a && !b) Send(Phase::Leave, p.b, p.a);
        else if (b && !a) Send(Phase::Leave, p.a, p.b);
    }
}

}  // namespace eng::physics_detail
