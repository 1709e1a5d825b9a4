/*
 * Builds the dialog that asks for a print queue's user name and password, and wraps it in a
 * credentials callback. The callback builds a fresh dialog on the stack for each request and shows
 * it modally. It returns the typed pair on OK and nothing on cancel, so nothing typed survives
 * between requests.
 */
#include "passwordform.h"

#include "translation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordForm::TPasswordForm(const QString& printer, const QString& user, bool refused, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(TranslateText(QStringLiteral("Contraseña")));

    RefusedLabel = new QLabel(
        TranslateText(QStringLiteral("El servidor de impresión ha rechazado el usuario o la contraseña.")));
    RefusedLabel->setObjectName(QStringLiteral("RefusedLabel"));
    RefusedLabel->setWordWrap(true);
    RefusedLabel->setVisible(refused);

    PromptLabel
        = new QLabel(TranslateText(QStringLiteral("La impresora «%1» pide usuario y contraseña.")).arg(printer));
    PromptLabel->setObjectName(QStringLiteral("PromptLabel"));
    PromptLabel->setWordWrap(true);
    // Plain text, so a printer name that contains markup characters is shown as typed rather than
    // read as rich text.
    PromptLabel->setTextFormat(Qt::PlainText);

    UserEdit = new QLineEdit(user);
    UserEdit->setObjectName(QStringLiteral("UserEdit"));
    PasswordEdit = new QLineEdit;
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);

    auto* fields = new QFormLayout;
    fields->addRow(TranslateText(QStringLiteral("Usuario:")), UserEdit);
    fields->addRow(TranslateText(QStringLiteral("Contraseña:")), PasswordEdit);

    auto* buttons = new QDialogButtonBox;
    OkButton = buttons->addButton(TranslateText(QStringLiteral("Aceptar")), QDialogButtonBox::AcceptRole);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    // As the default button, it lets Enter in either edit accept the dialog.
    OkButton->setDefault(true);
    CancelButton = buttons->addButton(TranslateText(QStringLiteral("Cancelar")), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RefusedLabel);
    layout->addWidget(PromptLabel);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // The dialog keeps its layout's preferred size and cannot be resized by the user, so whether
    // the refusal line is shown decides its height.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The name is usually right: the password is what is typed.
    PasswordEdit->setFocus();
}

CredentialsPrompt printerCredentialsDialog(QWidget* parent)
{
    // The parent is held through a QPointer, so a callback that outlives its widget sees null and
    // opens the dialog without a parent instead of using a deleted pointer.
    return [owner = QPointer<QWidget>(parent)](
               const QString& printer, const QString& user, bool refused) -> std::optional<PrinterCredentials> {
        TPasswordForm form(printer, user, refused, owner ? owner->window() : nullptr);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        PrinterCredentials credentials { form.UserEdit->text(), form.PasswordEdit->text() };
        // The password edit is emptied as soon as its text is copied out, before the form is
        // destroyed.
        form.PasswordEdit->clear();
        return credentials;
    };
}
