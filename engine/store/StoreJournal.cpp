// Encoding and checking of journal records; the format is described in StoreJournal.h.
#include "engine/store/StoreJournal.h"

#include <array>

namespace eng {
namespace {

// Entry n is byte n pushed through eight steps of the reflected CRC-32 polynomial. For n = 128,
// seven plain shifts bring c down to 1 and the eighth step turns it into 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> CrcTable = MakeCrcTable();

// The codes written to the journal are kept apart from the enum's own values (Int is 0 in the
// enum, 1 in a record). Changing a code would make existing records read as another kind or as
// unknown.
constexpr uint8_t KindCode(SettingsStore::Kind kind) {
    switch (kind) {
        case SettingsStore::Kind::Int: return 1;
        case SettingsStore::Kind::Float: return 2;
        case SettingsStore::Kind::String: return 3;
    }
    return 0;
}

// Low byte first on any host: 0x01020304 is stored as 04 03 02 01. Copying bytes also lets out be
// unaligned, as it is after a key of odd length.
void PutU32(char* out, uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::memcpy(out, b, 4);
}

}  // namespace

uint32_t StoreJournal::Crc32(const char* data, std::size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t n = 0; n < size; ++n)
        c = CrcTable[(c ^ static_cast<unsigned char>(data[n])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::size_t StoreJournal::RecordSize(std::size_t keySize, Kind kind, std::size_t stringSize) {
    // A number takes four bytes whatever stringSize says.
    std::size_t valueSize = kind == Kind::String ? stringSize : 4;
    if (keySize > MaxBodySize || valueSize > MaxBodySize - BodyFixedSize - keySize) return 0;
    return HeaderSize + BodyFixedSize + keySize + valueSize + TrailerSize;
}

// Checks no limits: out must have room for the whole record. An Int under a six-character key has
// a body of 1 + 4 + 6 + 4 = 15 bytes.
void StoreJournal::EncodeRecord(char* out, const Record& record) {
    std::size_t valueSize = record.kind == Kind::String ? record.s.size() : 4;
    auto bodySize = static_cast<uint32_t>(BodyFixedSize + record.key.size() + valueSize);
    char* p = out;
    PutU32(p, bodySize);
    // The complement lets a reader test the size before relying on it: 15 is paired with
    // 0xFFFFFFF0, while a header of zeros does not match.
    PutU32(p + 4, ~bodySize);
    p += HeaderSize;
    *p++ = static_cast<char>(KindCode(record.kind));
    PutU32(p, static_cast<uint32_t>(record.key.size()));
    p += 4;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!record.key.empty()) std::memcpy(p, record.key.data(), record.key.size());
    p += record.key.size();
    switch (record.kind) {
        case Kind::Int: PutU32(p, static_cast<uint32_t>(record.i)); break;
        case Kind::Float: PutU32(p, FloatBits(record.f)); break;
        case Kind::String:
            if (!record.s.empty()) std::memcpy(p, record.s.data(), record.s.size());
            break;
    }
    p += valueSize;
    // The checksum covers header and body, so it has to be written last.
    PutU32(p, Crc32(out, static_cast<std::size_t>(p - out)));
}

bool StoreJournal::IsAllZero(std::string_view bytes) {
    for (char c : bytes)
        if (c != 0) return false;
    return true;
}

// offset must not exceed bytes.size(), or remaining wraps. The views put in record and unknown
// point into bytes and last only as long as it does. recordSize is set once the checksum matches,
// so also for Unknown and Malformed, and a caller can step over those.
StoreJournal::Check StoreJournal::CheckRecord(std::string_view bytes, std::size_t offset,
                                              std::size_t& recordSize, Record& record,
                                              UnknownRecord& unknown) {
    std::size_t remaining = bytes.size() - offset;
    if (remaining < HeaderSize) return Check::Incomplete;
    const char* p = bytes.data() + offset;
    uint32_t bodySize = ReadU32(p);
    if (ReadU32(p + 4) != ~bodySize) return Check::Bad;
    // The lower bound keeps the subtractions of BodyFixedSize below from wrapping.
    if (bodySize < BodyFixedSize || bodySize > MaxBodySize) return Check::Bad;
    std::size_t size = HeaderSize + bodySize + TrailerSize;
    if (remaining < size) return Check::Incomplete;
    if (Crc32(p, HeaderSize + bodySize) != ReadU32(p + HeaderSize + bodySize)) return Check::Bad;
    recordSize = size;

    const char* body = p + HeaderSize;
    uint32_t keySize = ReadU32(body + 1);
    const bool keyFits = keySize <= bodySize - BodyFixedSize;
    const uint8_t kind = static_cast<uint8_t>(body[0]);
    // Tested before the key's fit is enforced, since an unknown kind may lay out its body
    // differently. The bytes kept include header and checksum; hasKey tells an empty key from one
    // that does not fit.
    if (kind != KindCode(Kind::Int) && kind != KindCode(Kind::Float) && kind != KindCode(Kind::String)) {
        unknown.bytes = std::string_view(p, size);
        unknown.hasKey = keyFits;
        unknown.key = keyFits ? std::string_view(body + BodyFixedSize, keySize) : std::string_view{};
        return Check::Unknown;
    }
    if (!keyFits) return Check::Malformed;
    // What the key leaves over is the value: 15 - 5 - 6 = 4 bytes for the Int above.
    std::size_t valueSize = bodySize - BodyFixedSize - keySize;
    const char* value = body + BodyFixedSize + keySize;
    record.key = std::string_view(body + BodyFixedSize, keySize);
    switch (kind) {
        case KindCode(Kind::Int):
            if (valueSize != 4) return Check::Malformed;
            record.kind = Kind::Int;
            record.i = static_cast<int32_t>(ReadU32(value));
            break;
        case KindCode(Kind::Float):
            if (valueSize != 4) return Check::Malformed;
            record.kind = Kind::Float;
            record.f = FloatFromBits(ReadU32(value));
            break;
        // Only String gets here, as other codes returned earlier; any length is valid, zero
        // included.
        default:
            record.kind = Kind::String;
            record.s = std::string_view(value, valueSize);
            break;
    }
    return Check::Good;
}

// Moves one byte at a time because a damaged size cannot say where the next record starts. Returns
// bytes.size() when none is found.
std::size_t StoreJournal::FindNextRecord(std::string_view bytes, std::size_t from) {
    // Most offsets fail at the size check, so the crc is computed only where size and ~size agree.
    for (std::size_t offset = from; offset + HeaderSize + BodyFixedSize + TrailerSize <= bytes.size(); ++offset) {
        std::size_t size = 0;
        Record record;
        UnknownRecord unknown;
        if (IsWhole(CheckRecord(bytes, offset, size, record, unknown))) return offset;
    }
    return bytes.size();
}

// An intact magic gives false here. The record required right after it keeps a foreign file with a
// similar beginning from being taken for a journal.
bool StoreJournal::IsDamagedMagic(std::string_view bytes) {
    if (bytes.size() < MagicSize || !IsMagicOneBitOff(bytes)) return false;
    std::size_t size = 0;
    Record record;
    UnknownRecord unknown;
    return IsWhole(CheckRecord(bytes, MagicSize, size, record, unknown));
}

bool StoreJournal::IsMagicOneBitOff(std::string_view bytes) {
    if (bytes.size() < MagicSize) return false;
    int bits = 0;
    // The xor is done in int and can be negative; without the cast its sign bits would be counted
    // too. 0x41 against 0x43 counts one bit, against 0x42 two.
    for (std::size_t i = 0; i < MagicSize; ++i)
        bits += __builtin_popcount(static_cast<unsigned char>(bytes[i] ^ Magic[i]));
    return bits == 1;
}

}  // namespace eng
