// SPDX-License-Identifier: MIT
// The shortlist: the names a user keeps, each with its reading, a note and a
// "used" mark. A name is its gender and its address; the same two are the
// same name, so a name is kept once.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/cell_address.h"
#include "engine/name_generator.h"

namespace ludrin {

// When a name was kept: UTC, to the millisecond.
using KeptTime = std::chrono::sys_time<std::chrono::milliseconds>;

KeptTime KeptNow();
// ISO 8601 in UTC with milliseconds: "2024-05-01T09:30:00.250Z". Years 0 to
// 9999.
std::string FormatKeptTime(KeptTime time);
// Exactly the form FormatKeptTime writes, with a real date and time;
// anything else is nothing.
std::optional<KeptTime> ParseKeptTime(std::string_view text);

struct ShortlistKey {
    Gender gender = Gender::Male;
    CellAddress address;

    bool operator==(const ShortlistKey&) const = default;
};

struct ShortlistEntry {
    Gender gender = Gender::Male;
    CellAddress address;
    std::string name;    // UTF-8, what BuildPage gives at the address
    std::string romaji;  // the reading, as it was given
    std::string note;    // UTF-8, free text
    bool used = false;
    KeptTime keptAt{};

    ShortlistKey Key() const { return {gender, address}; }
    bool operator==(const ShortlistEntry&) const = default;
};

// The name BuildPage gives for the key's gender at its address, in UTF-8.
std::string NameAt(const ShortlistKey& key);

// Whether the entry's name is the one its gender and address give.
bool NameMatchesAddress(const ShortlistEntry& entry);

// A new entry for the name at `key`, its text taken from the page, with no
// note and not used.
ShortlistEntry MakeShortlistEntry(const ShortlistKey& key, std::string romaji,
                                  KeptTime keptAt = KeptNow());

// The changes a user makes, as values. The shortlist file applies each to
// whatever the file holds when it is saved, so two programs' changes join.
struct KeepChange {
    ShortlistEntry entry;
};
struct RemoveChange {
    ShortlistKey key;
};
struct NoteChange {
    ShortlistKey key;
    std::string note;
};
struct UsedChange {
    ShortlistKey key;
    bool used = false;
};
using ShortlistChange = std::variant<KeepChange, RemoveChange, NoteChange, UsedChange>;

class Shortlist {
  public:
    // In the order they were kept.
    const std::vector<ShortlistEntry>& Entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Reserve(std::size_t count);

    // Null when the name is not kept.
    const ShortlistEntry* Find(const ShortlistKey& key) const;

    // Each returns whether it changed the list. Keep adds at the end; it
    // refuses a name that is already kept (the first one stays, note and
    // all) and an entry whose name is not the one at its address.
    bool Keep(ShortlistEntry entry);
    bool Remove(const ShortlistKey& key);
    bool SetNote(const ShortlistKey& key, std::string note);
    bool SetUsed(const ShortlistKey& key, bool used);
    bool Apply(const ShortlistChange& change);

    bool operator==(const Shortlist& other) const { return entries_ == other.entries_; }

  private:
    ShortlistEntry* FindMutable(const ShortlistKey& key);

    std::vector<ShortlistEntry> entries_;
    // key -> place in entries_: a tree, whose code is a third of a hash
    // table's in the web module.
    std::map<std::uint64_t, std::size_t> index_;
};

}  // namespace ludrin
