// SPDX-License-Identifier: MIT
// What the page's script and the find worker hand the web module, read the
// same way by the page's side (web_module.cpp) and the worker's
// (worker_module.cpp).
#pragma once

#include "engine/name_generator.h"
#include "engine/utf8.h"
#include "ui/core/find_session.h"

namespace ludrin::web {

// A gender by its radio's place in the form (ludrin_form's "genderRadios").
inline Gender GenderOf(int index) {
    return index == 1 ? Gender::Female : index == 2 ? Gender::None : Gender::Male;
}

// A question as the page's controls and the job in a reply hold it; a kind
// that does not read is 前方一致.
inline FindQuestion QuestionOf(const char* text, const char* kind, int moraeMin, int moraeMax) {
    FindQuestion question;
    question.text = FromUtf8(text);
    question.kind = FindKindFromName(kind).value_or(FindKind::StartsWith);
    question.moraeMin = moraeMin;
    question.moraeMax = moraeMax;
    return question;
}

}  // namespace ludrin::web
