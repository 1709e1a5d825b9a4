#include "typednumber.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The kinds of separator a typed number may hold; the desktop's own
// decimal and group separators are one of the first six where they are
// such a character ("," and "." in Spanish, a no-break space in French,
// "٫" and "٬" in Egyptian Arabic).
enum class Separator { Dot, Comma, Space, Apostrophe, ArabicDecimal, ArabicGroup, DesktopDecimal, DesktopGroup };

// How the desktop groups the whole part of a number: the size of the last
// group, of those before it, and the largest first group it writes (four
// where a lone leading digit joins the next group, as Spanish "1000.000");
// none (0) where it does not group.
struct Grouping {
    int last = 0;
    int inner = 0;
    int firstMaximum = 0;
};

// The desktop's symbols and grouping, as a Reader holds them.
struct DesktopSymbols {
    std::u32string negative;
    std::u32string positive;
    std::u32string decimal;
    std::u32string group;
    std::u32string exponential;
    Separator decimalKind = Separator::DesktopDecimal;
    Separator groupKind = Separator::DesktopGroup;
    Grouping grouping;
};

bool isDirectionMark(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

// The ASCII character a full-width form stands for ("．" is "."), or the
// character itself: an East Asian input method in full-width mode types
// "１２．５" and "－５", and its separators and signs must read as its digits
// do, or the digits either side of a refused "．" would join.
char32_t fromFullWidth(char32_t c)
{
    constexpr char32_t first = 0xFF01; // "！"
    constexpr char32_t last = 0xFF5E; // "～"
    constexpr char32_t offset = first - U'!';
    return c >= first && c <= last ? c - offset : c;
}

// The text's code points without its direction marks, full-width forms as
// the characters they stand for.
std::u32string codePoints(const QString& text)
{
    std::u32string result;
    for (const char32_t c : text.toUcs4())
        if (!isDirectionMark(c))
            result += fromFullWidth(c);
    return result;
}

bool isBlankCharacter(char32_t c)
{
    return QChar::isSpace(c);
}

bool endsInBlank(const QString& text)
{
    const std::u32string points = codePoints(text);
    return !points.empty() && isBlankCharacter(points.back());
}

std::u32string trimmed(const std::u32string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankCharacter(text[begin]))
        ++begin;
    while (end > begin && isBlankCharacter(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool isSpaceCharacter(char32_t c)
{
    return QChar::category(c) == QChar::Separator_Space;
}

// The value of a decimal digit of any script (Unicode's category Nd), or -1.
int digitValue(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
}

// The kind of a separator the desktop writes, or of one typed character.
std::optional<Separator> separatorKind(const std::u32string& symbol)
{
    if (symbol == U".")
        return Separator::Dot;
    if (symbol == U",")
        return Separator::Comma;
    if (symbol.size() == 1 && isSpaceCharacter(symbol.front()))
        return Separator::Space;
    if (symbol == U"'" || symbol == U"\u2019")
        return Separator::Apostrophe;
    if (symbol == U"\u066B")
        return Separator::ArabicDecimal;
    if (symbol == U"\u066C")
        return Separator::ArabicGroup;
    return std::nullopt;
}

// Only ".", ",", the Arabic decimal separator "٫" and the desktop's own
// decimal separator can be a decimal separator: a blank, an apostrophe or
// the Arabic thousands separator "٬" only ever groups, so "46 5" and a price
// "12'5" are no number. The Arabic ones read on every desktop, as the
// digits of a Persian or Arabic keyboard do: refusing "٫" would join the
// digits either side of it ("۷٫۴" would be 74).
bool canBeDecimal(Separator kind, const DesktopSymbols& symbols)
{
    return kind == Separator::Dot || kind == Separator::Comma || kind == Separator::ArabicDecimal
        || kind == symbols.decimalKind;
}

// A decimal separator that is no "." or "," ("٫") never groups.
bool onlyDecimal(Separator kind)
{
    return kind == Separator::ArabicDecimal || kind == Separator::DesktopDecimal;
}

// The sizes of the digit runs between the group separators of a number the
// desktop writes.
std::vector<int> groupSizes(const std::u32string& written, const std::u32string& group)
{
    std::vector<int> sizes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = written.find(group, start);
        sizes.push_back(static_cast<int>((at == std::u32string::npos ? written.size() : at) - start));
        if (at == std::u32string::npos)
            return sizes;
        start = at + group.size();
    }
}

Grouping groupingOf(const QLocale& locale, const std::u32string& group)
{
    Grouping grouping;
    if (group.empty())
        return grouping;
    QLocale writing = locale;
    writing.setNumberOptions(QLocale::DefaultNumberOptions);
    // Numbers of 4 to 9 digits show every first group the desktop writes;
    // one of 18 digits shows the inner groups.
    qlonglong value = 1000;
    for (int digits = 4; digits <= 9; ++digits, value *= 10) {
        const std::vector<int> sizes = groupSizes(codePoints(writing.toString(value)), group);
        if (sizes.size() >= 2) {
            grouping.last = sizes.back();
            grouping.firstMaximum = std::max(grouping.firstMaximum, sizes.front());
        }
    }
    const std::vector<int> sizes = groupSizes(codePoints(writing.toString(100000000000000000LL)), group);
    if (sizes.size() >= 3)
        grouping.inner = sizes[sizes.size() - 2];
    if (grouping.last == 0)
        return Grouping {};
    if (grouping.inner == 0)
        grouping.inner = grouping.last;
    return grouping;
}

enum class Kind { Digit, Minus, Plus, Separator, Exponent };

struct Token {
    Kind kind;
    char digit = 0;
    Separator separator = Separator::Dot;
};

// The text as the symbols it is made of; nothing when a character is none.
std::optional<std::vector<Token>> tokens(const std::u32string& text, const DesktopSymbols& symbols)
{
    const std::pair<const std::u32string*, Token> named[] = {
        { &symbols.exponential, { Kind::Exponent } },
        { &symbols.negative, { Kind::Minus } },
        { &symbols.positive, { Kind::Plus } },
        { &symbols.decimal, { Kind::Separator, 0, symbols.decimalKind } },
        { &symbols.group, { Kind::Separator, 0, symbols.groupKind } },
    };
    std::vector<Token> result;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (const int digit = digitValue(c); digit >= 0) {
            result.push_back({ Kind::Digit, static_cast<char>('0' + digit) });
            ++i;
            continue;
        }
        // The longest of the desktop's symbols that stands here.
        std::size_t length = 0;
        Token token { Kind::Digit };
        for (const auto& [symbol, symbolToken] : named) {
            if (!symbol->empty() && symbol->size() > length && text.compare(i, symbol->size(), *symbol) == 0) {
                length = symbol->size();
                token = symbolToken;
            }
        }
        if (length == 0) {
            length = 1;
            if (c == U'-')
                token = { Kind::Minus };
            else if (c == U'+')
                token = { Kind::Plus };
            else if (c == U'e' || c == U'E')
                token = { Kind::Exponent };
            else if (const std::optional<Separator> kind = separatorKind(std::u32string(1, c)))
                token = { Kind::Separator, 0, *kind };
            else
                return std::nullopt;
        }
        result.push_back(token);
        i += length;
    }
    return result;
}

// A typed number taken apart: its sign, the digit runs of its mantissa with
// the separators between them, and its exponent.
struct Number {
    bool negative = false;
    std::vector<std::string> runs { std::string() };
    std::vector<Separator> separators;
    std::string exponent; // "" without one, else signed digits: "-3"
};

std::optional<Number> parse(const QString& text, const DesktopSymbols& symbols)
{
    const std::optional<std::vector<Token>> found = tokens(trimmed(codePoints(text)), symbols);
    if (!found)
        return std::nullopt;
    const std::vector<Token>& t = *found;
    Number result;
    std::size_t i = 0;
    if (i < t.size() && (t[i].kind == Kind::Minus || t[i].kind == Kind::Plus)) {
        result.negative = t[i++].kind == Kind::Minus;
        // Blanks between the sign and the number are no separator.
        while (i < t.size() && t[i].kind == Kind::Separator && t[i].separator == Separator::Space)
            ++i;
    }
    bool digits = false;
    for (; i < t.size() && (t[i].kind == Kind::Digit || t[i].kind == Kind::Separator); ++i) {
        if (t[i].kind == Kind::Digit) {
            result.runs.back() += t[i].digit;
            digits = true;
        } else {
            result.separators.push_back(t[i].separator);
            result.runs.emplace_back();
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < t.size() && t[i].kind == Kind::Exponent) {
        ++i;
        result.exponent = "+";
        if (i < t.size() && (t[i].kind == Kind::Minus || t[i].kind == Kind::Plus))
            result.exponent = t[i++].kind == Kind::Minus ? "-" : "+";
        if (i == t.size())
            return std::nullopt;
        for (; i < t.size() && t[i].kind == Kind::Digit; ++i)
            result.exponent += t[i].digit;
    }
    if (i != t.size())
        return std::nullopt;
    return result;
}

bool startsGroup(const std::string& run, int maximum)
{
    return !run.empty() && static_cast<int>(run.size()) <= maximum && run.front() != '0';
}

// Whether the digit runs between separators stand as `grouping` groups: a
// first group of one digit to its largest, not starting with 0, inner
// groups of its inner size, a last group of its last size.
bool standsAs(const std::vector<std::string>& runs, const Grouping& grouping)
{
    const auto size = [](const std::string& run) { return static_cast<int>(run.size()); };
    return startsGroup(runs.front(), grouping.firstMaximum) && size(runs.back()) == grouping.last
        && std::all_of(runs.begin() + 1, runs.end() - 1,
            [&](const std::string& run) { return size(run) == grouping.inner; });
}

// Why "46.500" is 46500 in a whole-number box on every desktop, and the
// test by which a prompt refuses "1.250": digit runs between separators of
// one kind group a whole number where every separator stands in threes (a
// first group of one to three digits not starting with 0, then groups of
// exactly three: "46.500", "1,000,000", "1 000 000", "46'500"), whatever
// the desktop calls its decimal separator, since bills print amounts so;
// where two commas or more group an Indian lakh or crore ("1,00,000",
// "1,25,00,000"), on every desktop, since Indian users keep that habit on
// any desktop and two commas make no decimal; or where the separator is the
// desktop's group separator standing as the desktop itself groups (Qt's
// Spanish "1000.000", Portuguese "1000 000"). A separator that groups none
// of these ways is no group separator ("46.5", "0.500", "46.5000",
// "1.00.000"), and neither is a decimal separator that is no "." or ","
// (Arabic "٫").
bool groupsWholeNumber(const std::vector<std::string>& runs, Separator kind, const DesktopSymbols& symbols)
{
    constexpr Grouping threes { 3, 3, 3 };
    constexpr Grouping lakhs { 3, 2, 2 };
    if (runs.size() < 2 || onlyDecimal(kind))
        return false;
    if (standsAs(runs, threes))
        return true;
    if (kind == Separator::Comma && runs.size() >= 3 && standsAs(runs, lakhs))
        return true;
    return kind == symbols.groupKind && symbols.grouping.last != 0 && standsAs(runs, symbols.grouping);
}

std::string joined(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end)
{
    std::string result;
    for (; begin != end; ++begin)
        result += *begin;
    return result;
}

// The mantissa in C form ("12.5") with at most one separator, a decimal
// one.
std::optional<std::string> decimalMantissa(const Number& number, const DesktopSymbols& symbols)
{
    if (number.separators.empty())
        return number.runs.front();
    if (number.separators.size() == 1 && canBeDecimal(number.separators.front(), symbols))
        return number.runs.front() + "." + number.runs.back();
    return std::nullopt;
}

// The mantissa in C form as a whole-number box reads it: separators of one
// kind that group join the digits (groupsWholeNumber); with two kinds, the
// last separator is the decimal one and those before it, all of the other
// kind, must group ("1.234,567", "1,000.5"); an exponent never groups
// ("46.500e3" is 46500); anything else is read as a decimal.
std::optional<std::string> wholeNumberMantissa(const Number& number, const DesktopSymbols& symbols)
{
    const std::vector<std::string>& runs = number.runs;
    const std::vector<Separator>& separators = number.separators;
    if (separators.empty() || !number.exponent.empty())
        return decimalMantissa(number, symbols);
    const Separator last = separators.back();
    if (std::all_of(separators.begin(), separators.end(), [last](Separator s) { return s == last; })) {
        if (groupsWholeNumber(runs, last, symbols))
            return joined(runs.begin(), runs.end());
        return decimalMantissa(number, symbols);
    }
    const Separator first = separators.front();
    const bool twoKinds
        = std::all_of(separators.begin(), separators.end() - 1, [first](Separator s) { return s == first; });
    const std::vector<std::string> whole(runs.begin(), runs.end() - 1);
    if (!twoKinds || !canBeDecimal(last, symbols) || !groupsWholeNumber(whole, first, symbols))
        return std::nullopt;
    return joined(whole.begin(), whole.end()) + "." + runs.back();
}

// Where "1.250" is refused in a prompt: a text whose one separator is not
// the desktop's decimal separator and stands where a whole-number box takes
// it as grouping thousands ("1.250", "12.500", "-1.250e3" where the decimal
// separator is ","; "1,250" where it is "."). Read as a decimal it would be
// a thousand times smaller than what a user who groups thousands with it
// means, so the prompt asks again rather than guess.
bool meansThousandsInAPrompt(const Number& number, const DesktopSymbols& symbols)
{
    return number.separators.size() == 1 && number.separators.front() != symbols.decimalKind
        && groupsWholeNumber(number.runs, number.separators.front(), symbols);
}

std::optional<long double> value(const Number& number, const std::optional<std::string>& mantissa)
{
    if (!mantissa)
        return std::nullopt;
    std::string plain = (number.negative ? "-" : "") + *mantissa;
    if (!number.exponent.empty())
        plain += "e" + number.exponent;
    // from_chars reads the C form whatever the process's C locale is.
    long double result = 0;
    const char* end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, result);
    if (error != std::errc() || stop != end || !std::isfinite(result))
        return std::nullopt;
    return result;
}

} // namespace

