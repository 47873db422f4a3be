// SPDX-License-Identifier: MIT
// Any command line of the pager: reading it must not crash, a usage error
// must be one non-empty line (the pager prints it as one line on stderr),
// and what it accepts must be a request the pager can print or answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/name_locator.h"
#include "engine/name_pattern.h"
#include "pager/pager_args.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The arguments are the input split at its zero bytes.
    std::vector<std::string> args{"ludrin2-names"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) args.push_back(arg);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    using ludrin::pager::Request;
    const Request r = ludrin::pager::ParseArgs(static_cast<int>(argv.size()), argv.data());
    if (r.kind == Request::Kind::Error) {
        if (r.error.empty()) std::abort();
        for (const char c : r.error) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F) std::abort();  // would break the one line
        }
        return 0;
    }
    if (r.kind == Request::Kind::Where) {
        // An accepted name is a question the locator takes.
        const ludrin::pager::WhereOptions& w = r.where;
        if (w.genders.empty() || w.genders.size() > 3 || w.limit > 1000000) std::abort();
        if (!ludrin::NameLocator(w.genders[0], w.name).error().empty()) std::abort();
        return 0;
    }
    if (r.kind == Request::Kind::Find) {
        // An accepted pattern can be searched for, or is known to match nothing.
        const ludrin::pager::FindOptions& f = r.find;
        const auto status = ludrin::NameMatcher(f.gender, f.pattern).status();
        if (status != ludrin::NameMatcher::Status::Ready &&
            status != ludrin::NameMatcher::Status::Impossible) {
            std::abort();
        }
        if (f.limit > 1000000) std::abort();
        return 0;
    }
    if (r.kind != Request::Kind::Print) return 0;
    const ludrin::pager::Options& o = r.options;
    if (o.count < 1 || o.count > (std::uint64_t{1} << 32)) std::abort();
    if (o.cell) {
        if (o.count != 1 || o.random || o.at) std::abort();
        if (o.cell->column < 0 || o.cell->column > 3 || o.cell->row < 0 || o.cell->row > 7) {
            std::abort();
        }
    }
    if (o.at &&
        (o.at->hour > 23 || o.at->minute > 59 || o.at->second > 59 || o.at->millisecond > 999)) {
        std::abort();
    }
    return 0;
}
