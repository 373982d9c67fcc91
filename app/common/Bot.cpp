// The headless player.
#include "app/common/Bot.h"

#include "app/common/RecordingWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Denominations.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/guidance/Tutorial.h"
#include "game/guidance/TutorialSlicedMoney.h"
#include "game/runner/Money.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/SlicedMoney.h"

namespace app {
namespace {

constexpr int SwipeFrames = 5;        // a quick swipe, as a thumb does it
constexpr float SwipeHalfWidth = 0.12f;  // of the screen's width, each side of the target
constexpr float HazardClearance = 0.2f;   // of the screen's width, from the finger's path
constexpr uint64_t StartTapFrame = 30;

bool IsBanknoteTag(const eng::SceneObject& o) {
    for (const char* tag : game::DenominationTags)
        if (o.CompareTag(tag)) return true;
    return false;
}

float DistanceToSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 ab = b - a;
    const float len2 = eng::Dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(eng::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return eng::Distance(p, a + t * ab);
}

// A cuttable object the bot may aim at: the tutorial's note once it has flown in, a tutorial
// half once it has stopped and opened, a flying banknote or a flying cut piece.
bool IsTarget(eng::SceneObject& o) {
    if (auto* tutorial = o.GetComponent<game::Tutorial>()) {
        const eng::BoxCollider* box = tutorial->boxCollider.Get();
        return box && box->IsEnabled() && eng::Distance(o.Position(), eng::Vec3(0.25f, 4.0f, 0.0f)) < 0.05f;
    }
    if (auto* half = o.GetComponent<game::TutorialSlicedMoney>()) {
        const eng::BoxCollider* box = half->boxCollider.Get();
        const auto* body = o.GetComponent<eng::Rigidbody>();
        return !half->IsCut() && box && box->IsTrigger() && body && body->IsKinematic();
    }
    if (auto* note = o.GetComponent<game::Money>()) {
        const eng::BoxCollider* box = note->boxCollider.Get();
        return box && box->IsEnabled();
    }
    // A cut piece can be cut again only while its collider is an open trigger, briefly.
    if (auto* piece = o.GetComponent<game::SlicedMoney>()) {
        const eng::BoxCollider* box = piece->boxCollider.Get();
        return IsBanknoteTag(o) && box && box->IsEnabled() && box->IsTrigger();
    }
    return false;
}

}  // namespace

Bot::Bot(eng::Engine& engine, eng::TouchTracker& touches, Style style)
    : engine_(engine), touches_(touches), style_(style), random_(style.seed ^ 0x9E3779B97F4A7C15ull),
      screen_(touches.ScreenSize()) {}

int Bot::Rest() { return style_.restFrames + (style_.restJitter > 0 ? random_.RangeInclusive(0, style_.restJitter) : 0); }

// A touch script holds positions as six-decimal fractions of the screen. The bot touches only
// where such a fraction lands, the way a script's reader turns it into pixels, so that a replay
// of what it recorded is the same run to the last bit.
eng::Vec2 Bot::OnScriptGrid(eng::Vec2 at, char (&text)[40]) const {
    // A finger is on the screen: a swipe's end beyond its edge stops at the edge.
    std::snprintf(text, sizeof text, "%.6f %.6f", static_cast<double>(std::clamp(at.x / screen_.x, 0.0f, 1.0f)),
                  static_cast<double>(std::clamp(at.y / screen_.y, 0.0f, 1.0f)));
    char* end = nullptr;
    const float fx = std::strtof(text, &end);
    const float fy = std::strtof(end, nullptr);
    return eng::Vec2(fx, fy) * screen_;
}

void Bot::Record(const char* action, const char* position) {
    if (writer_) {
        if (action[0] == 'd') writer_->Down(frame_ + 1, position);
        else if (action[0] == 'm') writer_->Move(frame_ + 1, position);
        else writer_->Up(frame_ + 1);
    }
    if (!record_) return;
    // The touch is sampled by the next frame.
    char line[96];
    std::snprintf(line, sizeof line, "%s %llu%s%s\n", action, static_cast<unsigned long long>(frame_ + 1),
                  position ? " " : "", position ? position : "");
    *record_ += line;
}

void Bot::Press(eng::Vec2 at) {
    char text[40];
    at = OnScriptGrid(at, text);
    touches_.Press(0, at);
    Record("down", text);
}

void Bot::MoveTo(eng::Vec2 at) {
    char text[40];
    at = OnScriptGrid(at, text);
    touches_.MoveTo(0, at);
    Record("move", text);
}

void Bot::Release() {
    touches_.Release(0);
    Record("up", nullptr);
}

void Bot::NewLevel() {
    if (swipeStep_ >= 0 || tapping_) Release();
    swipeStep_ = -1;
    tapping_ = false;
    reacting_ = -1;
    started_ = false;
    tookOffer_ = false;
    rest_ = static_cast<int>(StartTapFrame);
}

void Bot::Tap(eng::Vec2 at) {
    Press(at);
    tapping_ = true;
}

void Bot::AfterFrame(uint64_t frame) {
    frame_ = frame;
    screen_ = touches_.ScreenSize();   // a window may have been resized
    if (tapping_) {
        Release();
        tapping_ = false;
        rest_ = 2;   // a tap is a deliberate press: no pause to think after it
        return;
    }
    if (swipeStep_ >= 0) {
        if (++swipeStep_ <= SwipeFrames) {
            MoveTo(eng::Lerp(from_, to_, static_cast<float>(swipeStep_) / SwipeFrames));
        } else {
            Release();
            swipeStep_ = -1;
            rest_ = Rest();
        }
        return;
    }
    if (rest_ > 0) {
        --rest_;
        return;
    }
    if (!started_) {
        if (frame + 1 >= StartTapFrame) {
            Tap(screen_ * 0.5f);
            started_ = true;
        }
        return;
    }
    if (TapOfferButton()) return;   // again while it shows: a tap during its pop-in may miss
    if (tookOffer_) return;         // the runner is over
    if (BuyUpgrade()) return;

    eng::Vec2 aim;
    if (reacting_ > 0) {   // a person still taking in what it saw
        --reacting_;
        return;
    }
    if (reacting_ == 0) {   // acts on where the note was when it saw it, a little off
        reacting_ = -1;
        const float miss = style_.aimError * screen_.y;
        aim = seenAt_ + eng::Vec2(random_.Range(-miss, miss) * 0.5f, random_.Range(-miss, miss));
    } else {
        const Target target = ChooseTarget();
        if (!target.found) return;
        if (style_.reactionFrames > 0) {
            seenAt_ = target.at;
            reacting_ = style_.reactionFrames;
            return;
        }
        aim = target.at;
    }
    // Across the whole screen at the target's height when nothing dangerous is in the way (the
    // cut pieces flying beside it are worth as much again), else a short flick over it alone.
    const eng::Vec2 half(SwipeHalfWidth * screen_.x, 0.0f);
    eng::Vec2 left = aim - half, right = aim + half;
    const eng::Vec2 wideLeft(0.05f * screen_.x, aim.y), wideRight(0.95f * screen_.x, aim.y);
    if (style_.wideSwipes && !HazardNear(wideLeft, wideRight)) {
        left = wideLeft;
        right = wideRight;
    }
    // A person looks again before the thumb goes down: a hazard that came close meanwhile
    // calls the swipe off.
    if (style_.reactionFrames > 0 && HazardNear(left, right)) return;
    // Alternate the direction, as a player's thumb goes back and forth.
    const bool rightward = swipes_ % 2 == 0;
    from_ = rightward ? left : right;
    to_ = rightward ? right : left;
    Press(from_);
    swipeStep_ = 0;
    ++swipes_;
}

Bot::Target Bot::ChooseTarget() const {
    const eng::Camera* camera = eng::Camera::Main();
    Target best;
    if (!camera) return best;
    const float lookAhead = (SwipeFrames * 0.5f + 1.0f) / 60.0f;   // seconds until mid-swipe
    float bestScore = 1e30f;
    engine_.VisitActiveObjects([&](eng::SceneObject& o) {
        if (!IsTarget(o)) return false;
        eng::Vec3 world = o.Position();
        if (const auto* body = o.GetComponent<eng::Rigidbody>(); body && !body->IsKinematic())
            world += body->Velocity() * lookAhead;
        const eng::Vec3 s = camera->WorldToScreenPoint(world);
        const eng::Vec2 at(s.x, s.y);
        // Only what flies over the play area: not the pile on the floor, not under the top bar.
        // Whole notes are left to rise to the upper half first: cut high, their pieces fall
        // through the play area while they can be cut again.
        const float lowest = o.GetComponent<game::Money>() ? 0.5f : 0.22f;
        if (at.x < 0.08f * screen_.x || at.x > 0.92f * screen_.x || at.y < lowest * screen_.y || at.y > 0.85f * screen_.y)
            return false;
        const eng::Vec2 half(SwipeHalfWidth * screen_.x, 0.0f);
        if (HazardNear(at - half, at + half)) return false;
        // The one nearest the upper middle of the screen: the thumb moves least.
        const float score = eng::Distance(at, eng::Vec2(0.5f * screen_.x, 0.68f * screen_.y));
        if (score < bestScore) {
            bestScore = score;
            best.at = at;
            best.found = true;
        }
        return false;
    });
    return best;
}

bool Bot::HazardNear(eng::Vec2 from, eng::Vec2 to) const {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return false;
    bool near = false;
    engine_.VisitActiveObjects([&](eng::SceneObject& o) {
        if (!o.CompareTag(game::Tags::Tax) && !o.CompareTag(game::Tags::Bomb)) return false;
        const auto* body = o.GetComponent<eng::Rigidbody>();
        const eng::Vec3 velocity = body && !body->IsKinematic() ? body->Velocity() : eng::Vec3(0.0f);
        // Where it is now, and where it will be while the finger passes.
        for (int frames : {0, SwipeFrames / 2 + 1, SwipeFrames + 2}) {
            const eng::Vec3 s = camera->WorldToScreenPoint(o.Position() + velocity * (frames / 60.0f));
            near = near || DistanceToSegment(eng::Vec2(s.x, s.y), from, to) < HazardClearance * screen_.x;
        }
        return near;
    });
    return near;
}

bool Bot::BuyUpgrade() {
    if (style_.buysEveryUpgrade) return BuyEveryUpgrade();
    // Notes per wave first (the spawner's richest wave has four), then the wider choice of
    // notes; a purchase only with something left over, as a careful player buys.
    struct Want {
        const char* button;
        int index;
        int upToLevel;
    };
    static constexpr Want wants[] = {{"Upgrade1", 0, 4}, {"Upgrade2", 1, 3}};
    auto* money = game::MoneyManager::Instance();
    if (!money) return false;
    eng::SettingsStore& store = engine_.Store();
    for (const Want& want : wants) {
        if (store.GetInt(game::SettingsKeys::ButtonLevel[want.index], 1) >= want.upToLevel) continue;
        const float price = store.GetFloat(game::SettingsKeys::ButtonMoney[want.index]);
        if (price <= 0.0f || money->currentMoney < price + 20.0f) continue;
        eng::SceneObject* card = engine_.FindByName(want.button);
        const auto* rect = card ? card->GetComponent<eng::UiRect>() : nullptr;
        if (!rect) continue;
        Tap(rect->ScreenRect().Center());
        ++purchases_;
        return true;
    }
    return false;
}

// The whole game's shopping: of the upgrades that still change the runner (notes per wave up to
// four, every denomination in the draw, the automatic blade's wait down to nothing) the cheapest
// is bought once the run's money covers it with some left over and it costs at most a quarter of
// the level's target: a dear one waits for a level where it is small change, so a level never
// spends much of its way to the target. The fourth button changes nothing and is never bought.
bool Bot::BuyEveryUpgrade() {
    struct Want {
        const char* button;
        int index;
        int upToLevel;   // the level from which a purchase no longer changes anything
    };
    static constexpr Want wants[] = {{"Upgrade1", 0, 4}, {"Upgrade2", 1, 9}, {"Upgrade3", 2, 21}};
    auto* money = game::MoneyManager::Instance();
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    if (!money || !run) return false;
    eng::SettingsStore& store = engine_.Store();
    const float spare = std::max(static_cast<float>(run->targetMoney) * 0.25f, 10.0f);
    const eng::UiRect* cheapest = nullptr;
    float lowest = 0.0f;
    for (const Want& want : wants) {
        if (store.GetInt(game::SettingsKeys::ButtonLevel[want.index], 1) >= want.upToLevel) continue;
        const float price = store.GetFloat(game::SettingsKeys::ButtonMoney[want.index]);
        if (price <= 0.0f || price > spare || money->currentMoney < price + 20.0f) continue;
        if (cheapest && price >= lowest) continue;
        eng::SceneObject* card = engine_.FindByName(want.button);
        const auto* rect = card && card->IsActiveInHierarchy() ? card->GetComponent<eng::UiRect>() : nullptr;
        if (!rect) continue;
        cheapest = rect;
        lowest = price;
    }
    if (!cheapest) return false;
    Tap(cheapest->ScreenRect().Center());
    ++purchases_;
    return true;
}

bool Bot::TapOfferButton() {
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    if (!run || !run->idleTransitionButton) return false;
    eng::SceneObject& button = run->idleTransitionButton->Owner();
    if (!button.IsActiveInHierarchy()) return false;
    const auto* rect = button.GetComponent<eng::UiRect>();
    if (!rect) return false;
    Tap(rect->ScreenRect().Center());
    tookOffer_ = true;
    return true;
}

}  // namespace app
