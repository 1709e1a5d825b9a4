/*
 * Shows the program's messages, yes/no questions, text prompts and file pickers as modal Qt
 * dialogs, each run with exec() and parented to owner(). Message boxes show their text as plain
 * text and relabel their buttons through labelButtons. A cancelled or closed prompt or picker
 * gives std::nullopt, and a question answers true only for Yes. File filters arrive as
 * "description|patterns|description|patterns…" and are turned into Qt name filters by
 * toNameFilters. A saved name gets the default suffix from withDefaultSuffix when its last
 * component has no dot.
 */
#include "qtdialogservice.h"

#include "translation.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Plain has no icon of its own and falls through to NoIcon, as does any value outside the four
// cases.
QMessageBox::Icon iconFor(IDialogService::MessageKind kind)
{
    switch (kind) {
    case IDialogService::MessageKind::Information:
        return QMessageBox::Information;
    case IDialogService::MessageKind::Warning:
        return QMessageBox::Warning;
    case IDialogService::MessageKind::Error:
        return QMessageBox::Critical;
    case IDialogService::MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// Qt's own button texts would show in English whatever the interface
// language; the program's texts follow the table in force.
void labelButtons(QMessageBox& box)
{
    // Only the Yes text depends on this flag; Ok goes through TranslateText, and No is the same
    // word either way.
    const bool english = Translation::englishInForce();
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(TranslateText(QStringLiteral("Aceptar")));
    if (QAbstractButton* yes = box.button(QMessageBox::Yes))
        yes->setText(english ? QStringLiteral("Yes") : QStringLiteral("Sí"));
    if (QAbstractButton* no = box.button(QMessageBox::No))
        no->setText(QStringLiteral("No"));
}

// Messages and questions carry names from outside (printers, queue states,
// files): "<b>" or "&" in them is text, not markup.
void showsPlainText(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
}

} // namespace

QWidget* QtDialogService::owner() const
{
    // With no parent given, the active window owns the dialog; when that is null too, the dialog
    // opens as a window of its own.
    return m_parent ? m_parent : QApplication::activeWindow();
}

void QtDialogService::showMessage(MessageKind kind, const QString& text)
{
    // Ok is the only button and also the default, so Enter closes the box.
    QMessageBox box(iconFor(kind), QStringLiteral("Tenvik"), text, QMessageBox::Ok, owner());
    showsPlainText(box);
    box.setDefaultButton(QMessageBox::Ok);
    labelButtons(box);
    box.exec();
}

bool QtDialogService::askYesNo(const QString& text)
{
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Tenvik"), text, QMessageBox::Yes | QMessageBox::No, owner());
    showsPlainText(box);
    // Both Enter and Escape answer No, and any result other than Yes, such as closing the window,
    // counts as no.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    labelButtons(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogService::inputQuery(const QString& caption, const QString& prompt, const QString& value)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(TranslateText(QStringLiteral("Aceptar")));
    dialog.setCancelButtonText(TranslateText(QStringLiteral("Cancelar")));
    // A rejected dialog gives nullopt, so a cancel is told apart from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogService::getOpenFileName(const QString& filter)
{
    QFileDialog dialog(owner());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(toNameFilters(filter));
    // A dialog that is accepted with nothing selected also counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogService::getSaveFileName(
    const QString& fileName, const QString& filter, const QString& defaultSuffix, bool overwritePrompt)
{
    QFileDialog dialog(owner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(toNameFilters(filter));
    // Qt's default suffix takes no leading dot: ".txt" becomes "txt", while "txt" stays as it is.
    QString suffix = defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    // Qt confirms an overwrite by default, so the option is set only when the caller asks for no
    // prompt.
    if (!overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The suffix is appended here as well whenever the returned name still has no dot.
    return withDefaultSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
}

// Pairs are read two parts at a time: "Text (*.a;*.b)|*.a;*.b|All|*" gives "Text (*.a *.b)" and
// "All (*)". A last description without patterns gets "(*)". An empty filter splits into one empty
// part and gives an empty list.
QStringList QtDialogService::toNameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        if (i + 1 >= parts.size()) {
            if (!description.isEmpty())
                filters << description + QStringLiteral(" (*)");
            break;
        }
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        // Drops the patterns that were only spaces, such as the middle of "*.a; ;*.b".
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt reads the patterns from the last parenthesis of the entry, so
        // the description's own "(*.tvk;*.fac)" would be taken literally:
        // drop it and append Qt's space-separated form instead.
        QString shown = description;
        const qsizetype open = shown.lastIndexOf(QLatin1Char('('));
        // A description that begins with its parenthesis (open == 0) is kept whole rather than
        // emptied.
        if (open > 0 && shown.endsWith(QLatin1Char(')')))
            shown = shown.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(shown, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QString QtDialogService::withDefaultSuffix(const QString& fileName, const QString& defaultSuffix)
{
    // Only the last path component is searched for a dot, so "dir.d/report" still gets the suffix,
    // while "report.old" is returned as it is. An empty name or an empty suffix is returned
    // unchanged.
    if (fileName.isEmpty() || defaultSuffix.isEmpty() || QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        return fileName;
    QString suffix = defaultSuffix;
    if (!suffix.startsWith(QLatin1Char('.')))
        suffix.prepend(QLatin1Char('.'));
    return fileName + suffix;
}
