// SPDX-License-Identifier: MIT
#include "engine/json_reader.h"

#include <charconv>
#include <limits>

#include "engine/utf8.h"

namespace ludrin {

namespace {

// Reads a JSON text in one pass and reports it to a JsonHandler as events, building no tree. Lexer
// cuts the text into tokens and leaves their values in its own fields, which ReadJson passes on
// before a later token overwrites them. ReadJson checks the grammar with a stack of open brackets
// instead of recursion, so deep nesting costs a byte a level and no call depth. A handler that
// returns false stops the read at once, without a ParseError call.
enum class Token {
    BeginObject,
    EndObject,
    BeginArray,
    EndArray,
    Colon,
    Comma,
    String,
    Integer,
    Unsigned,
    Float,
    True,
    False,
    Null,
    End,
    Error,
};

// 2^1024 - 2^970, the smallest number that rounds to infinity as a double:
// halfway between the largest double and 2^1024, where rounding to even
// goes up. A number at or above it is refused, as the JSON library refuses
// it; below, it is taken without being converted.
constexpr std::string_view kOverflowDigits =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649"
    "017977587207096330286416692887910946555547851940402630657488671505820681908902000708383"
    "676273854845817711531764475730270069855571366959622842914819860834936475292719074168444"
    "365510704342711559699508093042880177904174497792";
constexpr int kOverflowScale = 309;  // kOverflowDigits is 0.1797… × 10^309

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the well-formed UTF-8 sequence at the start of `text`
// (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto b = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    // Narrowed below for four lead bytes: after E0 the second byte starts at A0, which shuts out
    // overlong forms, and after ED it ends at 9F, which shuts out surrogates. Later bytes take the
    // full range again.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (next < low || next > high) return 0;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Whether a number the grammar accepts is below the overflow threshold in
// magnitude: its significant digits and their scale against the threshold's.
bool IsFiniteDouble(std::string_view number) {
    std::string digits;  // integer and fraction digits, from the first non-zero
    // The value is 0.digits × 10^scale: 120 gives digits 120 and scale 3, 0.05 gives digits 5 and
    // scale -1.
    std::int64_t scale = 0;
    std::size_t i = number[0] == '-' ? 1 : 0;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        if (!digits.empty() || number[i] != '0') digits.push_back(number[i]);
        if (!digits.empty()) ++scale;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && IsDigit(number[i]); ++i) {
            if (!digits.empty() || number[i] != '0') {
                digits.push_back(number[i]);
            } else {
                --scale;
            }
        }
    }
    if (digits.empty()) return true;  // zero
    if (i < number.size()) {          // the exponent; a long one only has to stay long
        ++i;
        const bool negative = number[i] == '-';
        if (number[i] == '+' || number[i] == '-') ++i;
        std::int64_t exponent = 0;
        for (; i < number.size(); ++i) {
            // Digits stop counting once the exponent reaches 10^12, so it cannot overflow however
            // many there are.
            if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (number[i] - '0');
        }
        scale += negative ? -exponent : exponent;
    }
    if (scale != kOverflowScale) return scale < kOverflowScale;
    // With equal scales, string order is numeric order, as both sides start at a non-zero digit.
    // 1e308 has scale 309 and digits 1, below 1797..., so it passes; 1e309 has scale 310 and is
    // refused above.
    return std::string_view(digits) < kOverflowDigits;
}

// Keeps only a view, so the text must outlive it. Next() fills the field that belongs to the token
// it returns: integer_ for negative whole numbers, unsigned_ for the others.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Next();
    // Bytes consumed so far. After an error token this is where scanning stopped; after a valid
    // token in the wrong place it is just past that token.
    std::size_t Offset() const { return pos_; }

    std::string string_;
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_ = 0;
    // A view into the input, set for every number that follows the grammar; for a Float it is all
    // the handler gets.
    std::string_view number_;

  private:
    bool More() const { return pos_ < text_.size(); }
    Token Literal(std::string_view word, Token token);
    Token Number();
    Token String();
    int Hex4();

    std::string_view text_;
    std::size_t pos_ = 0;
    bool first_ = true;
};

