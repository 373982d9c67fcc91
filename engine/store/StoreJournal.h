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
// kept. Any other mismatch is damage, and costs only the bytes it spoils: the replay scans on
// to the next place where a record's size, sizeCheck and crc agree and goes on from there (a
// string value that holds a whole record's bytes could mislead the scan; the game's own
// values are numbers). A
// record that is whole but of a kind this version does not know (a newer version's) is
// skipped and handed back as it is, so that the store keeps it in the file.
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
        Clean,     // every byte belongs to a whole record (of a known kind or not)
        Empty,     // no bytes, or a prefix of the magic: nothing was ever stored
        TornTail,  // whole records, then an incomplete end from bytes [goodSize, size)
        BadMagic,  // not a settings journal
        Damaged,   // damaged bytes, first at badOffset; the whole records around them replayed
    };

    struct ReplayResult {
        ReplayStatus status = ReplayStatus::Clean;
        std::size_t goodSize = 0;   // bytes up to the end of the last whole record
        std::size_t badOffset = 0;  // where the first bad bytes start (TornTail, Damaged)
        std::size_t records = 0;          // good records handed to onRecord
        std::size_t unknownRecords = 0;   // whole records of an unknown kind handed to onUnknown
        std::size_t damagedBytes = 0;     // bytes skipped as damage (Damaged)
        std::size_t damagedStretches = 0; // separate runs of them
    };

    // A whole record of a kind this version does not read: its bytes, and its key when the
    // body begins as every kind's does (kind, keySize, key), so a later write of that key can
    // replace it.
    struct UnknownRecord {
        std::string_view bytes;
        std::string_view key;
        bool hasKey = false;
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

    // Reads the journal in bytes and hands each good record, oldest first, to onRecord, and
    // each whole record of an unknown kind to onUnknown (string_views point into bytes). Damaged
    // bytes are skipped up to the next whole record. A magic one bit away from Magic that is
    // followed by a whole record is a damaged magic, not another kind of file.
    template <class Fn, class UnknownFn>
    static ReplayResult Replay(std::string_view bytes, Fn&& onRecord, UnknownFn&& onUnknown);
    template <class Fn>
    static ReplayResult Replay(std::string_view bytes, Fn&& onRecord) {
        return Replay(bytes, onRecord, [](const UnknownRecord&) {});
    }
    // True when the first MagicSize bytes differ from Magic in exactly one bit.
    static bool IsMagicOneBitOff(std::string_view bytes);
    // A journal whose magic a flipped bit damaged: one bit off, and a whole record after it.
    static bool IsDamagedMagic(std::string_view bytes);

private:
    static bool IsAllZero(std::string_view bytes);
    static uint32_t ReadU32(const char* p) {
        unsigned char b[4];
        std::memcpy(b, p, 4);
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    // Checks one record starting at bytes[offset]; fills record when it is Good, unknown when
    // it is Unknown. Malformed is a whole record (its size, sizeCheck and crc agree) whose body
    // does not fit its known kind; recordSize is set for Good, Unknown and Malformed.
    enum class Check : unsigned char { Good, Unknown, Malformed, Incomplete, Bad };
    static Check CheckRecord(std::string_view bytes, std::size_t offset, std::size_t& recordSize,
                             Record& record, UnknownRecord& unknown);
    static bool IsWhole(Check check) {
        return check == Check::Good || check == Check::Unknown || check == Check::Malformed;
    }
    // The first offset at or after from where a whole record starts; bytes.size() when none.
    static std::size_t FindNextRecord(std::string_view bytes, std::size_t from);
};

template <class Fn, class UnknownFn>
StoreJournal::ReplayResult StoreJournal::Replay(std::string_view bytes, Fn&& onRecord, UnknownFn&& onUnknown) {
    ReplayResult result;
    if (bytes.size() < MagicSize) {
        bool prefix = bytes.empty() || std::memcmp(bytes.data(), Magic, bytes.size()) == 0;
        result.status = prefix ? ReplayStatus::Empty : ReplayStatus::BadMagic;
        return result;
    }
    auto damage = [&result](std::size_t from, std::size_t to) {
        if (result.damagedStretches == 0) result.badOffset = from;
        ++result.damagedStretches;
        result.damagedBytes += to - from;
    };
    if (std::memcmp(bytes.data(), Magic, MagicSize) != 0) {
        if (!IsDamagedMagic(bytes)) {
            result.status = ReplayStatus::BadMagic;
            return result;
        }
        damage(0, MagicSize);
    }
    std::size_t offset = MagicSize;
    result.goodSize = offset;
    while (offset < bytes.size()) {
        std::size_t recordSize = 0;
        Record record;
        UnknownRecord unknown;
        Check check = CheckRecord(bytes, offset, recordSize, record, unknown);
        if (check == Check::Good || check == Check::Unknown) {
            if (check == Check::Good) {
                onRecord(record);
                ++result.records;
            } else {
                onUnknown(unknown);
                ++result.unknownRecords;
            }
            offset += recordSize;
            result.goodSize = offset;
            continue;
        }
        if (check == Check::Malformed) {  // whole, so the next record starts right after it
            damage(offset, offset + recordSize);
            offset += recordSize;
            continue;
        }
        // A header whose size and ~size agree but whose record runs past the end is the last
        // append, cut off by a crash (damage rarely makes the two agree); so is a run of zeros.
        // Nothing inside it is looked at: a string's value may hold a record's bytes.
        if (check == Check::Incomplete || IsAllZero(bytes.substr(offset))) {
            if (result.damagedStretches == 0) {
                result.status = ReplayStatus::TornTail;
                result.badOffset = offset;
                return result;
            }
            break;
        }
        std::size_t next = FindNextRecord(bytes, offset + 1);
        damage(offset, next);
        offset = next;
    }
    if (result.damagedStretches > 0) result.status = ReplayStatus::Damaged;
    return result;
}

}  // namespace eng
