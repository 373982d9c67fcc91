// The byte format of a settings journal, apart from where the bytes live (StoreMedium) and
// what the store does with them (SettingsStore).
//
// A journal is the 8-byte magic "PFSTORE1" followed by records, one per write, newest last;
// a later record for a key replaces an earlier one. All integers are little-endian.
//
//   u32 size        bytes in body
//   u32 sizeCheck   ~size: a damaged size reads as damage instead of as a cut-off end
//   body:
//     u8  kind      1 Int, 2 Float, 3 String
//     u32 keySize
//     key bytes     any bytes (UTF-8 in practice): empty, '\n', '=' all allowed
//     value         Int: u32 two's complement; Float: u32 IEEE-754 bits (exact round trip);
//                   String: the rest of the body
//   u32 crc         CRC-32 (IEEE, as zlib) of size, sizeCheck and body
//
// A crash during an append can only leave a prefix of the last record, so an incomplete
// record at the end (or a run of zero bytes there) is a torn tail: dropped, earlier records
// kept. Any other mismatch is damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/store/SettingsStore.h"

namespace eng {

class StoreJournal {
public:
    using Kind = SettingsStore::Kind;

    static constexpr char Magic[8] = {'P', 'F', 'S', 'T', 'O', 'R', 'E', '1'};
    static constexpr std::size_t MagicSize = sizeof Magic;
    static constexpr std::size_t HeaderSize = 8;
    static constexpr std::size_t TrailerSize = 4;
    static constexpr std::size_t BodyFixedSize = 5;  // kind + keySize
    // Largest body a record may hold; larger sets are refused, larger sizes read as damage.
    static constexpr std::size_t MaxBodySize = std::size_t{1} << 30;

    struct Record {
        std::string_view key;
        Kind kind = Kind::Int;
        int32_t i = 0;
        float f = 0.f;
        std::string_view s;
    };

    enum class ReplayStatus : unsigned char {
        Clean,     // every byte belongs to a good record
        Empty,     // no bytes, or a prefix of the magic: nothing was ever stored
        TornTail,  // good records, then an incomplete end from bytes [goodSize, size)
        BadMagic,  // not a settings journal
        Damaged,   // a bad record at badOffset with more bytes after it
    };

    struct ReplayResult {
        ReplayStatus status = ReplayStatus::Clean;
        std::size_t goodSize = 0;   // bytes up to the end of the last good record
        std::size_t badOffset = 0;  // where the first bad record starts (TornTail, Damaged)
        std::size_t records = 0;
    };

    // Bytes one record takes; 0 when the body would exceed MaxBodySize.
    static std::size_t RecordSize(std::size_t keySize, Kind kind, std::size_t stringSize);
    // Writes one record into out, which holds at least RecordSize(...) bytes.
    static void EncodeRecord(char* out, const Record& record);
    static uint32_t Crc32(const char* data, std::size_t size);
    // A float's bits and back (std::bit_cast is missing from the web build's library).
    static uint32_t FloatBits(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    static float FloatFromBits(uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // Reads the journal in bytes and hands each good record, oldest first, to onRecord
    // (string_views point into bytes). Stops at the first bad record.
    template <class Fn>
    static ReplayResult Replay(std::string_view bytes, Fn&& onRecord);

private:
    static bool IsAllZero(std::string_view bytes);
    static uint32_t ReadU32(const char* p) {
        unsigned char b[4];
        std::memcpy(b, p, 4);
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    // Checks one record starting at bytes[offset]; fills record when it is good.
    enum class Check : unsigned char { Good, Incomplete, Bad };
    static Check CheckRecord(std::string_view bytes, std::size_t offset, std::size_t& recordSize,
                             Record& record);
};

template <class Fn>
StoreJournal::ReplayResult StoreJournal::Replay(std::string_view bytes, Fn&& onRecord) {
    ReplayResult result;
    if (bytes.size() < MagicSize) {
        bool prefix = bytes.empty() || std::memcmp(bytes.data(), Magic, bytes.size()) == 0;
        result.status = prefix ? ReplayStatus::Empty : ReplayStatus::BadMagic;
        return result;
    }
    if (std::memcmp(bytes.data(), Magic, MagicSize) != 0) {
        result.status = ReplayStatus::BadMagic;
        return result;
    }
    std::size_t offset = MagicSize;
    while (offset < bytes.size()) {
        std::size_t recordSize = 0;
        Record record;
        Check check = CheckRecord(bytes, offset, recordSize, record);
        if (check != Check::Good) {
            bool torn = check == Check::Incomplete || IsAllZero(bytes.substr(offset));
            result.status = torn ? ReplayStatus::TornTail : ReplayStatus::Damaged;
            result.goodSize = offset;
            result.badOffset = offset;
            return result;
        }
        onRecord(record);
        ++result.records;
        offset += recordSize;
    }
    result.goodSize = offset;
    return result;
}

}  // namespace eng