Token Lexer::Next() {
    if (first_) {
        first_ = false;
        if (More() && text_[0] == '\xEF') {
            // A text that starts with EF must hold the whole byte order mark; a cut one is an
            // error.
            if (text_.substr(0, 3) != "\xEF\xBB\xBF") return Token::Error;
            pos_ = 3;
        }
    }
    while (More() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                      text_[pos_] == '\r')) {
        ++pos_;
    }
    if (!More()) return Token::End;
    switch (text_[pos_]) {
        case '{':
            ++pos_;
            return Token::BeginObject;
        case '}':
            ++pos_;
            return Token::EndObject;
        case '[':
            ++pos_;
            return Token::BeginArray;
        case ']':
            ++pos_;
            return Token::EndArray;
        case ':':
            ++pos_;
            return Token::Colon;
        case ',':
            ++pos_;
            return Token::Comma;
        case 't':
            return Literal("true", Token::True);
        case 'f':
            return Literal("false", Token::False);
        case 'n':
            return Literal("null", Token::Null);
        case '"':
            ++pos_;
            return String();
        case '\0':
            return Token::End;  // as a C string ends
        default:
            return IsDigit(text_[pos_]) || text_[pos_] == '-' ? Number() : Token::Error;
    }
}

// Starts at the word's first letter, which Next() leaves unread. What follows needs no check: in
// "truex" the x is refused as the next token.
Token Lexer::Literal(std::string_view word, Token token) {
    for (const char c : word) {
        if (!More() || text_[pos_] != c) return Token::Error;
        ++pos_;
    }
    return token;
}

// Checks the grammar first, then picks the narrowest kind: 12 is Unsigned, -12 and -0 are Integer,
// 1.0 is Float. A whole number outside both 64-bit ranges, such as 18446744073709551616, is a
// Float too.
Token Lexer::Number() {
    const std::size_t begin = pos_;
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    auto digits = [this] {
        if (!More() || !IsDigit(text_[pos_])) return false;
        while (More() && IsDigit(text_[pos_])) ++pos_;
        return true;
    };
    if (More() && text_[pos_] == '0') {
        ++pos_;  // no more digits may follow a leading zero
    } else if (!digits()) {
        return Token::Error;
    }
    const std::size_t integerEnd = pos_;
    bool whole = true;
    if (More() && text_[pos_] == '.') {
        ++pos_;
        if (!digits()) return Token::Error;
        whole = false;
    }
    if (More() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (More() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (!digits()) return Token::Error;
        whole = false;
    }
    number_ = text_.substr(begin, pos_ - begin);
    if (whole) {
        constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t magnitude = 0;
        bool fits = true;
        for (std::size_t i = begin + (negative ? 1 : 0); fits && i < integerEnd; ++i) {
            const auto digit = static_cast<std::uint64_t>(text_[i] - '0');
            // Tested before multiplying, since the product may wrap. A wrapped magnitude is never
            // used: fits is then false, which ends the loop and skips both integer kinds.
            fits = magnitude <= (kMax - digit) / 10;
            magnitude = magnitude * 10 + digit;
        }
        if (fits && !negative) {
            unsigned_ = magnitude;
            return Token::Unsigned;
        }
        constexpr std::uint64_t kMinMagnitude = std::uint64_t(1) << 63;
        if (fits && magnitude <= kMinMagnitude) {
            // 2^63 is taken apart because it has no positive int64 form to negate.
            integer_ = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                                  : -static_cast<std::int64_t>(magnitude);
            return Token::Integer;
        }
    }
    return IsFiniteDouble(number_) ? Token::Float : Token::Error;
}

// Moves past four hex digits and returns their value, or returns -1 and leaves the position alone.
int Lexer::Hex4() {
    if (text_.size() - pos_ < 4) return -1;
    // Unsigned, so no sign is taken; all four characters must be digits.
    const char* first = text_.data() + pos_;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, first + 4, value, 16);
    if (error != std::errc{} || end != first + 4) return -1;
    pos_ += 4;
    return static_cast<int>(value);
}

Token Lexer::String() {
    string_.clear();
    while (More()) {
        const char c = text_[pos_++];
        if (c == '"') return Token::String;
        if (c == '\\') {
            if (!More()) return Token::Error;
            switch (text_[pos_++]) {
                case '"':
                    string_.push_back('"');
                    break;
                case '\\':
                    string_.push_back('\\');
                    break;
                case '/':
                    string_.push_back('/');
                    break;
                case 'b':
                    string_.push_back('\b');
                    break;
                case 'f':
                    string_.push_back('\f');
                    break;
                case 'n':
                    string_.push_back('\n');
                    break;
                case 'r':
                    string_.push_back('\r');
                    break;
                case 't':
                    string_.push_back('\t');
                    break;
                case 'u': {
                    char16_t units[2] = {};
                    const int first = Hex4();
                    if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return Token::Error;
                    units[0] = static_cast<char16_t>(first);
                    std::size_t count = 1;
                    if (first >= 0xD800 && first <= 0xDBFF) {
                        // A high surrogate only as the first half of a pair.
                        if (text_.substr(pos_, 2) != "\\u") return Token::Error;
                        pos_ += 2;
                        const int second = Hex4();
                        // Also catches the -1 of a failed Hex4. The two halves must be converted
                        // together: D83D and DE00 make the single character U+1F600.
                        if (second < 0xDC00 || second > 0xDFFF) return Token::Error;
                        units[1] = static_cast<char16_t>(second);
                        count = 2;
                    }
                    AppendUtf8(string_, std::u16string_view(units, count));
                    break;
                }
                default:
                    return Token::Error;
            }
        } else if (static_cast<unsigned char>(c) < 0x20) {
            return Token::Error;
        } else if (static_cast<unsigned char>(c) < 0x80) {
            string_.push_back(c);
        } else {
            // The lead byte is already consumed, so the sequence is measured from one byte back
            // and the position moves on by length - 1.
            const std::size_t length = Utf8SequenceLength(text_.substr(pos_ - 1));
            if (length == 0) return Token::Error;
            string_.append(text_.substr(pos_ - 1, length));
            pos_ += length - 1;
        }
    }
    return Token::Error;  // no closing quote
}

}  // namespace

