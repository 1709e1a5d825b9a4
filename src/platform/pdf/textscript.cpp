/*
 * Classifies characters for per-character font fallback: mayFallBack admits only Basic
 * Multilingual Plane characters that are not controls, marks, right-to-left letters or letters of
 * the listed shaping scripts. isDefaultIgnorable tests a fixed range table, and composed puts each
 * base character with its following marks or conjoining jamo into Normalization Form C.
 */
#include "textscript.h"

#include <QChar>

namespace pdf {

namespace {

bool isMark(QChar::Category category)
{
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

bool isLetter(QChar::Category category)
{
    // Relies on Qt's Category enum listing the five letter categories consecutively, from
    // Letter_Uppercase to Letter_Other.
    return category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
}

// Scripts of the Basic Multilingual Plane whose letters a shaping engine
// reorders, combines or joins.
bool isComplexScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
    case QChar::Script_Mongolian:
    case QChar::Script_Limbu:
    case QChar::Script_TaiLe:
    case QChar::Script_NewTaiLue:
    case QChar::Script_Buginese:
    case QChar::Script_TaiTham:
    case QChar::Script_Balinese:
    case QChar::Script_Sundanese:
    case QChar::Script_Batak:
    case QChar::Script_Lepcha:
    case QChar::Script_SylotiNagri:
    case QChar::Script_PhagsPa:
    case QChar::Script_Saurashtra:
    case QChar::Script_KayahLi:
    case QChar::Script_Rejang:
    case QChar::Script_Javanese:
    case QChar::Script_Cham:
    case QChar::Script_TaiViet:
    case QChar::Script_MeeteiMayek:
    case QChar::Script_Tagalog:
    case QChar::Script_Hanunoo:
    case QChar::Script_Buhid:
    case QChar::Script_Tagbanwa:
        return true;
    default:
        return false;
    }
}

bool isConjoiningJamo(char32_t character)
{
    // Characters in these three ranges join onto what precedes them: composed groups them with
    // marks and mayFallBack refuses them.
    return (character >= 0x1100 && character <= 0x11FF) || (character >= 0xA960 && character <= 0xA97F)
        || (character >= 0xD7B0 && character <= 0xD7FF);
}

} // namespace

bool mayFallBack(char32_t character)
{
    // Characters above 0xFFFF and lone surrogate code points are refused outright, so the QChar
    // lookups below only see BMP values.
    if (character > 0xFFFF || QChar::isSurrogate(character))
        return false;
    const QChar::Category category = QChar::category(character);
    if (category == QChar::Other_Control || isMark(category))
        return false;
    // Non-letters such as digits, punctuation and symbols may fall back whatever their script;
    // only letters go on to the direction and script checks.
    if (!isLetter(category))
        return true;
    const QChar::Direction direction = QChar::direction(character);
    // Letters of strong right-to-left direction, R or AL, are refused.
    if (direction == QChar::DirR || direction == QChar::DirAL)
        return false;
    return !isComplexScript(QChar::script(character)) && !isConjoiningJamo(character);
}

bool isDefaultIgnorable(char32_t character)
{
    // Unicode 15's Default_Ignorable_Code_Point (DerivedCoreProperties.txt).
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range Ranges[] = { { 0x00AD, 0x00AD }, { 0x034F, 0x034F }, { 0x061C, 0x061C }, { 0x115F, 0x1160 },
        { 0x17B4, 0x17B5 }, { 0x180B, 0x180F }, { 0x200B, 0x200F }, { 0x202A, 0x202E }, { 0x2060, 0x206F },
        { 0x3164, 0x3164 }, { 0xFE00, 0xFE0F }, { 0xFEFF, 0xFEFF }, { 0xFFA0, 0xFFA0 }, { 0xFFF0, 0xFFF8 },
        { 0x1BCA0, 0x1BCA3 }, { 0x1D173, 0x1D17A }, { 0xE0000, 0xE0FFF } };
    for (const Range& range : Ranges) {
        if (character >= range.first && character <= range.last)
            return true;
    }
    return false;
}

QString composed(const QString& text)
{
    const auto combines
        = [](char32_t character) { return isMark(QChar::category(character)) || isConjoiningJamo(character); };
    const qsizetype size = text.size();
    const auto characterAt = [&](qsizetype at, qsizetype& length) {
        // A high surrogate followed by a low one is one code point of length 2; an unpaired
        // surrogate is returned as its own code unit, length 1.
        length = at + 1 < size && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
        return length == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1]) : char32_t(text[at].unicode());
    };
    QString result;
    qsizetype copied = 0; // text before this is in result
    qsizetype at = 0;
    while (at < size) {
        // A base character and the combining characters that follow it.
        const qsizetype start = at;
        qsizetype length = 0;
        // Each group's first character is its base whatever its category, so a mark at the start
        // of the text heads its own group.
        characterAt(at, length);
        at += length;
        bool combining = false;
        while (at < size && combines(characterAt(at, length))) {
            at += length;
            combining = true;
        }
        // Groups without combining characters stay where they are and are copied later in one
        // piece.
        if (!combining)
            continue;
        result += QStringView(text).mid(copied, start - copied);
        // For example, e, U+0301, x: the group of e and the acute becomes the single é, copied
        // moves to 2, and the trailing x is appended after the loop.
        result += text.mid(start, at - start).normalized(QString::NormalizationForm_C);
        copied = at;
    }
    // copied is nonzero once any group was composed, since a group always ends past its start;
    // otherwise the input is returned as it came.
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace pdf
