// The autoplay: the bot's runner, then the idle world walked and bought through touches.
#include "app/common/Autoplay.h"

#include "app/common/Recording.h"  // Required for: MaxFramesAfterLastTouch

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Stats.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/frame/UIBaseManager.h"
#include "game/idle/BuyIdle2.h"
#include "game/idle/BuyIdle2UIManager.h"
#include "game/idle/BuyIdle3.h"
#include "game/idle/BuyIdle3UIManager.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyNewArea.h"
#include "game/idle/BuyNewObject.h"
#include "game/idle/BuyNewThing.h"
#include "game/idle/BuyPanel.h"
#include "game/idle/BuySpot.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/RoomManager.h"
#include "game/idle/UpgradeArea.h"

namespace app {
namespace {

// The flat's plan around the room's square, in the idle world's own coordinates.
constexpr float RoomHalf = 6.0f;
constexpr float FrontEdge = -11.0f;
constexpr float SideOuter = 18.0f;
constexpr float DoorZ = -8.1f;           // the doorways into the side areas, between pillar and wall
constexpr float InsideDoorX = 4.6f;      // a step before a doorway, on the front strip
constexpr float OutsideDoorX = 7.6f;     // a step through it
constexpr float FrontWalkZ = -7.6f;      // the front strip's walkway

// Where the thumb may go down, fractions of the screen, best first: the lower middle, then
// around it, wherever no floor sign or button lies under it.
constexpr eng::Vec2 Thumbs[] = {{0.5f, 0.25f}, {0.3f, 0.22f}, {0.7f, 0.22f}, {0.5f, 0.15f}, {0.25f, 0.12f},
                                {0.75f, 0.12f}, {0.5f, 0.35f}, {0.2f, 0.32f}, {0.8f, 0.32f}, {0.5f, 0.08f}};
constexpr float ThrowOf540 = 80.0f;              // a full throw of the stick at 540 pixels wide
constexpr int MaxSpeedLevel = 6;                 // speed is bought up to this level (10 units/s)
constexpr float SmallChange = 0.25f;             // a zone costing at most this share of the bank comes first
constexpr int StillLimit = 45;                   // frames without moving: the goal is out of reach
constexpr int GoalLimit = 20 * 60;               // frames on one goal before giving it up
constexpr int ZoneStand = 100;                   // frames stood in a zone: its bar fills in about a second
constexpr int PartZoneStand = 40 * 60;
constexpr int ShelfStand = 4 * 60;               // six balls take under two seconds
constexpr int PopIn = 24;                        // frames for a panel or screen to settle before its tap
// A person walks with the stick thrown part way and looks around before each new goal.
constexpr float PersonThrow = 0.7f;
constexpr int PersonLookFrames = 30;

// A recording ends at most this long after its last touch: the run stops once stuck.
static_assert(Autoplay::StuckSeconds * 60 < MaxFramesAfterLastTouch);

enum class Region { Room, Front, Left, Right };

Region RegionOf(eng::Vec3 local) {
    if (local.x < -RoomHalf - 0.2f) return Region::Left;
    if (local.x > RoomHalf + 0.2f) return Region::Right;
    return local.z < -RoomHalf - 0.2f ? Region::Front : Region::Room;
}

float FlatDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

game::RoomManager* ManagerOf(eng::SceneObject& spot) {
    if (auto* s = spot.GetComponent<game::BuyNewObject>()) return s->buyAreaUIManager.Get();
    if (auto* s = spot.GetComponent<game::BuyIdle2>()) return s->buyIdle2UIManager.Get();
    if (auto* s = spot.GetComponent<game::BuyIdle3>()) return s->buyIdle3UIManager.Get();
    return nullptr;
}

}  // namespace

Autoplay::Autoplay(eng::Engine& engine, eng::TouchTracker& touches, int levels, uint64_t seed, bool person)
    : engine_(engine), bot_(engine, touches, [&] {
          Bot::Style style = person ? Bot::Style::Person(seed) : Bot::Style::Expert();
          style.seed = seed;
          style.buysEveryUpgrade = true;
          return style;
      }()),
      person_(person), levels_(levels) {
    skipped_.reserve(64);
    lines_.reserve(static_cast<std::size_t>(std::max(levels, 0)));
    StartLevel(0);
}

float Autoplay::Bank() const {
    auto* money = game::MoneyManager::Instance();
    return money ? money->money : 0.0f;
}

eng::SceneObject* Autoplay::Character() const {
    auto* character = engine_.FindFirstObjectOfType<game::IdleCharacter>();
    return character ? &character->Owner() : nullptr;
}

eng::Vec3 Autoplay::Local(eng::Vec3 world) const {
    eng::SceneObject* root = engine_.FindByName("IdleWorld");
    return root ? world - root->Position() : world;
}

eng::Vec3 Autoplay::World(eng::Vec3 local) const {
    eng::SceneObject* root = engine_.FindByName("IdleWorld");
    return root ? local + root->Position() : local;
}

bool Autoplay::Skipped(const eng::SceneObject* o) const {
    return std::find(skipped_.begin(), skipped_.end(), o) != skipped_.end();
}

void Autoplay::StartLevel(uint64_t frame) {
    phase_ = Phase::Runner;
    levelStart_ = frame;
    lastProgress_ = engine_.Time().time;
    targetFrame_ = 0;
    levelNumber_ = std::max(1, engine_.Store().GetInt(game::SettingsKeys::Level));
    cuts0_ = eng::Stats::Get("cuts");
    secondCuts0_ = eng::Stats::Get("secondCuts");
    combos0_ = eng::Stats::Get("combos");
    hazards0_ = eng::Stats::Get("cut.Tax") + eng::Stats::Get("exploded.Bomb");
    purchases0_ = bot_.Purchases();
    zonesPaid_ = furnitureBought_ = room_ = 0;
    target_ = 0;
    earned_ = 0.0;
    auto* money = game::MoneyManager::Instance();
    lastRunMoney_ = money ? money->currentMoney : 0.0f;
    roomCompleted_ = false;
    piecesLeft_ = 0;
    idleEnd_ = 0;
    looking_ = 0;
    pendingRoom_ = nullptr;
    skipped_.clear();
    goal_ = Goal::None;
    goalObject_ = nullptr;
    holding_ = false;
    shelfVisited_ = false;
    wait_ = 0;
    lastBank_ = Bank();
    vitals_.Start();
    if (frame > 0) bot_.NewLevel();
}

void Autoplay::CountPurchase() {
    if (!pendingRoom_ || (!pendingRoom_->fullOpen && pendingRoom_->BoughtCounter() <= pendingCount_)) return;
    ++furnitureBought_;
    pendingRoom_ = nullptr;
}

void Autoplay::FinishLevel(uint64_t frame) {
    CountPurchase();
    eng::SettingsStore& store = engine_.Store();
    const char* scene = engine_.HasScene() ? engine_.ActiveScene().Name().c_str() : "";
    const double toTarget = targetFrame_ > levelStart_ ? static_cast<double>(targetFrame_ - levelStart_) / 60.0 : 0.0;
    const uint64_t idleEnd = idleEnd_ > targetFrame_ ? idleEnd_ : frame;
    const double idle = targetFrame_ > 0 && idleEnd > targetFrame_ ? static_cast<double>(idleEnd - targetFrame_) / 60.0 : 0.0;
    const double whole = frame > levelStart_ ? static_cast<double>(frame - levelStart_) / 60.0 : 0.0;
    const double income = toTarget > 0.0 ? earned_ / toTarget : 0.0;
    char line[1024];
    std::snprintf(line, sizeof line,
                  "{\"level\": %d, \"scene\": \"%s\", \"target\": %d, \"secondsToTarget\": %.2f, "
                  "\"runnerSeconds\": %.2f, \"idleSeconds\": %.2f, \"levelSeconds\": %.2f, \"incomePerSecond\": %.1f, "
                  "\"cuts\": %lld, \"secondCuts\": %lld, "
                  "\"combos\": %lld, \"hazardsHit\": %lld, \"upgradesBought\": %llu, \"zonesPaid\": %d, "
                  "\"furnitureBought\": %d, \"room\": %d, \"roomsCompleted\": %d, \"piecesLeftInRoom\": %d, "
                  "\"IdleArea\": %d, \"bank\": %.0f, %s, \"completed\": true}",
                  levelNumber_, scene, target_, toTarget, toTarget, idle, whole, income,
                  static_cast<long long>(eng::Stats::Get("cuts") - cuts0_),
                  static_cast<long long>(eng::Stats::Get("secondCuts") - secondCuts0_),
                  static_cast<long long>(eng::Stats::Get("combos") - combos0_),
                  static_cast<long long>(eng::Stats::Get("cut.Tax") + eng::Stats::Get("exploded.Bomb") - hazards0_),
                  static_cast<unsigned long long>(bot_.Purchases() - purchases0_), zonesPaid_, furnitureBought_, room_,
                  roomCompleted_ ? 1 : 0, roomCompleted_ ? 0 : piecesLeft_,
                  store.GetInt(game::SettingsKeys::IdleArea, game::SettingsKeys::IdleAreaDefault),
                  static_cast<double>(store.GetFloat("Money")), vitals_.Fields().c_str());
    lines_.emplace_back(line);
    if (out_) {
        std::fputs(line, out_);
        std::fputc('\n', out_);
        std::fflush(out_);
    }
    ++completed_;
    pendingRoom_ = nullptr;   // of this scene, which the success tap unloads
}

// A zone bought may have opened an area: what was out of reach may not be any more.
void Autoplay::ZonePaid() {
    ++zonesPaid_;
    skipped_.clear();
}

bool Autoplay::AfterFrame(uint64_t frame) {
    vitals_.Frame();
    bot_.Frame(frame);
    // Progress is money moving: the run's as notes are cut, the bank's as it is paid in or out.
    auto* money = game::MoneyManager::Instance();
    const float bank = money ? money->money + 1e-3f * money->currentMoney : 0.0f;
    if (bank != lastBank_) {
        lastBank_ = bank;
        lastProgress_ = engine_.Time().time;
    }
    if (engine_.Time().time - lastProgress_ > StuckSeconds) {
        eng::Log::Line("autoplay: level %d made no progress for %.0f s (phase %d, goal %d); the run stops",
                       levelNumber_, StuckSeconds, static_cast<int>(phase_), static_cast<int>(goal_));
        stuck_ = true;
        return false;
    }
    if (tapPending_) {
        bot_.Release();
        tapPending_ = false;
        return true;
    }
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    switch (phase_) {
        case Phase::Runner:
            if (money) {
                if (money->currentMoney > lastRunMoney_) earned_ += static_cast<double>(money->currentMoney - lastRunMoney_);
                lastRunMoney_ = money->currentMoney;
            }
            bot_.AfterFrame(frame);
            if (bot_.TookTheOffer()) {
                if (run) target_ = run->targetMoney;
                targetFrame_ = frame;
                phase_ = Phase::Idle;
                wait_ = 240;   // the loading screen, then the world settles
            }
            return true;
        case Phase::Idle:
            if (wait_ > 0 && !holding_) {
                --wait_;
                if (run && run->idleTransition && run->idleTransition->IsActiveInHierarchy()) bot_.AfterFrame(frame);
                return true;
            }
            PlayIdle(frame);
            return true;
        case Phase::Success: {
            if (wait_ > 0) {
                --wait_;
                return true;
            }
            game::UIBaseManager* ui = game::UIBaseManager::Instance();
            eng::SceneObject* panel = ui ? ui->successPanel.Get() : nullptr;
            auto* button = panel ? panel->GetComponentInChildren<eng::Button>() : nullptr;
            if (!button) return true;
            FinishLevel(frame);
            TapObject(button->Owner());
            phase_ = Phase::Loading;
            return true;
        }
        case Phase::Loading:
            // The last level's tap has been released: the store has moved on, the run is over.
            if (completed_ >= levels_) return false;
            // The next level's scene has its own controller, its offer not yet taken.
            if (run && !run->isFinished) StartLevel(frame);
            return true;
    }
    return true;
}

// A finger taps the middle of what shows of the object: a sign at the screen's edge may stand
// half off it.
bool Autoplay::TapObject(const eng::SceneObject& o) {
    const auto* rect = o.GetComponent<eng::UiRect>();
    if (!rect) return false;
    const eng::PixelRect r = rect->ScreenRect();
    const eng::Vec2 screen = bot_.Screen();
    const eng::Vec2 low(std::max(r.min.x, 1.0f), std::max(r.min.y, 1.0f));
    const eng::Vec2 high(std::min(r.max.x, screen.x - 1.0f), std::min(r.max.y, screen.y - 1.0f));
    if (low.x > high.x || low.y > high.y) return false;
    bot_.Press((low + high) * 0.5f);
    tapPending_ = true;
    return true;
}

void Autoplay::LetGo() {
    if (holding_) bot_.Release();
    holding_ = false;
}

void Autoplay::Walk(eng::Vec3 to) {
    eng::SceneObject* character = Character();
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    const eng::Camera* camera = run && run->cam ? run->cam.Get() : eng::Camera::Main();
    if (!character || !camera) return;
    const eng::Vec2 screen = bot_.Screen();
    if (!holding_) {
        thumb_ = ChooseThumb();
        bot_.Press(thumb_);
        holding_ = true;
        return;
    }
    const eng::Vec2 thumb = thumb_;
    eng::Vec3 from = character->Position();
    from.y = 0.0f;
    to.y = 0.0f;
    const eng::Vec3 a = camera->WorldToScreenPoint(from), b = camera->WorldToScreenPoint(to);
    eng::Vec2 d(b.x - a.x, b.y - a.y);
    const float length = std::hypot(d.x, d.y);
    if (length < 1e-3f) return;
    d = d * (1.0f / length);
    bot_.MoveTo(thumb + d * ((person_ ? PersonThrow : 1.0f) * ThrowOf540 * screen.x / 540.0f));
}

// A thumb that lands on a floor sign or a button presses that instead of the stick: the thumb
// goes down where the stick alone is under it, and under the points around it, since the signs
// drift as the camera follows.
eng::Vec2 Autoplay::ChooseThumb() const {
    const eng::Vec2 screen = bot_.Screen();
    const eng::UiSystem* ui = engine_.Find<eng::UiSystem>();
    auto stickAt = [&](eng::Vec2 p) {
        for (eng::SceneObject* o = ui->HitTest(p); o; o = o->Parent()) {
            if (o->GetComponent<eng::Button>()) return false;
            if (o->GetComponent<eng::Joystick>()) return true;
            if (o->GetComponent<eng::Canvas>()) return false;
        }
        return false;
    };
    const float margin = 0.08f * screen.x;
    for (eng::Vec2 t : Thumbs) {
        const eng::Vec2 p(t.x * screen.x, t.y * screen.y);
        if (!ui) return p;
        if (stickAt(p) && stickAt(p + eng::Vec2(margin, 0.0f)) && stickAt(p - eng::Vec2(margin, 0.0f)) &&
            stickAt(p + eng::Vec2(0.0f, margin)) && stickAt(p - eng::Vec2(0.0f, margin)))
            return p;
    }
    return eng::Vec2(Thumbs[0].x * screen.x, Thumbs[0].y * screen.y);
}

// A side area can be walked into once its doorway's boards have sunk.
bool Autoplay::RegionOpen(eng::Vec3 world) const {
    const Region region = RegionOf(Local(world));
    if (region != Region::Left && region != Region::Right) return true;
    eng::SceneObject* door = engine_.FindByName(region == Region::Left ? "DoorLeft" : "DoorRight");
    if (!door || !door->IsActiveInHierarchy()) return true;
    const auto* box = door->GetComponent<eng::BoxCollider>();
    return box && !box->IsEnabled();
}

// The run's money has all moved into the bank: what the bank holds now is all this level has.
bool Autoplay::Transferred() const {
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    auto* money = game::MoneyManager::Instance();
    return run && run->isInProcess && money && money->currentMoney <= 0.0f;
}

// The next point on the way: the side areas open onto the front strip through their doorways,
// and the room's square opens onto the strip along its whole front.
eng::Vec3 Autoplay::Waypoint(eng::Vec3 fromWorld, eng::Vec3 toWorld) const {
    const eng::Vec3 from = Local(fromWorld), to = Local(toWorld);
    const Region rf = RegionOf(from), rt = RegionOf(to);
    if (rf == rt) return toWorld;
    auto point = [&](float x, float z) { return World(eng::Vec3(x, 0.0f, z)); };
    if (rf == Region::Left || rf == Region::Right) {
        const float side = rf == Region::Left ? -1.0f : 1.0f;
        const eng::Vec3 outside(side * OutsideDoorX, 0.0f, DoorZ);
        if (FlatDistance(from, outside) > 0.6f && std::fabs(from.x) > OutsideDoorX - 0.3f) return World(outside);
        return point(side * InsideDoorX, DoorZ);
    }
    if (rf == Region::Room) return point(std::clamp(to.x, -InsideDoorX, InsideDoorX), FrontWalkZ);
    // On the front strip.
    if (rt == Region::Room) return toWorld;
    const float side = rt == Region::Left ? -1.0f : 1.0f;
    const eng::Vec3 inside(side * InsideDoorX, 0.0f, DoorZ);
    if (FlatDistance(from, inside) < 0.7f || std::fabs(from.x) > InsideDoorX) return point(side * (OutsideDoorX + 0.6f), DoorZ);
    return World(inside);
}

bool Autoplay::HandlePanels() {
    game::BuyPanel* open = nullptr;
    engine_.VisitActiveObjects([&](eng::SceneObject& o) {
        if (auto* panel = o.GetComponent<game::BuyPanel>()) open = panel;
        return open != nullptr;
    });
    if (!open) {
        panelTries_ = 0;
        return false;
    }
    LetGo();
    if (++panelTries_ < PopIn) return true;
    panelTries_ = 0;
    if (Bank() >= static_cast<float>(open->needMoney)) {
        TapObject(open->Owner());
        // The purchase is made as the tap ends; it is counted once the room's count of bought
        // pieces shows it, or the room's completion has begun (room 3's clears every count).
        // The panels of the three rooms share names: the piece is the room's being furnished.
        auto* run = engine_.FindFirstObjectOfType<game::GManager>();
        const int room = run ? run->whichIdle : 0;
        pendingRoom_ = nullptr;
        engine_.VisitActiveObjects([&](eng::SceneObject& o) {
            auto* manager = o.GetComponent<game::RoomManager>();
            if (manager && manager->Table().room == room && manager->Table().ByPanel(open->Owner().Name()))
                pendingRoom_ = manager;
            return pendingRoom_ != nullptr;
        });
        if (pendingRoom_) pendingCount_ = pendingRoom_->BoughtCounter();
        else eng::Log::Line("autoplay: the panel '%s' is no piece of room %d", open->Owner().Name().c_str(), room);
    } else if (eng::SceneObject* close = open->Owner().FindDescendant("CloseButton")) {
        TapObject(*close);
    }
    goal_ = Goal::None;
    return true;
}

// What the idle half does next, as a player spends a bank (limit): the pick-ups first (free, and
// on the way), then a zone that is small change beside the bank (an area opens more pick-ups and
// the shelf, speed saves walking), then the cheapest piece of furniture the bank covers, then
// any zone the bank covers. The room's last piece wins the level: it waits until it is allowed
// (ChooseGoal says when) and nothing else is left to buy. While the transfer runs and nothing is
// affordable, the character fills its stack at the ball shelf once. Without freeToo only what is
// for sale counts (no pick-ups, no shelf).
bool Autoplay::ChooseGoalWithin(float limit, bool lastPieceAllowed, bool freeToo) {
    eng::SceneObject* character = Character();
    if (!character) return false;
    const eng::Vec3 at = character->Position();
    const float bank = limit;
    const bool transferred = lastPieceAllowed;
    eng::SettingsStore& store = engine_.Store();
    goal_ = Goal::None;
    goalObject_ = nullptr;
    float best = 1e30f;
    auto consider = [&](Goal goal, eng::SceneObject& o, float score) {
        if (Skipped(&o) || score >= best || !RegionOpen(o.Position())) return;
        best = score;
        goal_ = goal;
        goalObject_ = &o;
        goalAt_ = o.Position();
    };
    bool roomDone = false;
    engine_.VisitActiveObjects([&](eng::SceneObject& o) {
        if (auto* manager = o.GetComponent<game::RoomManager>(); manager && manager->fullOpen) roomDone = true;
        return false;
    });
    if (roomDone) return false;
    engine_.VisitActiveObjects([&](eng::SceneObject& o) {
        if (!freeToo || !o.CompareTag(game::Tags::Money) || o.IsBeingDestroyed()) return false;
        const eng::Vec3 local = Local(o.Position());
        if (std::fabs(local.x) > SideOuter || local.z < FrontEdge || local.z > RoomHalf) return false;
        consider(Goal::PickUp, o, FlatDistance(at, o.Position()));
        return false;
    });
    if (goal_ != Goal::None) return true;
    // The zones the bank covers, each with its price.
    auto zones = [&](float limit) {
        engine_.VisitActiveObjects([&](eng::SceneObject& o) {
            if (auto* area = o.GetComponent<game::BuyNewArea>()) {
                if (area->isBought == 0 && !area->isOpenProcess && area->needMoneyCount <= limit)
                    consider(Goal::Zone, o, area->needMoneyCount);
            } else if (auto* speed = o.GetComponent<game::UpgradeArea>()) {
                if (speed->level < MaxSpeedLevel && !speed->isOpenProcess && speed->needMoneyCount <= limit)
                    consider(Goal::Zone, o, speed->needMoneyCount);
            } else if (auto* part = o.GetComponent<game::BuyNewThing>()) {
                // Paid only when the bank covers what is left of it, in one stop.
                if (part->openPart < part->cost && part->cost - part->openPart <= limit)
                    consider(Goal::PartZone, o, part->cost - part->openPart);
            }
            return false;
        });
    };
    zones(bank * SmallChange);
    if (goal_ != Goal::None) return true;
    // The furniture the bank covers, the room's last piece apart.
    const game::RoomTable* room = nullptr;
    eng::SceneObject* last = nullptr;
    float lastPrice = 0.0f;
    engine_.VisitActiveObjects([&](eng::SceneObject& o) {
        game::RoomManager* manager = ManagerOf(o);
        if (!manager) return false;
        const game::RoomTable& table = manager->Table();
        room = &table;
        const game::RoomPiece* piece = table.BySpot(o.Name());
        if (!piece || store.GetInt(piece->key) == 1) return false;
        eng::SceneObject* panel = manager->Panel(table.RowOf(*piece)).Get();
        auto* purchase = panel ? panel->GetComponent<game::BuyPanel>() : nullptr;
        if (!purchase || static_cast<float>(purchase->needMoney) > bank) return false;
        last = &o;
        lastPrice = static_cast<float>(purchase->needMoney);
        consider(Goal::Spot, o, lastPrice);
        return false;
    });
    // Counted by the room's pieces, not its signs: room 3's table hides three until it stands.
    int left = 0;
    if (room)
        for (const game::RoomPiece& piece : room->pieces) left += store.GetInt(piece.key) == 1 ? 0 : 1;
    const bool lastPiece = left == 1;
    if (goal_ == Goal::Spot && !lastPiece) return true;
    goal_ = Goal::None;
    goalObject_ = nullptr;
    best = 1e30f;
    zones(bank);
    if (goal_ != Goal::None) return true;
    if (lastPiece && last && transferred) {
        consider(Goal::Spot, *last, lastPrice);
        if (goal_ != Goal::None) return true;
    }
    if (freeToo && !Transferred() && !shelfVisited_) {
        if (eng::SceneObject* shelf = engine_.FindByName("RafBallArea"); shelf && shelf->IsActiveInHierarchy())
            consider(Goal::Shelf, *shelf, 0.0f);
    }
    return goal_ != Goal::None;
}

void Autoplay::PlayIdle(uint64_t frame) {
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    if (game::UIBaseManager* ui = game::UIBaseManager::Instance();
        ui && ui->successPanel && ui->successPanel->IsActiveInHierarchy()) {
        LetGo();
        engine_.VisitActiveObjects([&](eng::SceneObject& o) {
            if (auto* manager = o.GetComponent<game::RoomManager>(); manager && manager->fullOpen) roomCompleted_ = true;
            return roomCompleted_;
        });
        piecesLeft_ = roomCompleted_ ? 0 : PiecesLeft();
        idleEnd_ = frame;
        phase_ = Phase::Success;
        wait_ = PopIn * 2;
        return;
    }
    CountPurchase();
    if (room_ == 0 && run)
        room_ = run->idle1 && run->idle1->IsActiveInHierarchy()   ? 1
                : run->idle2 && run->idle2->IsActiveInHierarchy() ? 2
                : run->idle3 && run->idle3->IsActiveInHierarchy() ? 3
                                                                  : 0;
    if (HandlePanels()) return;
    if (wait_ > 0) {
        --wait_;
        if (holding_ && goal_ != Goal::None) Walk(Waypoint(Character()->Position(), goalAt_));
        return;
    }
    eng::SceneObject* character = Character();
    if (!character) return;
    if (goal_ == Goal::None) {
        if (person_ && looking_ < PersonLookFrames) {
            LetGo();
            ++looking_;
            return;
        }
        goalFrames_ = stillFrames_ = standing_ = 0;
        lastAt_ = character->Position();
        if (!ChooseGoal()) {
            LetGo();
            // Nothing left that the bank covers: the level is won by its button, unless a
            // finished room is winning it already. Not before the run's money has all moved into
            // the bank, as a player waits for the count to end: what is still coming may buy more.
            // A person waits only while something worth having lies within what is coming.
            const bool leave = person_ ? !WithinReach(Bank() + StillToCome(), true) : Transferred();
            if (leave && run->nextLevelButton && run->nextLevelButton->IsActiveInHierarchy()) {
                TapObject(*run->nextLevelButton);
                wait_ = PopIn;
            }
            return;
        }
        looking_ = 0;
        zoneBank_ = Bank();
    }
    const bool gone = !goalObject_ || !goalObject_->IsActiveInHierarchy() || goalObject_->IsBeingDestroyed();
    if (gone) {
        LetGo();
        goal_ = Goal::None;
        return;
    }
    if (goal_ != Goal::PickUp) goalAt_ = goalObject_->Position();
    const eng::Vec3 here = character->Position();
    const float reach = goal_ == Goal::Spot ? 2.2f : goal_ == Goal::PickUp ? 0.25f : goal_ == Goal::Shelf ? 0.5f : 0.35f;
    const bool arrived = FlatDistance(here, goalAt_) < reach;
    if (++goalFrames_ > GoalLimit) {
        eng::Log::Line("autoplay: gave up on '%s' after %d s", goalObject_->Name().c_str(), GoalLimit / 60);
        skipped_.push_back(goalObject_.Get());
        LetGo();
        goal_ = Goal::None;
        return;
    }
    if (!arrived) {
        if (holding_ && FlatDistance(here, lastAt_) < 0.01f) {
            if (++stillFrames_ > StillLimit) {
                eng::Log::Line("autoplay: '%s' is out of reach from (%.1f, %.1f)", goalObject_->Name().c_str(),
                               static_cast<double>(Local(here).x), static_cast<double>(Local(here).z));
                skipped_.push_back(goalObject_.Get());
                LetGo();
                goal_ = Goal::None;
                return;
            }
        } else {
            stillFrames_ = 0;
        }
        lastAt_ = here;
        Walk(Waypoint(here, goalAt_));
        return;
    }
    // There: stop, and do what the goal asks.
    if (holding_) {
        LetGo();
        zoneBank_ = Bank();
        return;
    }
    ++standing_;
    switch (goal_) {
        case Goal::PickUp: goal_ = Goal::None; break;
        case Goal::Zone:
            if (standing_ >= ZoneStand) {
                if (Bank() < zoneBank_) ZonePaid();
                else skipped_.push_back(goalObject_.Get());
                goal_ = Goal::None;
            }
            break;
        case Goal::PartZone: {
            auto* part = goalObject_->GetComponent<game::BuyNewThing>();
            if (!part || part->openPart >= part->cost || standing_ >= PartZoneStand) {
                if (part && part->openPart >= part->cost) ZonePaid();
                else skipped_.push_back(goalObject_.Get());
                goal_ = Goal::None;
            }
            break;
        }
        case Goal::Shelf: {
            // A ball every 0.3 s onto the stack until it is full; the shelf may run short.
            auto* idle = character->GetComponent<game::IdleCharacter>();
            const bool full = !idle || idle->stackingBallList.size() >= static_cast<std::size_t>(idle->maxBallCount);
            if (full || standing_ >= ShelfStand) {
                shelfVisited_ = true;
                goal_ = Goal::None;
            }
            break;
        }
        case Goal::Spot: {
            if (standing_ < 10) break;
            game::BuySpot* spot = goalObject_->GetComponent<game::BuySpot>();
            eng::Button* button = spot ? spot->button.Get() : nullptr;
            if (standing_ == 10 && button && button->Owner().IsActiveInHierarchy()) {
                TapObject(button->Owner());
                break;
            }
            // The tap opened no panel: the sign is out of sight or hidden.
            if (standing_ > 10 + PopIn) {
                skipped_.push_back(goalObject_.Get());
                goal_ = Goal::None;
            }
            break;
        }
        case Goal::None: break;
    }
    (void)frame;
}

}  // namespace app
