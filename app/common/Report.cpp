// Report building; a small JSON writer is enough for flat maps of numbers and strings.
#include "app/common/Report.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Stats.h"

namespace app {
namespace {

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string Number(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string BuildReport(GameSession& session, uint64_t framesRun) {
    eng::Engine& engine = session.Engine();
    eng::SettingsStore& store = session.Store();
    std::string json = "{\n";
    json += "  \"frames\": " + std::to_string(framesRun) + ",\n";
    json += "  \"seed\": " + std::to_string(engine.GetRandom().Seed()) + ",\n";
    json += "  \"scene\": " + Quote(engine.HasScene() ? engine.ActiveScene().Name() : "") + ",\n";
    json += "  \"Money\": " + Number(store.GetFloat("Money")) + ",\n";
    json += "  \"CurrentMoney\": " + Number(store.GetFloat("CurrentMoney")) + ",\n";
    json += "  \"settings\": {";
    bool first = true;
    store.ForEach([&](std::string_view key, eng::SettingsStore::Kind kind, int32_t i, float f, std::string_view s) {
        json += first ? "\n    " : ",\n    ";
        first = false;
        json += Quote(key) + ": ";
        switch (kind) {
            case eng::SettingsStore::Kind::Int: json += std::to_string(i); break;
            case eng::SettingsStore::Kind::Float: json += Number(f); break;
            case eng::SettingsStore::Kind::String: json += Quote(s); break;
        }
    });
    json += first ? "},\n" : "\n  },\n";
    json += "  \"haptics\": {";
    for (int k = 0; k < eng::HapticKindCount; ++k) {
        json += k ? ", " : "";
        json += Quote(eng::HapticKindName(static_cast<eng::HapticKind>(k))) + ": " +
                std::to_string(session.Haptics().Count(static_cast<eng::HapticKind>(k)));
    }
    json += "},\n  \"sounds\": {";
    first = true;
    if (eng::AudioSystem* audio = eng::AudioSystem::Of(engine))
        for (int id = 0; id < eng::AudioSystem::MaxSounds; ++id) {
            if (!audio->IsDefined(id)) continue;
            json += (first ? "" : ", ") + Quote(audio->Name(id)) + ": " + std::to_string(audio->Count(id));
            first = false;
        }
    json += "},\n  \"analytics\": [";
    first = true;
    for (const std::string& event : session.Analytics().Events()) {
        json += (first ? "\n    " : ",\n    ") + event;
        first = false;
    }
    json += first ? "],\n" : "\n  ],\n";
    json += "  \"counts\": {";
    first = true;
    for (const auto& [name, value] : eng::Stats::All()) {
        if (value == 0) continue;   // declared ahead, never happened
        json += (first ? "\n    " : ",\n    ") + Quote(name) + ": " + std::to_string(value);
        first = false;
    }
    json += first ? "}\n" : "\n  }\n";
    json += "}\n";
    return json;
}

}  // namespace app
