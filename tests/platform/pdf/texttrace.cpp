/*
 * Runs an external script on a PDF and turns each line of its output, one JSON object per drawn
 * character, into a DrawnCharacter with page, font, size, code point, glyph and box. The text
 * function then joins the code points of such a list, in order, into a string.
 */
#include "texttrace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <stdexcept>

namespace texttrace {

std::vector<DrawnCharacter> read(const QString& pdfPath)
{
    QProcess process;
    process.start(QStringLiteral(TENVIK_DEBIAN_PYTHON), { QStringLiteral(TENVIK_TEXTTRACE), pdfPath });
    // A run that takes longer than 60 seconds, crashes or exits with a nonzero code throws,
    // carrying the script's error output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("texttrace: " + QString::fromLocal8Bit(process.readAllStandardError()).toStdString());
    std::vector<DrawnCharacter> characters;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        DrawnCharacter drawn;
        drawn.page = entry.value(QStringLiteral("page")).toInt();
        drawn.font = entry.value(QStringLiteral("font")).toString();
        // PyMuPDF gives the subset prefix ("HPDFAA+") with the name.
        const qsizetype plus = drawn.font.indexOf(QLatin1Char('+'));
        // Only a '+' at index 6 strips a prefix, the six-letter subset tag, so a '+' anywhere else
        // in a name stays.
        if (plus == 6)
            drawn.font = drawn.font.mid(plus + 1);
        drawn.size = entry.value(QStringLiteral("size")).toDouble();
        // A missing key reads as 0, which gives character 0 and glyph 0.
        drawn.character = static_cast<char32_t>(entry.value(QStringLiteral("char")).toInt());
        drawn.glyph = entry.value(QStringLiteral("glyph")).toInt();
        const auto box = entry.value(QStringLiteral("box")).toVariant().toList();
        // A box that does not have exactly four numbers leaves all four edges at 0.
        if (box.size() == 4) {
            drawn.left = box[0].toDouble();
            drawn.top = box[1].toDouble();
            drawn.right = box[2].toDouble();
            drawn.bottom = box[3].toDouble();
        }
        characters.push_back(drawn);
    }
    return characters;
}

QString text(const std::vector<DrawnCharacter>& characters)
{
    QString result;
    for (const DrawnCharacter& drawn : characters)
        result.append(QString::fromUcs4(&drawn.character, 1));
    return result;
}

} // namespace texttrace
