#include "fontlocator.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace pdf {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Families that Debian replaces by metric-compatible ones.
QString metricAlias(const QString& family)
{
    // Case folding lets "ARIAL" match too, but only whole names match, so style words must already
    // be stripped ("Arial Bold" gets no alias).
    const QString key = family.toCaseFolded();
    if (key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("arial narrow"))
        return QStringLiteral("Liberation Sans Narrow");
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return {};
}

bool isBoldWord(const QString& word)
{
    return word.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("Negrita"), Qt::CaseInsensitive) == 0;
}

bool isItalicWord(const QString& word)
{
    return word.compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("Cursiva"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("Oblique"), Qt::CaseInsensitive) == 0;
}

bool familyMatches(FcPattern* match, const QString& wanted)
{
    const QString alias = metricAlias(wanted);
    FcChar8* value = nullptr;
    // A font may carry several family names; index i walks them until fontconfig stops answering.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const QString family = QString::fromUtf8(reinterpret_cast<const char*>(value));
        if (family.compare(wanted, Qt::CaseInsensitive) == 0
            || (!alias.isEmpty() && family.compare(alias, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

bool styleMatches(FcPattern* match, const FontRequest& request)
{
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // Demibold or heavier counts as bold, and any slant but roman (italic or oblique) counts as
    // italic. A medium-weight match for a bold request therefore fails, and no file is returned.
    return (weight >= FC_WEIGHT_DEMIBOLD) == request.bold && (slant != FC_SLANT_ROMAN) == request.italic;
}

struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

QString stringOf(FcPattern* font, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, object, 0, &value) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// TrueType outlines, the first face of its file.
bool hasEmbeddableOutlines(FcPattern* font)
{
    int index = 0;
    // Only face 0 is taken, and the format check passes over CFF-outline OpenType fonts.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return index == 0 && stringOf(font, FC_FONTFORMAT) == QLatin1String("TrueType");
}

// A single-face TrueType file, the kind the PDF library embeds.
QString trueTypeFile(FcPattern* match)
{
    const QString path = stringOf(match, FC_FILE);
    // The path must end in .ttf and also name an existing regular file.
    if (!hasEmbeddableOutlines(match) || !path.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive)
        || !QFileInfo(path).isFile())
        return {};
    return path;
}

// A TrueType collection starts with the tag "ttcf" whatever its name.
bool isSingleFaceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than four bytes reads back fewer bytes, which differ from the tag, so it
    // counts as single-face.
    return file.read(4) != QByteArrayLiteral("ttcf");
}

std::vector<QString> sortedFallbackFiles(char32_t character, bool bold, bool italic)
{
    Pattern pattern(FcPatternCreate());
    CharSet characters(FcCharSetCreate());
    // A failure here gives an empty list, which fallbackFiles caches like any other answer.
    if (!pattern || !characters || !FcCharSetAddChar(characters.get(), character))
        return {};
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Config rules, then defaults, are applied before sorting, in the same order findTrueTypeFile
    // uses.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return {};
    // A desktop has hundreds of fonts with a Latin letter: the first few
    // that qualify are kept, each file opened only while they are found,
    // since the PDF library fails on fonts fontconfig reads only where a
    // file is broken.
    constexpr std::size_t MaxFiles = 8;
    std::vector<QString> files;
    // The loop stops at the end of the sorted list or once eight files are kept, whichever comes
    // first.
    for (int i = 0; i < sorted->nfont && files.size() < MaxFiles; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcCharSet* has = nullptr;
        // Fonts without the character follow those with it.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, character))
            continue;
        const QString file = stringOf(font, FC_FILE);
        // The && order means the file is opened only for fonts that passed the cheaper checks.
        if (!file.isEmpty() && hasEmbeddableOutlines(font) && isSingleFaceFile(file))
            files.push_back(file);
    }
    return files;
}

} // namespace

std::vector<QString> fallbackFiles(char32_t character, bool bold, bool italic)
{
    struct Key {
        char32_t character;
        bool bold;
        bool italic;
        bool operator<(const Key& other) const
        {
            // Compares character, then bold, then italic, giving the strict order std::map needs.
            return std::tie(character, bold, italic) < std::tie(other.character, other.bold, other.italic);
        }
    };
    static std::mutex mutex;
    static std::map<Key, std::vector<QString>> answers;
    const Key key { character, bold, italic };
    // One lock covers the fontconfig query as well, so each key is computed once and other callers
    // wait meanwhile.
    const std::lock_guard lock(mutex);
    const auto known = answers.find(key);
    // The caller gets a copy of the cached list.
    if (known != answers.end())
        return known->second;
    return answers.emplace(key, sortedFallbackFiles(character, bold, italic)).first->second;
}

FontRequest parseFontName(const QString& name)
{
    FontRequest request;
    QString family = name.trimmed();
    const qsizetype open = family.indexOf(QLatin1Char('['));
    // Bracket form: "Arial[BoldItalic]" gives family "Arial" with both bold and italic set, since
    // each word is looked for anywhere inside the brackets.
    if (open >= 0 && family.endsWith(QLatin1Char(']'))) {
        const QString style = family.mid(open + 1, family.size() - open - 2);
        request.bold = style.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
        request.italic = style.contains(QLatin1String("Italic"), Qt::CaseInsensitive);
        request.family = family.left(open).trimmed();
        return request;
    }
    QStringList words = family.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Style words are peeled from the end while more than one word remains, so "Arial Narrow
    // Cursiva" becomes "Arial Narrow", italic. A lone "Bold" stays as the family, and peeling
    // stops at the first other word, so "Arial Bold Narrow" keeps all three.
    while (words.size() > 1) {
        if (isBoldWord(words.last()))
            request.bold = true;
        else if (isItalicWord(words.last()))
            request.italic = true;
        else
            break;
        words.removeLast();
    }
    // Runs of spaces collapse to one, because empty parts were skipped.
    request.family = words.join(QLatin1Char(' '));
    return request;
}

QString findTrueTypeFile(const FontRequest& request)
{
    // Without a family, fontconfig would still answer with its default font.
    if (request.family.isEmpty())
        return {};
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    const QByteArray family = request.family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    // fontconfig's nearest font is refused unless both family and style match.
    if (!match || !familyMatches(match.get(), request.family) || !styleMatches(match.get(), request))
        return {};
    return trueTypeFile(match.get());
}

} // namespace pdf
