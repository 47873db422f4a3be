// SPDX-License-Identifier: MIT
#include "shortlist/shortlist_messages.h"

#include "engine/utf8.h"

namespace ludrin {

namespace {

// Gives the clause that UnsavedFileMessage puts inside its parentheses, so it has no full stop.
// WriteFailed falls to the default, as does a reading problem passed here by mistake.
std::string_view UnsavedWhy(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::DiskFull:
            return "ディスクがいっぱいです";
        case ShortlistProblem::ReadOnly:
            return "読み取り専用の場所です";
        case ShortlistProblem::AccessDenied:
            return "書き込む権限がありません";
        case ShortlistProblem::Busy:
            return "ほかのプログラムが使用中です";
        case ShortlistProblem::UnreadableKept:
            return "今のファイルが読めず、別の名前に移すこともできないため、上書きしません";
        default:
            return "書き込みに失敗しました";
    }
}

}  // namespace

// These codes are plain ASCII and separate from the Japanese wording, so rewording a message
// leaves logs and programs that match on a code alone. The switch has no default, which lets a
// compiler that checks enum switches warn when a new problem has no code.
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
    // Reached when the value is none of the enumerators; it then counts as a general write
    // failure.
    return "write-failed";
}

// Each reason is a clause in the plain past form, because the callers join "ため" straight onto it.
// CannotRead and the saving problems share the default.
std::string_view UnreadableReason(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::BrokenJson:
            return "壊れていた";
        case ShortlistProblem::NotAShortlist:
            return "候補リストの形式ではなかった";
        case ShortlistProblem::NewerVersion:
            return "このプログラムより新しい版で書かれていた";
        case ShortlistProblem::WrongTypes:
            return "正しくない値を含んでいた";
        case ShortlistProblem::NameMismatch:
            return "ページ・マスと名前が合わない項目を含んでいた";
        default:
            return "開けなかった";
    }
}

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
    // On Windows a path holds wchar_t, which is 16 bits there, so the same units can be viewed as
    // UTF-16 without a copy and handed to ToUtf8.
    const std::wstring& wide = path.native();
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
#else
    // Elsewhere the native path is already a narrow string, and its bytes are returned unchanged.
    return path.native();
#endif
}

namespace {

// How the program goes on after a list was not read wholly.
std::string GoingOnWith(std::size_t entriesRead) {
    // Zero gets its own sentence, since "読めた0件" would read oddly. With 3 entries the result is
    // "読めた3件で続けます。".
    if (entriesRead == 0) return "空の候補リストで続けます。";
    return "読めた" + std::to_string(entriesRead) + "件で続けます。";
}

}  // namespace

std::string UnreadableFileMessage(ShortlistProblem problem, const std::filesystem::path& file,
                                  const std::filesystem::path& movedTo, std::size_t entriesRead) {
    std::string text = "候補リストのファイルが";
    text += UnreadableReason(problem);
    text += "ため、全部は読めませんでした。";
    // An empty movedTo is how the caller says that the move failed. The text then names the file
    // where it still lies; otherwise it names the new place, where the user can find the old data.
    if (movedTo.empty()) {
        text += "ファイル「" + PathText(file) +
                "」は別の名前に移せなかったので、そのまま残して上書きしません。";
    } else {
        text += "元のファイルは「" + PathText(movedTo) + "」に移しました。";
    }
    return text + GoingOnWith(entriesRead);
}

// Promises the user that the changes are still in memory and that the next change tries the save
// again, so a caller must keep its unsaved changes after showing this.
std::string UnsavedFileMessage(ShortlistProblem problem, const std::filesystem::path& file) {
    return "候補リストを「" + PathText(file) + "」に保存できませんでした（" +
           std::string(UnsavedWhy(problem)) +
           "）。変更はこのプログラムの中に残してあり、次に変更したときにもう一度保存します。";
}

// Has no branch for a copy that could not be set aside, unlike the file's message: the caller must
// have kept the old data under keptUnder before showing this.
std::string UnreadableStorageMessage(ShortlistProblem problem, std::string_view keptUnder,
                                     std::size_t entriesRead) {
    std::string text = "ブラウザーに保存した候補リストが";
    text += UnreadableReason(problem);
    text += "ため、全部は読めませんでした。元のデータは「";
    text += keptUnder;
    text += "」という名前で残しました。";
    return text + GoingOnWith(entriesRead);
}

std::string UnsavedStorageMessage() {
    return "候補リストをブラウザーに保存できませんでした（保存領域がいっぱいか、保存が許されて"
           "いません）。変更はこのページの中に残してあり、次に変更したときにもう一度保存します。";
}

// With no problem the message is the count alone. A broken file that gave nothing reads
// "ファイルが壊れていたため、全部は読めませんでした。0件を取り込みました。", so the count is told in both cases.
std::string ImportMessage(std::optional<ShortlistProblem> problem, std::size_t added) {
    std::string text;
    if (problem) {
        text = "ファイルが";
        text += UnreadableReason(*problem);
        text += "ため、全部は読めませんでした。";
    }
    return text + std::to_string(added) + "件を取り込みました。";
}

}  // namespace ludrin