namespace TypedNumber {

struct Reader::Symbols : DesktopSymbols { };

Reader::Reader(const QLocale& locale)
{
    auto symbols = std::make_shared<Symbols>();
    symbols->negative = codePoints(locale.negativeSign());
    symbols->positive = codePoints(locale.positiveSign());
    symbols->decimal = codePoints(locale.decimalPoint());
    symbols->group = codePoints(locale.groupSeparator());
    symbols->exponential = codePoints(locale.exponential());
    symbols->decimalKind = separatorKind(symbols->decimal).value_or(Separator::DesktopDecimal);
    symbols->groupKind = separatorKind(symbols->group).value_or(Separator::DesktopGroup);
    symbols->grouping = groupingOf(locale, symbols->group);
    m_symbols = std::move(symbols);
}

std::optional<long double> Reader::wholeNumber(const QString& text) const
{
    const std::optional<Number> number = parse(text, *m_symbols);
    return number ? value(*number, wholeNumberMantissa(*number, *m_symbols)) : std::nullopt;
}

std::optional<long double> Reader::decimal(const QString& text) const
{
    const std::optional<Number> number = parse(text, *m_symbols);
    return number ? value(*number, decimalMantissa(*number, *m_symbols)) : std::nullopt;
}

std::optional<long double> Reader::amount(const QString& text) const
{
    const std::optional<Number> number = parse(text, *m_symbols);
    if (!number || meansThousandsInAPrompt(*number, *m_symbols))
        return std::nullopt;
    return value(*number, decimalMantissa(*number, *m_symbols));
}

std::optional<QString> Reader::whileTyping(const QString& text, qsizetype cursor, Form form) const
{
    const auto reads = [this, form](const QString& typed) {
        return (form == Form::WholeNumber ? wholeNumber(typed) : decimal(typed)).has_value();
    };
    // A number, or one that digits typed at the cursor or after it may still
    // make (a group needs at most three): a person corrects a grouped figure
    // inside it, where "1.5.000" is on its way to "1.500.000". A blank it
    // ends in must be one a digit may follow.
    const auto keeps = [&reads, cursor](const QString& typed) {
        if (isBlank(typed) || (!endsInBlank(typed) && reads(typed)))
            return true;
        const qsizetype at = std::clamp<qsizetype>(cursor, 0, typed.size());
        for (const char* more : { "0", "00", "000" }) {
            const QString digits = QLatin1String(more);
            if (reads(typed + digits) || (at < typed.size() && reads(QString(typed).insert(at, digits))))
                return true;
        }
        return false;
    };
    if (keeps(text))
        return text;
    QString kept = text;
    while (endsInBlank(kept)) {
        kept.chop(1);
        if (keeps(kept))
            return kept;
    }
    return std::nullopt;
}

bool isBlank(const QString& text)
{
    return trimmed(codePoints(text)).empty();
}

} // namespace TypedNumber
