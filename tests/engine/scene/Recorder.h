// A component that writes every lifecycle call it gets into a shared journal, so tests can
// check the order of calls across objects.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng::test {

// Turns lifecycle callbacks into text, one "object.call" entry each, in a list that several
// Recorders can share. Tests then look entries up by their exact text. A Recorder holds only a
// plain pointer, so the Journal must outlive every component that writes to it.
struct Journal {
    std::vector<std::string> calls;
    bool Has(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    // Gives the first match only, or -1 if the call was never written.
    int IndexOf(const std::string& call) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class Recorder : public Cloneable<Recorder> {
public:
    // Without a journal the component stays silent.
    explicit Recorder(Journal* journal = nullptr) : journal_(journal) {}
    Journal* journal_;

protected:
    void Note(const char* what) {
        // The name is read at each call, so a renamed object writes under its new name.
        if (journal_) journal_->calls.push_back(Owner().Name() + "." + what);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame(float) override { Note("frame"); }
    void OnPhysicsStep(float) override { Note("step"); }
    void OnAfterFrame(float) override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

}  // namespace eng::test
