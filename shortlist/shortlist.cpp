// SPDX-License-Identifier: MIT
#include "shortlist/shortlist.h"

#include <charconv>
#include <iterator>
#include <utility>

#include "engine/page.h"

namespace ludrin {

namespace {

// One number per name: the gender, the page's 32 bits and the cell's index.
std::uint64_t PackKey(const ShortlistKey& key) {
    // The cast through uint32_t keeps a negative page from spreading its sign bits over the
    // gender: page -1 fills bits 8 to 39 and no more. The index must stay below 256 or it would
    // run into the page. Page 1 with index 5 adds 256 + 5 = 261 to the gender's part.
    return (static_cast<std::uint64_t>(key.gender) << 40) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.address.page)) << 8) |
           key.address.Index();
}

// Digits at `text[at]`, exactly `count` of them (unsigned: no sign taken).
std::optional<int> ReadDigits(std::string_view text, std::size_t at, std::size_t count) {
    const char* first = text.data() + at;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, first + count, value);
    // from_chars stops at the first character that is not a digit, so the end is checked as well:
    // "1x" parses as 1 but ends early and is refused. The caller must make sure that `count`
    // characters exist at `at`.
    if (error != std::errc{} || end != first + count) return std::nullopt;
    return static_cast<int>(value);
}

// `value` as printf's "%0*d" writes it: the sign, then the digits with zeros
// before them up to `width` characters in all, without the web page carrying
// printf.
void AppendPadded(std::string& out, int value, int width) {
    // Eleven characters are the most an int needs: the sign and ten digits.
    char digits[12];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    const char* first = digits;
    if (value < 0) {
        out.push_back('-');
        ++first;
        // The sign uses up one place of the width: -5 at width 4 gives "-005", while 5 at width 3
        // gives "005".
        --width;
    }
    for (auto i = end - first; i < width; ++i) out.push_back('0');
    out.append(first, static_cast<std::size_t>(end - first));
}

}  // namespace

KeptTime KeptNow() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string FormatKeptTime(KeptTime time) {
    using namespace std::chrono;
    // floor, not a cast that rounds towards zero, so a time before 1970 keeps a positive time of
    // day: one millisecond before the epoch is 1969-12-31 at 23:59:59.999.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    // 2024-05-01T09:30:00.250Z
    std::string text;
    text.reserve(24);
    AppendPadded(text, int(date.year()), 4);
    text.push_back('-');
    AppendPadded(text, int(unsigned(date.month())), 2);
    text.push_back('-');
    AppendPadded(text, int(unsigned(date.day())), 2);
    text.push_back('T');
    AppendPadded(text, int(clock.hours().count()), 2);
    text.push_back(':');
    AppendPadded(text, int(clock.minutes().count()), 2);
    text.push_back(':');
    AppendPadded(text, int(clock.seconds().count()), 2);
    text.push_back('.');
    AppendPadded(text, int(clock.subseconds().count()), 3);
    text.push_back('Z');
    return text;
}

std::optional<KeptTime> ParseKeptTime(std::string_view text) {
    // 2024-05-01T09:30:00.250Z
    static constexpr std::string_view kShape = "0000-00-00T00:00:00.000Z";
    // The size check comes first, so the loop and ReadDigits can index without further checks.
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        // Checks only the separators; places marked "0" in the shape are left to ReadDigits, which
        // refuses anything but digits.
        if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
    }
    const auto year = ReadDigits(text, 0, 4), month = ReadDigits(text, 5, 2),
               day = ReadDigits(text, 8, 2), hour = ReadDigits(text, 11, 2),
               minute = ReadDigits(text, 14, 2), second = ReadDigits(text, 17, 2),
               milli = ReadDigits(text, 20, 3);
    if (!year || !month || !day || !hour || !minute || !second || !milli) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month(unsigned(*month)),
                              std::chrono::day(unsigned(*day))};
    // ok() knows the length of each month, so 2023-02-29 is refused. A leap second written as 60
    // is refused too.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second} +
           milliseconds{*milli};
}

std::string NameAt(const ShortlistKey& key) {
    return PageNameUtf8(key.address.page, key.gender, static_cast<int>(key.address.Index()));
}

bool NameMatchesAddress(const ShortlistEntry& entry) {
    return entry.name == NameAt(entry.Key());
}

ShortlistEntry MakeShortlistEntry(const ShortlistKey& key, std::string romaji, KeptTime keptAt) {
    ShortlistEntry entry;
    entry.gender = key.gender;
    entry.address = key.address;
    entry.name = NameAt(key);
    entry.romaji = std::move(romaji);
    entry.keptAt = keptAt;
    return entry;
}

void Shortlist::Reserve(std::size_t count) {
    entries_.reserve(count);
}

// The pointer goes into the vector, so a later Keep, Remove or Reserve may leave it dangling.
const ShortlistEntry* Shortlist::Find(const ShortlistKey& key) const {
    const auto found = index_.find(PackKey(key));
    return found == index_.end() ? nullptr : &entries_[found->second];
}

ShortlistEntry* Shortlist::FindMutable(const ShortlistKey& key) {
    // Reuses the const lookup. The const_cast only takes off what as_const put on, since this
    // method runs on a list that is not const.
    return const_cast<ShortlistEntry*>(std::as_const(*this).Find(key));
}

bool Shortlist::Keep(ShortlistEntry entry) {
    // Comes before the index is touched, so a refused entry leaves no trace.
    if (!NameMatchesAddress(entry)) return false;
    // The index gets the place the entry is about to take, the current size. try_emplace does
    // nothing when the key is there, which is how a second Keep of one name fails.
    if (!index_.try_emplace(PackKey(entry.Key()), entries_.size()).second) return false;
    entries_.push_back(std::move(entry));
    return true;
}

bool Shortlist::Remove(const ShortlistKey& key) {
    const auto found = index_.find(PackKey(key));
    if (found == index_.end()) return false;
    const std::size_t place = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
    // Erasing moved every later entry down by one, and the index has to follow. With places 0 to 3
    // and place 1 removed, 2 becomes 1 and 3 becomes 2. This makes Remove linear in the list's
    // length.
    for (auto& [packed, at] : index_) {
        if (at > place) --at;
    }
    return true;
}

bool Shortlist::SetNote(const ShortlistKey& key, std::string note) {
    ShortlistEntry* entry = FindMutable(key);
    // An equal note counts as no change, so ShortlistFile::Apply does not queue a save for it.
    if (entry == nullptr || entry->note == note) return false;
    entry->note = std::move(note);
    return true;
}

bool Shortlist::SetUsed(const ShortlistKey& key, bool used) {
    ShortlistEntry* entry = FindMutable(key);
    if (entry == nullptr || entry->used == used) return false;
    entry->used = used;
    return true;
}

bool Shortlist::Apply(const ShortlistChange& change) {
    struct Visitor {
        Shortlist& list;
        // The entry is copied, not moved: the change is const here, and ShortlistFile applies the
        // same change again to what it reads from the file.
        bool operator()(const KeepChange& c) const { return list.Keep(c.entry); }
        bool operator()(const RemoveChange& c) const { return list.Remove(c.key); }
        bool operator()(const NoteChange& c) const { return list.SetNote(c.key, c.note); }
        bool operator()(const UsedChange& c) const { return list.SetUsed(c.key, c.used); }
    };
    return std::visit(Visitor{*this}, change);
}

}  // namespace ludrin
