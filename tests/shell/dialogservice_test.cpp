/*
 * Checks the dialog service and the error-report helpers in two ways. Pure conversions
 * (toNameFilters, withDefaultSuffix, standardErrorText) are checked against case tables. The real
 * QtDialogService is checked by letting its modal boxes open: a ModalScript is built first with a
 * callback that is handed the box widget, inspects it, then closes it by key or click so the
 * blocking call returns, and script.ran() afterwards proves the box was shown. runReported is
 * checked against testutils::ScriptedDialogs, which records messages instead of showing them.
 */
#include "errorreport.h"
#include "qtdialogservice.h"

#include "modalhelper.h"
#include "testutils.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(QtDialogServiceTest, filtersBecomeQtNameFiltersWhosePatternsMatch)
{
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // Each filter holds description|patterns pairs. The expected names show the rules: ";" between
    // patterns becomes a space inside one set of parentheses, a bare description such as "Adobe
    // PDF" gets " (*.pdf)" appended, blank or absent patterns give "(*)", and an empty filter
    // gives no names at all.
    const Case cases[] = {
        { "Archivos de Tenvik (*.tvk;*.fac)|*.tvk;*.fac|Archivos de Tenvik 7 (*.tvk)|*.tvk|Archivos de Tenvik 6 "
          "(*.fac)|*.fac",
            { "Archivos de Tenvik (*.tvk *.fac)", "Archivos de Tenvik 7 (*.tvk)", "Archivos de Tenvik 6 (*.fac)" } },
        { "Tenvik Files 7 (*.tvk)|*.tvk", { "Tenvik Files 7 (*.tvk)" } },
        { "Adobe PDF|*.pdf", { "Adobe PDF (*.pdf)" } },
        { "Todo| ; ", { "Todo (*)" } },
        { "Solo descripción", { "Solo descripción (*)" } },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtDialogService::toNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST(QtDialogServiceTest, defaultSuffixOnlyForNamesWithoutExtension)
{
    // A suffix is added only when the file name has no dot. "pdf" is given its dot first,
    // "obra.fac" and even "obra." keep their names, a dot in a directory such as "v1.2" does not
    // count, and an empty suffix leaves the path as it is.
    EXPECT_EQ(QtDialogService::withDefaultSuffix("/tmp/obra", ".tvk"), "/tmp/obra.tvk");
    EXPECT_EQ(QtDialogService::withDefaultSuffix("/tmp/obra", "pdf"), "/tmp/obra.pdf");
    EXPECT_EQ(QtDialogService::withDefaultSuffix("/tmp/obra.fac", ".tvk"), "/tmp/obra.fac");
    EXPECT_EQ(QtDialogService::withDefaultSuffix("/tmp/obra.", ".tvk"), "/tmp/obra.");
    EXPECT_EQ(QtDialogService::withDefaultSuffix("/tmp/v1.2/obra", ".tvk"), "/tmp/v1.2/obra.tvk");
    EXPECT_EQ(QtDialogService::withDefaultSuffix("/tmp/obra", ""), "/tmp/obra");
}

TEST(StandardErrorReportTest, addsAFullStopOnlyAfterCharactersSortingAfterIt)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // The last character is compared with "." (0x2E) by code point. "e" (0x65) and "2" (0x32) lie
    // above it, so a stop is added. "!" (0x21), ")" (0x29) and "." itself do not, so the text is
    // kept as it is. An empty message stays empty rather than becoming ".".
    const Case cases[] = {
        { "El archivo no tiene un formato válido.", "El archivo no tiene un formato válido." },
        { "unable to open database file", "unable to open database file." },
        { "Error 42", "Error 42." },
        { "¿Seguro?", "¿Seguro?." }, // "?" sorts after "."
        { "Fin!", "Fin!" },
        { "(ver detalle)", "(ver detalle)" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(standardErrorText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(StandardErrorReportTest, failuresInsideAnActionBecomeOneErrorDialog)
{
    testutils::ScriptedDialogs dialogs;
    // The first action throws, and runReported turns it into one Error message, its what() text
    // ending in a full stop. The second throws nothing and must add no message, so exactly one is
    // recorded.
    runReported(dialogs, [] { throw std::out_of_range("Index out of range"); });
    runReported(dialogs, [] {});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, IDialogService::MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].text, "Index out of range.");
}

TEST(QtDialogServiceTest, questionsDefaultToNoAndMessagesCarryTheirKind)
{
    QtDialogService dialogs;
    struct Case {
        Qt::Key key;
        bool answer;
    };
    // The question's default button is No, so Return answers false just as Escape does. Only
    // clicking Yes, the Key_Y case, gives true.
    for (const Case c : { Case { Qt::Key_Return, false }, Case { Qt::Key_Escape, false }, Case { Qt::Key_Y, true } }) {
        ModalScript script([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->text(), "¿Seguro?");
            EXPECT_EQ(message->icon(), QMessageBox::Information);
            EXPECT_EQ(static_cast<QAbstractButton*>(message->defaultButton()), message->button(QMessageBox::No));
            EXPECT_EQ(message->button(QMessageBox::Yes)->text(), "Sí");
            if (c.key == Qt::Key_Y)
                message->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(message, c.key);
        });
        EXPECT_EQ(dialogs.askYesNo(QStringLiteral("¿Seguro?")), c.answer);
        EXPECT_TRUE(script.ran());
    }

    // An error is a Critical box with a single Ok button labelled "Aceptar". Return presses it so
    // showMessage returns.
    ModalScript script([](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->icon(), QMessageBox::Critical);
        EXPECT_EQ(message->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(message->button(QMessageBox::Ok)->text(), "Aceptar");
        QTest::keyClick(message, Qt::Key_Return);
    });
    dialogs.showMessage(IDialogService::MessageKind::Error, QStringLiteral("Fallo."));
    EXPECT_TRUE(script.ran());
}

// A printer's name and a queue's state message are the print server's
// words: "<b>" or "&" in them is shown as typed, never read as markup.
TEST(QtDialogServiceTest, messagesAndQuestionsShowTheirTextLiterally)
{
    QtDialogService dialogs;
    // Both texts carry tags, "&" and "&amp;". If the box read them as rich text, the tags would
    // vanish and "&amp;" would show as "&", so the selected text would differ from the string
    // passed in.
    const QString message = QStringLiteral("No se puede imprimir en «<b>Sala & Co»: <i>Sin papel</i> &amp; tóner.");
    const QString question = QStringLiteral("¿Desea reemplazar el archivo <b>obra</b> & co.tvk?");
    for (bool asking : { false, true }) {
        QString shown;
        ModalScript script([&](QWidget* box) {
            auto* messageBox = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(messageBox, nullptr);
            auto* label = messageBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // What the label draws, read back through a selection of all of it.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            label->setFocus();
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            shown = label->selectedText();
            // No or Ok closes the box, so askYesNo or showMessage returns and the loop goes on.
            messageBox->button(asking ? QMessageBox::No : QMessageBox::Ok)->click();
        });
        if (asking)
            dialogs.askYesNo(question);
        else
            dialogs.showMessage(IDialogService::MessageKind::Information, message);
        ASSERT_TRUE(script.ran());
        EXPECT_EQ(shown, asking ? question : message) << shown.toStdString();
    }
}

TEST(QtDialogServiceTest, inputPromptGivesTheAnswerOrNothing)
{
    QtDialogService dialogs;
    for (bool accept : { true, false }) {
        ModalScript script([&](QWidget* box) {
            auto* input = qobject_cast<QInputDialog*>(box);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->windowTitle(), "Cambiar valor");
            EXPECT_EQ(input->labelText(), "Longitud (m)");
            EXPECT_EQ(input->textValue(), "5");
            // The prefilled "5" is replaced by "7,5" in both rounds, so only accept decides the
            // result. Accepting yields the edited text; rejecting yields std::nullopt even though
            // the text was changed.
            input->setTextValue(QStringLiteral("7,5"));
            if (accept)
                input->accept();
            else
                input->reject();
        });
        const std::optional<QString> answer
            = dialogs.inputQuery(QStringLiteral("Cambiar valor"), QStringLiteral("Longitud (m)"), QStringLiteral("5"));
        EXPECT_TRUE(script.ran());
        EXPECT_EQ(answer, accept ? std::optional<QString>(QStringLiteral("7,5")) : std::nullopt);
    }
}
