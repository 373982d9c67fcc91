// Report building; a small JSON writer is enough for flat maps of numbers and strings.
#include "app/common/Report.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Stats.h"

namespace app {
namespace {

// Length of the well-formed UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
    auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[n]); };
    const unsigned char lead = byte(0);
    std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead > 0xF4 || size == 0 || text.size() < size) return 0;
    for (std::size_t n = 1; n < size; ++n)
        if ((byte(n) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return size;
}

// A JSON string. Keys and strings come from the store and may hold any bytes: well-formed
// UTF-8 passes through, every other byte is written as the code point of the same number
// (\u0080 to \u00ff), so the report is always valid JSON and valid UTF-8.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t n = 0; n < text.size();) {
        const char c = text[n];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            if (std::size_t size = Utf8Length(text.substr(n))) {
                out.append(text.substr(n, size));
                n += size;
                continue;
            }
        }
        char buf[8];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            default:
                if (u < 0x20 || u >= 0x7F) {
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out += buf;
                } else {
                    out += c;
                }
        }
        ++n;
    }
    return out + "\"";
}

// A number as JSON: whole amounts exactly (money above 1e9 once printed as 1.07374246e+09),
// others with the nine digits that give back the same float.
std::string Number(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    const double d = static_cast<double>(v);
    if (d == std::floor(d) && std::fabs(d) < 1e18)
        std::snprintf(buf, sizeof buf, "%.0f", d);
    else
        std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

}  // namespace

std::string JsonQuote(std::string_view text) { return Quote(text); }

std::string BuildReport(GameSession& session, uint64_t framesRun) {
    eng::Engine& engine = session.Engine();
    eng::SettingsStore& store = session.Store();
    std::string json = "{\n";
    json += "  \"frames\": " + std::to_string(framesRun) + ",\n";
    json += "  \"seed\": " + std::to_string(engine.Random().Seed()) + ",\n";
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
    if (eng::AudioSystem* audio = engine.Find<eng::AudioSystem>())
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
    // The bank after every change: the transfer's steps, pick-ups and each payment.
    json += "  \"bank\": [";
    first = true;
    for (const BankLedger::Entry& entry : session.Ledger().Entries()) {
        json += (first ? "\n    " : ",\n    ") + std::string("{\"frame\": ") + std::to_string(entry.frame) +
                ", \"change\": " + Number(entry.change) + ", \"bank\": " + Number(entry.bank) + "}";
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