// Returns true only if the text holds exactly one value and the handler accepted every event. The
// loop has two halves: the first takes a value, the second decides what may follow it in the
// innermost container.
bool ReadJson(std::string_view text, JsonHandler& handler) {
    Lexer lexer(text);
    auto fail = [&] {
        handler.ParseError(lexer.Offset());
        return false;
    };
    // The open containers, innermost last, as their opening brackets. The
    // events come in the JSON library's order: an object's key before its
    // colon is checked.
    std::string open;
    Token token = lexer.Next();
    // True just after a container closes: that container is itself a finished value, so the next
    // pass skips straight to what follows it.
    bool valueDone = false;
    while (true) {
        if (!valueDone) {
            switch (token) {
                case Token::BeginObject:
                    if (!handler.StartObject()) return false;
                    token = lexer.Next();
                    // An empty object is never pushed on the stack; it leaves the switch as a
                    // finished value, just as a number does.
                    if (token == Token::EndObject) {
                        if (!handler.EndObject()) return false;
                        break;
                    }
                    if (token != Token::String) return fail();
                    if (!handler.Key(lexer.string_)) return false;
                    if (lexer.Next() != Token::Colon) return fail();
                    open.push_back('{');
                    token = lexer.Next();
                    continue;
                case Token::BeginArray:
                    if (!handler.StartArray()) return false;
                    token = lexer.Next();
                    if (token == Token::EndArray) {
                        if (!handler.EndArray()) return false;
                        break;
                    }
                    // The token in hand is already the first element, so the loop goes on without
                    // reading another.
                    open.push_back('[');
                    continue;
                case Token::String:
                    if (!handler.String(lexer.string_)) return false;
                    break;
                case Token::Integer:
                    if (!handler.NumberInteger(lexer.integer_)) return false;
                    break;
                case Token::Unsigned:
                    if (!handler.NumberUnsigned(lexer.unsigned_)) return false;
                    break;
                case Token::Float:
                    if (!handler.NumberFloat(lexer.number_)) return false;
                    break;
                case Token::True:
                case Token::False:
                    if (!handler.Boolean(token == Token::True)) return false;
                    break;
                case Token::Null:
                    if (!handler.Null()) return false;
                    break;
                // Reached by lexer errors, by an empty text and by a misplaced bracket: in "[1,]"
                // the closing bracket arrives where a value is due.
                default:
                    return fail();
            }
        }
        valueDone = false;
        // The outermost value is complete. Leaving here also keeps open.back() below from being
        // called on an empty stack.
        if (open.empty()) break;
        token = lexer.Next();
        if (open.back() == '[') {
            if (token == Token::Comma) {
                token = lexer.Next();
                continue;
            }
            if (token != Token::EndArray) return fail();
            if (!handler.EndArray()) return false;
        } else {
            if (token == Token::Comma) {
                // Only a key may follow the comma, so {"a":1,} is refused.
                if (lexer.Next() != Token::String) return fail();
                if (!handler.Key(lexer.string_)) return false;
                if (lexer.Next() != Token::Colon) return fail();
                token = lexer.Next();
                continue;
            }
            if (token != Token::EndObject) return fail();
            if (!handler.EndObject()) return false;
        }
        open.pop_back();
        // In [[1],2] the first closing bracket pops the inner array; the next pass then reads the
        // comma as part of the outer one.
        valueDone = true;
    }
    // Anything but whitespace after the value is an error, as in "1 2".
    if (lexer.Next() != Token::End) return fail();
    return true;
}

}  // namespace ludrin
