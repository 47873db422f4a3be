// SPDX-License-Identifier: MIT
// Page PAGE of a gender, one name a line, through the C++ header.
#include <cstdlib>
#include <iostream>
#include <ludrin2/ludrin2.hpp>

int main(int argc, char** argv) {
    const auto page = static_cast<std::int32_t>(std::atol(argc > 1 ? argv[1] : "0"));
    try {
        for (const std::string& name : ludrin2::page(ludrin2::Gender::Male, page))
            std::cout << name << '\n';
    } catch (const ludrin2::Error& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
