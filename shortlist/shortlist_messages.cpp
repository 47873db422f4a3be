// SPDX-License-Identifier: MIT
#include "shortlist/shortlist_messages.h"

#include "engine/utf8.h"
#include "texts/text.h"

namespace ludrin {

namespace {

// Turns a ShortlistProblem into text: a fixed code for programs, and translated sentences for the
// user about reading, saving and importing. The reasons are Japanese source strings marked with
// N_, and they go through TranslateUtf8 only when a message is built. Each reason is a fragment
// put into a longer sentence at a %1 or %2, so its wording must fit the words around it. The
// functions share no state and can be called in any order.
std::string_view UnsavedWhyJapanese(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::DiskFull:
            return N_("ディスクがいっぱいです");
        case ShortlistProblem::ReadOnly:
            return N_("読み取り専用の場所です");
        case ShortlistProblem::AccessDenied:
            return N_("書き込む権限がありません");
        case ShortlistProblem::Busy:
            return N_("ほかのプログラムが使用中です");
        case ShortlistProblem::UnreadableKept:
            return N_("今のファイルが読めず、別の名前に移すこともできないため、上書きしません");
        // WriteFailed lands here, and so do the reading problems, so a new saving problem without
        // its own case gets this general wording.
        default:
            return N_("書き込みに失敗しました");
    }
}

std::string UnsavedWhy(ShortlistProblem problem) {
    return TranslateUtf8(UnsavedWhyJapanese(problem));
}

}  // namespace

std::string_view ProblemCode(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::BrokenJson:
            return "broken-json";
        case ShortlistProblem::NotAShortlist:
            return "not-a-shortlist";
        case ShortlistProblem::NewerVersion:
            return "newer-version";
        case ShortlistProblem::WrongTypes:
            return "wrong-types";
        case ShortlistProblem::NameMismatch:
            return "name-mismatch";
        case ShortlistProblem::CannotRead:
            return "cannot-read";
        case ShortlistProblem::DiskFull:
            return "disk-full";
        case ShortlistProblem::ReadOnly:
            return "read-only";
        case ShortlistProblem::AccessDenied:
            return "access-denied";
        case ShortlistProblem::Busy:
            return "busy";
        case ShortlistProblem::WriteFailed:
            return "write-failed";
        case ShortlistProblem::UnreadableKept:
            return "unreadable-kept";
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    // With no default in the switch, compilers can warn when a new enumerator has no case.
    return "write-failed";
}

namespace {

// The fragments end in the past form because "ため" follows them in the sentences below; a new one
// must do the same.
std::string_view UnreadableReasonJapanese(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::BrokenJson:
            return N_("壊れていた");
        case ShortlistProblem::NotAShortlist:
            return N_("候補リストの形式ではなかった");
        case ShortlistProblem::NewerVersion:
            return N_("このプログラムより新しい版で書かれていた");
        case ShortlistProblem::WrongTypes:
            return N_("正しくない値を含んでいた");
        case ShortlistProblem::NameMismatch:
            return N_("ページ・マスと名前が合わない項目を含んでいた");
        // CannotRead takes this wording, as do the saving problems.
        default:
            return N_("開けなかった");
    }
}

}  // namespace

std::string UnreadableReason(ShortlistProblem problem) {
    return TranslateUtf8(UnreadableReasonJapanese(problem));
}

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    // wchar_t is 16 bits on Windows and holds UTF-16, so the same units can be viewed as char16_t.
    // The view owns nothing and relies on the path outliving this call.
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
#else
    // The native path is already a narrow string here, and its bytes are returned unchanged.
    return path.native();
#endif
}

namespace {

// How the program goes on after a list was not read wholly.
std::string GoingOnWith(std::size_t entriesRead) {
    // Zero has a sentence of its own instead of a count of 0.
    if (entriesRead == 0) return TranslateUtf8(N_("空の候補リストで続けます。"));
    // The count is used twice: as a number to choose the plural form, and as text for %1. With 3
    // the Japanese reads "読めた3件で続けます。".
    return FormatText(NTranslateUtf8(NP_("読めた%1件で続けます。"), entriesRead),
                      {std::to_string(entriesRead)});
}

}  // namespace

std::string UnreadableFileMessage(ShortlistProblem problem, const std::filesystem::path& file,
                                  const std::filesystem::path& movedTo, std::size_t entriesRead) {
    std::string text =
        FormatText(TranslateUtf8(N_("候補リストのファイルが%1ため、全部は読めませんでした。")),
                   {UnreadableReason(problem)});
    // An empty movedTo means the file stayed in place, so the sentence names the file itself;
    // otherwise it names the new place.
    if (movedTo.empty()) {
        text += FormatText(
            TranslateUtf8(
                N_("ファイル「%1」は別の名前に移せなかったので、そのまま残して上書きしません。")),
            {PathText(file)});
    } else {
        text += FormatText(TranslateUtf8(N_("元のファイルは「%1」に移しました。")),
                           {PathText(movedTo)});
    }
    return text + GoingOnWith(entriesRead);
}

// The values follow the placeholders' numbers: the path fills %1 and the reason %2.
std::string UnsavedFileMessage(ShortlistProblem problem, const std::filesystem::path& file) {
    return FormatText(
        TranslateUtf8(
            N_("候補リストを「%1」に保存できませんでした（%2）。変更はこのプログラムの中に残して"
               "あり、次に変更したときにもう一度保存します。")),
        {PathText(file), UnsavedWhy(problem)});
}

std::string UnreadableStorageMessage(ShortlistProblem problem, std::string_view keptUnder,
                                     std::size_t entriesRead) {
    std::string text = FormatText(
        TranslateUtf8(N_("ブラウザーに保存した候補リストが%1ため、全部は読めませんでした。")),
        {UnreadableReason(problem)});
    text +=
        FormatText(TranslateUtf8(N_("元のデータは「%1」という名前で残しました。")), {keptUnder});
    return text + GoingOnWith(entriesRead);
}

std::string UnsavedStorageMessage() {
    return TranslateUtf8(
        N_("候補リストをブラウザーに保存できませんでした（保存領域がいっぱいか、保存が許されて"
           "いません）。変更はこのページの中に残してあり、次に変更したときにもう一度保存します。"));
}

std::string ImportMessage(std::optional<ShortlistProblem> problem, std::size_t added) {
    std::string text;
    if (problem) {
        text = FormatText(TranslateUtf8(N_("ファイルが%1ため、全部は読めませんでした。")),
                          {UnreadableReason(*problem)});
    }
    // With no problem, text is still empty and the count stands alone: 3 gives "3件を取り込みました。".
    return text + FormatText(NTranslateUtf8(NP_("%1件を取り込みました。"), added),
                             {std::to_string(added)});
}

}  // namespace ludrin
